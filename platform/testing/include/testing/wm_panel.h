// The test panel for the window system and the kernel services: how tests act as the user
// (keys, mouse, menu commands, the close box, another program coming to the front), answer
// and read message boxes, read the debugger output, and drive the clock.
//
// Every call is safe from any thread: a test typically runs the program's message loop on
// its main thread and drives it from a second one, or acts from inside a handler. Input
// is queued for the window's thread as the backend would report it, so it takes effect
// when that thread next retrieves messages.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"

namespace kivo::panel {

// ---- Keyboard: the async key state follows at once; messages go to the focus window.
// `typed` is the character (code page 932 byte) the key makes on the user's keyboard, for
// characters our keyboard layout does not make (half-width katakana, for example).
void key_down(int virtual_key, std::optional<std::uint8_t> typed = {});
void key_up(int virtual_key);
void press_key(int virtual_key, std::optional<std::uint8_t> typed = {});

// ---- Mouse, at screen points: the window under the cursor (or the capture window) gets
// the messages.
enum class Button { left, right, middle };
void move_mouse(int x, int y);
void mouse_down(Button button = Button::left);
void mouse_up(Button button = Button::left);
void click(int x, int y, Button button = Button::left);
// The screen point of a point in a window's client area.
POINT client_point(HWND window, int x, int y);

// ---- Windows.
enum class MenuChoice { chosen, not_found, unavailable, no_menu, no_window };
// Chooses a command of the window's menu as a user would: WM_COMMAND with the id reaches
// the window, unless the item (or a drop-down leading to it) is grey or disabled.
MenuChoice choose_menu_command(HWND window, UINT id);
// Clicks the window's close box through the non-client path (WM_NCHITTEST, WM_NCLBUTTONDOWN
// ...); false when the window has none.
bool click_close_box(HWND window);
// Another program comes to the front: our active window loses the activation.
void activate_other_application();

// ---- Message boxes.
struct MessageBoxShown {
    HWND owner;
    std::string text; // code page 932
    std::string caption;
    UINT type;
    std::optional<int> result;
};
// The next boxes get these answers, in order; after them the default answer again.
void answer_next_message_boxes(const std::vector<int>& results);
// While held, boxes stay open until answer_message_box (or a click or key on the box).
// Boxes are held from the start where the backend shows windows to a person; on the
// in-memory desktop they are answered at once until a test holds them.
void hold_message_boxes(bool hold);
bool answer_message_box(int result);
std::vector<MessageBoxShown> message_boxes();
// Waits (real time) until `count` boxes have been shown in all.
bool wait_for_message_boxes(std::size_t count, std::chrono::milliseconds timeout);

// ---- Debugger output, each line as written (code page 932).
std::vector<std::string> debug_output();

// ---- Clock. Once switched to the virtual clock, the process stays on it: GetTickCount,
// Sleep and timers follow it.
void use_virtual_clock(std::uint32_t start_ms = 0);
void advance_clock(std::uint32_t milliseconds);
// Each GetTickCount call moves the virtual clock on by this much after reading (0: off).
void set_clock_step_on_read(std::uint32_t milliseconds);

} // namespace kivo::panel
