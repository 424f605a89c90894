/*
 * Holds menus in a handle table and works on them as trees linked by sub-menu handles. Lookups
 * turn a position or a command id into an ItemRef, and the editing functions reach the item
 * through the menu named there, which for a command id may be a sub-menu of the one passed in. The
 * lookup helpers expect the window manager's lock to be held; the functions that read or change
 * items take it once and keep it across the lookup and the edit.
 */
#include "core/wm/menus.h"

#include <functional>

#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

HandleTable<Menu>& table() {
    static HandleTable<Menu>* const menus = new HandleTable<Menu>(HandleTag::menu);
    return *menus;
}

// Finds an item by command id in the menu's tree (lock held).
std::optional<ItemRef> find_by_command(std::uintptr_t menu, std::uint32_t id, int depth = 0) {
    auto m = table().get(menu);
    if (!m || depth > 64) return std::nullopt;
    // An item is compared before its own sub-menu is entered, and sub-menus are searched before
    // later items, so the first match in that order wins when ids repeat.
    for (std::size_t i = 0; i < m->items.size(); ++i) {
        const MenuItem& it = m->items[i];
        if (it.id == id) return ItemRef{menu, i};
        if (it.submenu)
            if (auto found = find_by_command(it.submenu, id, depth + 1)) return found;
    }
    return std::nullopt;
}

std::optional<ItemRef> find_item(std::uintptr_t menu, std::uint32_t position, bool by_position) {
    if (!by_position) return find_by_command(menu, position);
    auto m = table().get(menu);
    // An index equal to the item count is refused too, which is how insert_item comes to append.
    if (!m || position >= m->items.size()) return std::nullopt;
    return ItemRef{menu, position};
}

bool contains_menu(std::uintptr_t tree, std::uintptr_t wanted, int depth = 0) {
    if (tree == wanted) return true;
    auto m = table().get(tree);
    if (!m || depth > 64) return false;
    for (const MenuItem& it : m->items)
        if (it.submenu && contains_menu(it.submenu, wanted, depth + 1)) return true;
    return false;
}

void destroy_tree(std::uintptr_t menu, int depth = 0) {
    auto m = table().remove(menu);
    if (!m || depth > 64) return;
    for (const MenuItem& it : m->items)
        if (it.submenu) destroy_tree(it.submenu, depth + 1);
}

} // namespace

std::uintptr_t create_menu(bool popup) {
    auto menu = std::make_shared<Menu>();
    menu->popup = popup;
    return table().add(menu);
}

bool is_menu(std::uintptr_t menu) {
    return table().contains(menu);
}

bool insert_item(std::uintptr_t menu, std::uint32_t position, bool by_position, MenuItem item) {
    std::lock_guard lock(state().mutex);
    auto target = table().get(menu);
    if (!target) return false;
    if (item.flags & menu_flags::popup) {
        // contains_menu is also true when both handles are equal, so a menu cannot be put inside
        // itself; without this check the tree could turn into a loop.
        if (!table().contains(item.submenu) || contains_menu(item.submenu, menu)) return false;
        item.id = static_cast<std::uint32_t>(item.submenu);
    } else {
        item.submenu = 0;
    }
    item.flags &= menu_flags::kept;
    if (auto at = find_item(menu, position, by_position)) {
        // With a command id the match may sit in a sub-menu, and the new item then goes there; the
        // append below uses the menu passed in.
        auto holder = table().get(at->menu);
        holder->items.insert(holder->items.begin() + static_cast<std::ptrdiff_t>(at->index),
                             std::move(item));
    } else {
        target->items.push_back(std::move(item));
    }
    return true;
}

bool remove_item(std::uintptr_t menu, std::uint32_t position, bool by_position,
                 bool destroy_submenu) {
    std::lock_guard lock(state().mutex);
    auto at = find_item(menu, position, by_position);
    if (!at) return false;
    auto holder = table().get(at->menu);
    // Copied first, because the erase destroys the item and its sub-menu handle is needed
    // afterwards.
    MenuItem removed = holder->items[at->index];
    holder->items.erase(holder->items.begin() + static_cast<std::ptrdiff_t>(at->index));
    if (destroy_submenu && removed.submenu) destroy_tree(removed.submenu);
    return true;
}

std::optional<int> item_count(std::uintptr_t menu) {
    std::lock_guard lock(state().mutex);
    auto m = table().get(menu);
    if (!m) return std::nullopt;
    return static_cast<int>(m->items.size());
}

std::optional<MenuItem> item(std::uintptr_t menu, std::uint32_t position, bool by_position) {
    std::lock_guard lock(state().mutex);
    auto at = find_item(menu, position, by_position);
    if (!at) return std::nullopt;
    return table().get(at->menu)->items[at->index];
}

std::optional<std::uint32_t> change_flags(std::uintptr_t menu, std::uint32_t position,
                                          bool by_position, std::uint32_t mask,
                                          std::uint32_t flags) {
    std::lock_guard lock(state().mutex);
    auto at = find_item(menu, position, by_position);
    if (!at) return std::nullopt;
    MenuItem& it = table().get(at->menu)->items[at->index];
    std::uint32_t old = it.flags;
    // Bits outside `mask` stay as they were: old flags 0x0009 with mask 0x0003 and new flags
    // 0x0002 become 0x000A, and 0x0009 is returned.
    it.flags = (it.flags & ~mask) | (flags & mask);
    return old;
}

bool destroy_menu(std::uintptr_t menu) {
    std::lock_guard lock(state().mutex);
    if (!table().contains(menu)) return false;
    destroy_tree(menu);
    return true;
}

Choice check_choice(std::uintptr_t menu, std::uint32_t id) {
    std::lock_guard lock(state().mutex);
    constexpr std::uint32_t unavailable = menu_flags::grayed | menu_flags::disabled;
    // Depth-first along the path to the item, so a grey drop-down hides its items.
    std::function<std::optional<Choice>(std::uintptr_t, int)> search =
        [&](std::uintptr_t current, int depth) -> std::optional<Choice> {
        auto m = table().get(current);
        if (!m || depth > 64) return std::nullopt;
        for (const MenuItem& it : m->items) {
            if (it.submenu) {
                // A grey or disabled drop-down overrides whatever was found below it, at each
                // level on the way back up.
                if (auto found = search(it.submenu, depth + 1))
                    return (it.flags & unavailable) ? Choice::unavailable : *found;
                // A sub-menu item is never itself a choice, so its id is not compared.
                continue;
            }
            // Separators are passed over even when their id matches, so a command with the same id
            // further on is still found.
            if (it.id != id || (it.flags & menu_flags::separator)) continue;
            return (it.flags & unavailable) ? Choice::unavailable : Choice::chosen;
        }
        return std::nullopt;
    };
    return search(menu, 0).value_or(Choice::not_found);
}

} // namespace kivo::wm
