// Menu bars: loaded from a menu resource, installed from a handle, or built from tables of
// MenuItem records.
#include <framework/system.h>

#include "process_state.h"

using kivo::framework::MainWindow;

namespace {

// Destroys the window's menu unless it is `keep`, and returns it.
HMENU DestroyWindowMenu(HMENU keep) {
    HMENU current = GetMenu(MainWindow());
    if (current != nullptr && current != keep) DestroyMenu(current);
    return current;
}

} // namespace

void CSystem::SetMenuResource(LPCSTR name) {
    const HMENU destroyed = DestroyWindowMenu(nullptr);
    if (name == nullptr) {
        if (m_menu != nullptr && m_menu != destroyed) DestroyMenu(m_menu);
        m_menu = nullptr;
    } else {
        m_menu = LoadMenuA(kivo::framework::state.instance, name);
    }
    SetMenu(MainWindow(), m_menu);
    SetClientSize(-1, -1);
}

void CSystem::SetMenuHandle(HMENU menu) {
    // A handle that is the window's menu already stays: destroying it would install a dead
    // menu.
    const HMENU destroyed = DestroyWindowMenu(menu);
    if (menu == nullptr) {
        if (m_menu != nullptr && m_menu != destroyed) DestroyMenu(m_menu);
        m_menu = nullptr;
    } else {
        m_menu = menu;
    }
    SetMenu(MainWindow(), m_menu);
    SetClientSize(-1, -1);
}

HMENU CSystem::BuildMenu(const MenuItem* items, int32_t count, int popup) {
    if (count == 0) return nullptr;
    HMENU menu = popup != 0 ? CreatePopupMenu() : CreateMenu();
    for (int32_t index = 0; index < count; ++index) {
        const MenuItem& item = items[index];
        // Position 0 is read as a command id, so each item goes after those already in.
        if (HMENU sub = BuildMenu(item.children, item.childCount, 0); sub != nullptr)
            InsertMenuA(menu, 0, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), item.text);
        else
            InsertMenuA(menu, 0, item.flags, item.commandId, item.text);
    }
    return menu;
}
