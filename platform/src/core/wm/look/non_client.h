// Painting a window's non-client area into its window image, from the window's record,
// its menu and how it looks now (window_looks.h). Called on WM_NCPAINT and WM_NCACTIVATE
// by the default window procedure, and by menu tracking while it highlights the bar.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/wm/look/menu_pictures.h"

namespace kivo::wm::look {

// Draws the frame, caption and menu bar of a top-level window and tells the backend.
// False when the window is gone or has no image.
bool paint_non_client(std::uintptr_t window);

// The window's menu-bar items where they are drawn, in screen coordinates.
std::vector<PlacedItem> menu_bar_items_on_screen(std::uintptr_t window);

} // namespace kivo::wm::look
