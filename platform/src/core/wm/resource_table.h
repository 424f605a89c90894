// The program's resource table (menus, icons, dialog templates registered by the program)
// and the system's own cursors and icons.
//
// A resource name is a number (given as MAKEINTRESOURCEA(n), or as the text "#n") or a
// text compared ignoring ASCII case.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace kivo::wm {

struct ResourceName {
    std::optional<std::uint16_t> number;
    std::string text;
};

// Null names give nullopt.
std::optional<ResourceName> parse_resource_name(const char* name);

void register_menu(const ResourceName& name, std::vector<MenuResourceItem> items);
void register_dialog(const ResourceName& name, DialogResource dialog);
void register_icon(const ResourceName& name, IconResource icon);

std::optional<std::vector<MenuResourceItem>> find_menu_resource(const ResourceName& name);
const DialogResource* find_dialog_resource(const ResourceName& name);

// Icon and cursor handles: loading the same resource again gives the same handle.
std::uintptr_t load_program_icon(const ResourceName& name); // 0 when not registered
std::uintptr_t load_system_icon(std::uint16_t id);          // 0 for an unknown id
std::uintptr_t load_system_cursor(std::uint16_t id);        // 0 for an unknown id
bool is_cursor(std::uintptr_t handle);
// The icon's picture, for drawing; nullopt for a handle that is not an icon.
std::optional<IconResource> icon_picture(std::uintptr_t handle);

// Builds a menu (create_menu) from a template; 0 when the template is empty of menus.
std::uintptr_t build_menu(const std::vector<MenuResourceItem>& items, bool popup);

} // namespace kivo::wm
