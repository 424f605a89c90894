// The test panel for the drawn window system: the windows a person sees on the desktop
// (top first) and how they use them (dragging with the mouse, keys held with Alt, the
// parts of a window's frame a test aims at). Clicks and keys themselves are the window
// system panel's (wm_panel.h); the desktop's pixels are read with the GDI panel's
// read_desktop (gdi_panel.h).
//
// While message boxes are held (panel::hold_message_boxes), each box is a real window: a
// test finds it among the shown windows and clicks its buttons or presses keys on it, or
// answers it through the window system panel as before.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace kivo::panel {

// ---- The windows shown.
struct WindowShown {
    HWND window = nullptr;
    RECT frame{};
    RECT client{};
    std::string title;      // code page 932
    std::string class_name; // "#32768" for a drop-down menu, "#32770" for a dialog or box
    bool active = false;
    int z = 0; // 0 is the top
};
std::vector<WindowShown> windows_shown();
// The first shown window of a class (and title, when given), waiting up to `timeout`.
std::optional<WindowShown> wait_for_window(const std::string& class_name,
                                           std::chrono::milliseconds timeout,
                                           const std::string& title = {});

// ---- Using the mouse and keys as a person would.
// Presses at `from`, moves to `to` in `steps` moves, releases there.
void drag(POINT from, POINT to, int steps = 4);
// A key pressed while Alt is held (Alt+F).
void press_with_alt(int virtual_key);

// ---- Aiming at parts of a window's frame (screen coordinates of their centres).
POINT caption_point(HWND window); // a free part of the caption
POINT minimize_box_point(HWND window);
// The centre of the menu-bar item at `index`, as it is drawn.
std::optional<POINT> menu_bar_item_point(HWND window, std::size_t index);
// The centre of row `index` of the drop-down menu now shown.
std::optional<POINT> drop_down_row_point(std::size_t index);
// Where a dialog's control is drawn, as a screen rectangle.
std::optional<RECT> dialog_control_rect(HWND dialog, int id);

// Brings a minimised window back, as a person clicking it on the task bar would.
void restore_minimized(HWND window);
// The desktop's own window manager moves or resizes a top-level window to `frame` (a
// person dragging it on a real desktop, a desktop arranging its windows), minimised or not.
void desktop_places_window(HWND window, RECT frame);

// Waits (real time) until `condition` holds; false on timeout.
bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

} // namespace kivo::panel
