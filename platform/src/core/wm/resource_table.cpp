/*
 * Keeps the menus, dialogs and icons a program registers by name, and hands out handles for icons
 * and system cursors. Names are parsed into a ResourceName and turned into a Key, under which
 * registering stores and finding looks up. Loading creates a handle the first time and remembers
 * it for later calls. The maps live in one process-wide Table and are used under its mutex, while
 * build_menu works only on the items it is given.
 */
#include "core/wm/resource_table.h"

#include <map>
#include <memory>
#include <mutex>

#include "core/base/handle_table.h"
#include "core/wm/menus.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

struct Key {
    bool is_number;
    std::uint16_t number;
    std::string text; // upper-cased

    // Numbers sort before texts, and only the half in use is compared, so the number 5 and the
    // text "5" stay separate entries.
    friend bool operator<(const Key& a, const Key& b) {
        if (a.is_number != b.is_number) return a.is_number;
        if (a.is_number) return a.number < b.number;
        return a.text < b.text;
    }
};

Key key_of(const ResourceName& name) {
    if (name.number) return {true, *name.number, {}};
    std::string upper = name.text;
    // Folds only ASCII letters, whatever the locale; other bytes are compared as they are.
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return {false, 0, upper};
}

struct IconObject {
    IconResource picture;
};
struct CursorObject {
    std::uint16_t id;
};

struct Table {
    std::mutex mutex;
    std::map<Key, std::vector<MenuResourceItem>> menus;
    // find_dialog_resource hands out a bare pointer to this object, which lasts until the same
    // name is registered again.
    std::map<Key, std::unique_ptr<DialogResource>> dialogs;
    std::map<Key, IconResource> icons;
    std::map<Key, std::uintptr_t> loaded_icons;
    std::map<std::uint16_t, std::uintptr_t> system_icons;
    std::map<std::uint16_t, std::uintptr_t> system_cursors;
    HandleTable<IconObject> icon_handles{HandleTag::icon};
    HandleTable<CursorObject> cursor_handles{HandleTag::cursor};
};

Table& table() {
    // Allocated once and never deleted, so it can still be used while static objects are destroyed
    // at exit.
    static Table* const instance = new Table;
    return *instance;
}

// The accepted ids have gaps, so a range test would not do: 32647 lies between two accepted ids
// and is refused.
bool known_system_cursor(std::uint16_t id) {
    switch (id) {
    case 32512:
    case 32513:
    case 32514:
    case 32515:
    case 32516:
    case 32642:
    case 32643:
    case 32644:
    case 32645:
    case 32646:
    case 32648:
    case 32649:
        return true;
    default:
        return false;
    }
}

} // namespace

std::optional<ResourceName> parse_resource_name(const char* name) {
    if (!name) return std::nullopt;
    const auto value = reinterpret_cast<std::uintptr_t>(name);
    // A value below 0x10000 is a number carried in the pointer, not an address, so this must come
    // before anything reads the text.
    if ((value >> 16) == 0) return ResourceName{static_cast<std::uint16_t>(value), {}};
    std::string text(name);
    if (text.size() > 1 && text[0] == '#') {
        std::uint32_t number = 0;
        bool digits = true;
        for (std::size_t i = 1; i < text.size() && digits; ++i) {
            digits = text[i] >= '0' && text[i] <= '9';
            number = number * 10 + static_cast<std::uint32_t>(text[i] - '0');
            // Checked at each digit, so the number cannot overflow: the largest step is 65535 * 10
            // + 9. "#12" becomes the number 12, while "#65536" and "#1a" stay texts.
            if (number > 0xFFFF) digits = false;
        }
        if (digits) return ResourceName{static_cast<std::uint16_t>(number), {}};
    }
    return ResourceName{std::nullopt, std::move(text)};
}

void register_menu(const ResourceName& name, std::vector<MenuResourceItem> items) {
    std::lock_guard lock(table().mutex);
    table().menus[key_of(name)] = std::move(items);
}

void register_dialog(const ResourceName& name, DialogResource dialog) {
    std::lock_guard lock(table().mutex);
    table().dialogs[key_of(name)] = std::make_unique<DialogResource>(std::move(dialog));
}

void register_icon(const ResourceName& name, IconResource icon) {
    std::lock_guard lock(table().mutex);
    table().icons[key_of(name)] = std::move(icon);
    // Forgets the remembered handle so the next load uses the new picture; a handle given out
    // earlier stays in icon_handles with the old one.
    table().loaded_icons.erase(key_of(name));
}

std::optional<std::vector<MenuResourceItem>> find_menu_resource(const ResourceName& name) {
    std::lock_guard lock(table().mutex);
    auto it = table().menus.find(key_of(name));
    if (it == table().menus.end()) return std::nullopt;
    // Returns a copy, so the caller can use it after the lock is gone.
    return it->second;
}

const DialogResource* find_dialog_resource(const ResourceName& name) {
    std::lock_guard lock(table().mutex);
    auto it = table().dialogs.find(key_of(name));
    return it == table().dialogs.end() ? nullptr : it->second.get();
}

std::uintptr_t load_program_icon(const ResourceName& name) {
    std::lock_guard lock(table().mutex);
    const Key key = key_of(name);
    if (auto loaded = table().loaded_icons.find(key); loaded != table().loaded_icons.end())
        return loaded->second;
    auto it = table().icons.find(key);
    if (it == table().icons.end()) return 0;
    std::uintptr_t handle =
        table().icon_handles.add(std::make_shared<IconObject>(IconObject{it->second}));
    table().loaded_icons[key] = handle;
    return handle;
}

std::uintptr_t load_system_icon(std::uint16_t id) {
    if (id < 32512 || id > 32517) return 0;
    std::lock_guard lock(table().mutex);
    // A new entry starts at 0, which means not loaded yet. The id was checked first, so refused
    // ids leave no entries behind.
    auto& slot = table().system_icons[id];
    // System icons get a default-constructed picture.
    if (slot == 0) slot = table().icon_handles.add(std::make_shared<IconObject>());
    return slot;
}

std::uintptr_t load_system_cursor(std::uint16_t id) {
    if (!known_system_cursor(id)) return 0;
    std::lock_guard lock(table().mutex);
    auto& slot = table().system_cursors[id];
    if (slot == 0)
        slot = table().cursor_handles.add(std::make_shared<CursorObject>(CursorObject{id}));
    return slot;
}

bool is_cursor(std::uintptr_t handle) {
    return table().cursor_handles.contains(handle);
}

std::optional<IconResource> icon_picture(std::uintptr_t handle) {
    auto icon = table().icon_handles.get(handle);
    if (!icon) return std::nullopt;
    return icon->picture;
}

std::uintptr_t build_menu(const std::vector<MenuResourceItem>& items, bool popup) {
    std::uintptr_t menu = create_menu(popup);
    for (const MenuResourceItem& entry : items) {
        MenuItem item{entry.text, entry.id, entry.flags, 0};
        if (!entry.items.empty()) {
            // The submenu is built completely before its item is inserted, and nested levels are
            // popups whatever the outer menu is.
            item.submenu = build_menu(entry.items, true);
            // The popup flag follows from having child items, not from what the template says, so
            // flag and submenu handle always agree.
            item.flags = (entry.flags & ~menu_flags::popup) | menu_flags::popup;
        } else {
            item.flags &= ~menu_flags::popup;
        }
        insert_item(menu, static_cast<std::uint32_t>(-1), true, std::move(item));
    }
    return menu;
}

} // namespace kivo::wm
