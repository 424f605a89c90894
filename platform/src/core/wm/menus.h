// Menus as data: menu bars and drop-downs made of items (commands, separators and
// sub-menus), reached through menu handles. A sub-menu belongs to the item that holds it,
// and destroying a menu destroys its sub-menus.
//
// Items are found by position, or by command id anywhere in the menu's tree. A sub-menu
// item's id is the sub-menu's handle value (its low 32 bits), as on the real system, so a
// command search for a small number never stops at one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/base/handle_table.h"

namespace kivo::wm {

namespace menu_flags {
constexpr std::uint32_t grayed = 0x0001;
constexpr std::uint32_t disabled = 0x0002;
constexpr std::uint32_t checked = 0x0008;
constexpr std::uint32_t popup = 0x0010;
constexpr std::uint32_t by_position = 0x0400;
constexpr std::uint32_t separator = 0x0800;
// The flags an item keeps (the rest describe the call, not the item).
constexpr std::uint32_t kept = 0x0001 | 0x0002 | 0x0004 | 0x0008 | 0x0010 | 0x0020 | 0x0040 |
                               0x0080 | 0x0100 | 0x0800 | 0x1000 | 0x4000;
} // namespace menu_flags

struct MenuItem {
    std::string text;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::uintptr_t submenu = 0;
};

struct Menu {
    bool popup = false;
    std::vector<MenuItem> items;
};

// Where an item was found: its menu and its index there.
struct ItemRef {
    std::uintptr_t menu = 0;
    std::size_t index = 0;
};

// Every operation takes the window manager's lock itself.
std::uintptr_t create_menu(bool popup);
bool is_menu(std::uintptr_t menu);
// Inserts before the item at `position` (by position, or by command in the whole tree);
// appends when there is no such item. False for a bad menu, a bad sub-menu, or a sub-menu
// that would contain its own parent.
bool insert_item(std::uintptr_t menu, std::uint32_t position, bool by_position, MenuItem item);
bool remove_item(std::uintptr_t menu, std::uint32_t position, bool by_position,
                 bool destroy_submenu);
std::optional<int> item_count(std::uintptr_t menu);
std::optional<MenuItem> item(std::uintptr_t menu, std::uint32_t position, bool by_position);
// Changes an item's flags within `mask` and returns the old flags, or nullopt.
std::optional<std::uint32_t> change_flags(std::uintptr_t menu, std::uint32_t position,
                                          bool by_position, std::uint32_t mask,
                                          std::uint32_t flags);
// Destroys the menu and all its sub-menus.
bool destroy_menu(std::uintptr_t menu);

// What choosing the command `id` in a menu tree would do, as a user would choose it: the
// item exists and neither it nor a drop-down leading to it is grey or disabled.
enum class Choice { chosen, not_found, unavailable };
Choice check_choice(std::uintptr_t menu, std::uint32_t id);

} // namespace kivo::wm
