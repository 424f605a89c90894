// What the window system remembers about how each top-level window looks, beside the
// window manager's records: whether its caption is drawn active, which menu-bar item is
// highlighted while a menu is tracked, which caption button is held down, the frame a
// minimised window goes back to and the owned windows that are hidden while it is. Guarded by a
// lock of its own, never held while calling into the window manager.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/wm/look/menu_pictures.h"

namespace kivo::wm::look {

enum class CaptionButton { none, close, maximize, minimize };

struct WindowLook {
    bool active = false;
    std::optional<std::size_t> bar_selected;
    BarHighlight bar_highlight = BarHighlight::none;
    CaptionButton pressed = CaptionButton::none;
    std::optional<Rect> restore_frame;        // set while minimised
    std::vector<std::uintptr_t> hidden_owned; // shown again when the window is restored
    std::uintptr_t drop_down_menu = 0;        // the menu of the open drop-down, while one is
};

WindowLook look_of(std::uintptr_t window);
void set_active_look(std::uintptr_t window, bool active);
void set_bar_highlight(std::uintptr_t window, std::optional<std::size_t> item, BarHighlight how);
void set_pressed_button(std::uintptr_t window, CaptionButton button);
void set_restore_frame(std::uintptr_t window, std::optional<Rect> frame);
void set_drop_down_menu(std::uintptr_t window, std::uintptr_t menu);
// Owned windows hidden while their owner is minimised, to be shown with it again.
void add_hidden_owned(std::uintptr_t owner, std::uintptr_t owned);
std::vector<std::uintptr_t> take_hidden_owned(std::uintptr_t owner);
void forget_look(std::uintptr_t window);

} // namespace kivo::wm::look
