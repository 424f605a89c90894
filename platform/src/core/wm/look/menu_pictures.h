// Where the items of a menu bar and of a drop-down go, and how they are drawn. Layouts
// are shared by the painters and by menu tracking, so the item a click lands on is the
// item drawn there.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/wm/look/label.h"
#include "core/wm/look/look_canvas.h"
#include "core/wm/menus.h"

namespace kivo::wm::look {

// A menu's items as they are now; empty for a menu that is gone.
std::vector<MenuItem> menu_items(std::uintptr_t menu);

struct PlacedItem {
    Rect rect; // in the picture's coordinates
    Label label;
    MenuItem item;

    bool separator() const { return (item.flags & menu_flags::separator) != 0; }
    // Grey or disabled items are drawn grey and cannot be chosen.
    bool available() const;
};

// Menu bar: the top-level items from left to right inside `bar`, each as wide as its text
// plus a margin on both sides.
std::vector<PlacedItem> lay_out_menu_bar(Rect bar, const std::vector<MenuItem>& items);
// How an item of the bar is shown.
enum class BarHighlight { none, hot, open };
void paint_menu_bar(LookCanvas& canvas, Rect bar, const std::vector<PlacedItem>& items,
                    std::optional<std::size_t> selected, BarHighlight highlight);

// Drop-down: a raised box holding rows of items; separators are thin etched rows.
struct PopupLayout {
    Size size;
    std::vector<PlacedItem> rows;
};
PopupLayout lay_out_popup(const std::vector<MenuItem>& items);
void paint_popup(LookCanvas& canvas, const PopupLayout& layout,
                 std::optional<std::size_t> selected);

// The item under a point (picture coordinates), if any.
std::optional<std::size_t> item_at(const std::vector<PlacedItem>& items, Point point);

} // namespace kivo::wm::look
