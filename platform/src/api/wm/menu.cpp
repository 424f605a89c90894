// Menus: building, reading and changing them, and the menus of windows.
#include <algorithm>
#include <cstring>

#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/wm/menus.h"
#include "core/wm/resource_table.h"

using namespace kivo;
using api::fail;
using api::value_of;

namespace {

std::uintptr_t menu_value(HMENU menu) {
    return from_handle(menu);
}

// Sets the error itself, so callers just return their own failure value: FALSE, 0, -1, null or
// not_found.
bool valid_menu(HMENU menu) {
    if (wm::is_menu(menu_value(menu))) return true;
    fail(ERROR_INVALID_MENU_HANDLE);
    return false;
}

// Cannot be mistaken for a command id, because InsertMenuA cuts ids to 16 bits.
constexpr UINT not_found = 0xFFFFFFFF;

} // namespace

HMENU CreateMenu() {
    kernel::checkpoint();
    return to_handle<HMENU>(wm::create_menu(false));
}

HMENU CreatePopupMenu() {
    kernel::checkpoint();
    return to_handle<HMENU>(wm::create_menu(true));
}

// The item is built and checked in full before it is inserted, so a bad drop-down handle leaves
// the menu as it was.
BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return FALSE;
    wm::MenuItem item;
    item.flags = flags;
    // With these flags the text argument may carry a bitmap handle or the program's own data, so
    // it must not be read as a string. MF_STRING is 0 and cannot be tested for; a text item is one
    // with none of the three.
    const bool textless = (flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) != 0;
    if (!textless && text) item.text = text;
    if (flags & MF_POPUP) {
        item.submenu = id_or_popup;
        if (!wm::is_menu(item.submenu)) {
            fail(ERROR_INVALID_MENU_HANDLE);
            return FALSE;
        }
    } else {
        // Command ids are 16-bit on the real system; WM_COMMAND carries them in a word.
        item.id = static_cast<WORD>(id_or_popup);
    }
    if (!wm::insert_item(menu_value(menu), position, (flags & MF_BYPOSITION) != 0, item)) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id_or_popup, LPCSTR text) {
    // MF_BYPOSITION is forced on so that 0xFFFFFFFF is taken as the position past the last item;
    // without it the number would be looked up as a command id.
    return InsertMenuA(menu, 0xFFFFFFFF, flags | MF_BYPOSITION, id_or_popup, text);
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return FALSE;
    // The last argument is what separates this from RemoveMenu: deleting an item also destroys the
    // drop-down it opens, while removing it leaves that menu alive for further use.
    return wm::remove_item(menu_value(menu), position, (flags & MF_BYPOSITION) != 0, true) ? TRUE
                                                                                           : FALSE;
}

BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return FALSE;
    return wm::remove_item(menu_value(menu), position, (flags & MF_BYPOSITION) != 0, false) ? TRUE
                                                                                            : FALSE;
}

int GetMenuItemCount(HMENU menu) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return -1;
    return *wm::item_count(menu_value(menu));
}

UINT GetMenuItemID(HMENU menu, int position) {
    kernel::checkpoint();
    // Negative positions are stopped before the cast, which would turn -1 into 0xFFFFFFFF.
    if (!valid_menu(menu) || position < 0) return not_found;
    auto item = wm::item(menu_value(menu), static_cast<UINT>(position), true);
    // An item that opens a drop-down was never given a command id, so it is answered like a
    // missing one.
    if (!item || item->submenu) return not_found;
    return item->id;
}

HMENU GetSubMenu(HMENU menu, int position) {
    kernel::checkpoint();
    if (!valid_menu(menu) || position < 0) return nullptr;
    auto item = wm::item(menu_value(menu), static_cast<UINT>(position), true);
    return item ? to_handle<HMENU>(item->submenu) : nullptr;
}

