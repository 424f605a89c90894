// The program's resource table, and loading menus, icons and cursors.
#include "api/wm/window_api.h"
#include "core/kernel/module.h"
#include "core/wm/resource_table.h"
#include "platform/resources.h"

using namespace kivo;
using api::fail;

namespace {

// Registers the program's menus, dialogs and icons under parsed resource names, and loads them
// again through the entry points programs call. A parsed name may hold a number, which is how
// system icons and cursors are chosen. Registering drops unusable entries without a word, while
// the loading functions report ERROR_RESOURCE_NAME_NOT_FOUND. Resources must be registered before
// they are looked up.
bool program_instance(HINSTANCE instance) {
    return from_handle(instance) == kernel::program_instance();
}

} // namespace

// A name that cannot be parsed leaves the table untouched, and the caller is not told.
void RegisterMenuResource(LPCSTR name, std::vector<MenuResourceItem> items) {
    if (auto parsed = wm::parse_resource_name(name)) wm::register_menu(*parsed, std::move(items));
}

void RegisterDialogResource(LPCSTR name, DialogResource dialog) {
    if (auto parsed = wm::parse_resource_name(name))
        wm::register_dialog(*parsed, std::move(dialog));
}

void RegisterIconResource(LPCSTR name, IconResource icon) {
    // Each side must be 1 to 256 pixels. Checking this first also keeps the product below small
    // and positive.
    if (icon.width <= 0 || icon.height <= 0 || icon.width > 256 || icon.height > 256) return;
    // An icon may come without pixels; otherwise there must be exactly one entry per pixel, so a
    // 32 by 32 icon needs 1024.
    if (!icon.pixels.empty() && icon.pixels.size() != static_cast<std::size_t>(icon.width) *
                                                          static_cast<std::size_t>(icon.height))
        return;
    if (auto parsed = wm::parse_resource_name(name)) wm::register_icon(*parsed, std::move(icon));
}

// Returns null for an unknown or unparsable name and, unlike LoadMenuA, sets no last error itself.
const DialogResource* FindDialogResource(LPCSTR name) {
    auto parsed = wm::parse_resource_name(name);
    return parsed ? wm::find_dialog_resource(*parsed) : nullptr;
}

HMENU LoadMenuA(HINSTANCE instance, LPCSTR name) {
    kernel::checkpoint();
    auto parsed = wm::parse_resource_name(name);
    if (!program_instance(instance) || !parsed) {
        fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // The table holds only the description; the menu itself is built from it on each call.
    auto items = wm::find_menu_resource(*parsed);
    if (!items) {
        fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    return to_handle<HMENU>(wm::build_menu(*items, false));
}

HICON LoadIconA(HINSTANCE instance, LPCSTR name) {
    kernel::checkpoint();
    auto parsed = wm::parse_resource_name(name);
    if (!parsed) {
        fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::uintptr_t icon = 0;
    // No instance means a system icon, which has only a number. The program's own instance
    // searches the registered icons. Any other instance leaves icon at 0 and so ends in the error
    // below.
    if (!instance) {
        if (parsed->number) icon = wm::load_system_icon(*parsed->number);
    } else if (program_instance(instance)) {
        icon = wm::load_program_icon(*parsed);
    }
    if (icon == 0) fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    return to_handle<HICON>(icon);
}

HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name) {
    kernel::checkpoint();
    auto parsed = wm::parse_resource_name(name);
    // Programs carry no cursors of their own here; the system's are loaded by number.
    if (instance || !parsed || !parsed->number) {
        fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    std::uintptr_t cursor = wm::load_system_cursor(*parsed->number);
    if (cursor == 0) fail(ERROR_RESOURCE_NAME_NOT_FOUND);
    return to_handle<HCURSOR>(cursor);
}