int GetMenuStringA(HMENU menu, UINT position, LPSTR buffer, int buffer_length, UINT flags) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return 0;
    auto item = wm::item(menu_value(menu), position, (flags & MF_BYPOSITION) != 0);
    if (!item) return 0;
    // Without room to write, the call answers how long the text is, not counting the terminator.
    // This test also keeps buffer_length - 1 below from going negative and becoming a huge size.
    if (!buffer || buffer_length <= 0) return static_cast<int>(item->text.size());
    const std::size_t length =
        std::min(item->text.size(), static_cast<std::size_t>(buffer_length - 1));
    // Text that does not fit is cut and still terminated: ten characters into a buffer of 5 copy
    // four, put the terminator at index 4 and return 4. A buffer of 1 receives an empty string and
    // returns 0.
    std::memcpy(buffer, item->text.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

UINT GetMenuState(HMENU menu, UINT position, UINT flags) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return not_found;
    auto item = wm::item(menu_value(menu), position, (flags & MF_BYPOSITION) != 0);
    if (!item) return not_found;
    if (item->submenu) {
        // A drop-down: its item count in the high byte of the low word.
        const int count = wm::item_count(item->submenu).value_or(0);
        // A greyed drop-down (0x01) with 3 items gives 0x300 | 0x01 | 0x10 = 0x311. The count is
        // kept to one byte, so 256 items would read as 0.
        return (static_cast<UINT>(count & 0xFF) << 8) | (item->flags & 0xFF) | MF_POPUP;
    }
    return item->flags;
}

UINT EnableMenuItem(HMENU menu, UINT position, UINT enable) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return not_found;
    constexpr UINT mask = MF_GRAYED | MF_DISABLED;
    // MF_ENABLED is 0, so enabling means clearing both bits of the mask. The new value is masked
    // as well, because the same argument carries MF_BYPOSITION, which is not a state of the item.
    auto old = wm::change_flags(menu_value(menu), position, (enable & MF_BYPOSITION) != 0, mask,
                                enable & mask);
    // The answer is the state before the change; 0 means the item was enabled, not that the call
    // failed.
    return old ? (*old & mask) : not_found;
}

DWORD CheckMenuItem(HMENU menu, UINT position, UINT check) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return not_found;
    auto old = wm::change_flags(menu_value(menu), position, (check & MF_BYPOSITION) != 0,
                                MF_CHECKED, check & MF_CHECKED);
    // Gives 8 (MF_CHECKED) if the item had its mark before the call and 0 if not.
    return old ? (*old & MF_CHECKED) : not_found;
}

BOOL IsMenu(HMENU menu) {
    kernel::checkpoint();
    // Asks wm::is_menu directly instead of valid_menu, since a "no" here is an answer and must not
    // set an error.
    return wm::is_menu(menu_value(menu)) ? TRUE : FALSE;
}

BOOL SetMenu(HWND window, HMENU menu) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record || record->thread == 0) return FALSE;
    // A null menu is valid and takes the bar off the window.
    if (menu && !valid_menu(menu)) return FALSE;
    // The window keeps its outer rectangle; its client area gives room to the menu bar or
    // takes the room back, and the window is told its new client size.
    wm::set_menu(value_of(window), menu_value(menu));
    // Has to follow set_menu, so that the frame is worked out with the new menu. Size, position,
    // order and activation are all held, which leaves SWP_FRAMECHANGED as the reason for the call.
    api::change_position(window, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE |
                             SWP_FRAMECHANGED);
    return TRUE;
}

HMENU GetMenu(HWND window) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return nullptr;
    return to_handle<HMENU>(record->menu);
}

BOOL DestroyMenu(HMENU menu) {
    kernel::checkpoint();
    if (!valid_menu(menu)) return FALSE;
    return wm::destroy_menu(menu_value(menu)) ? TRUE : FALSE;
}

BOOL DrawMenuBar(HWND window) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    // The item functions above make no frame_changed call of their own, so a program calls this
    // after changing the items of a bar on screen. A window without a menu gets FALSE.
    if (record->menu) api::frame_changed(window);
    return record->menu ? TRUE : FALSE;
}
