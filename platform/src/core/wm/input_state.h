// The input the backend reports (keys, the cursor, mouse buttons), the state it keeps
// (async key state, cursor position, capture) and the messages it becomes.
//
// A key goes to the focus window (else the active window) as WM_KEYDOWN/WM_KEYUP, or
// WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held and for F10. Mouse input goes to the capture
// window, else to the visible window under the cursor; it is queued raw and hit-tested
// with WM_NCHITTEST on the window's own thread when retrieved, which decides between the
// client messages (client coordinates in lParam) and the WM_NC* ones (screen coordinates,
// the hit-test code in wParam). A button press in an inactive window activates it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/geometry.h"
#include "core/wm/thread_queue.h"

namespace kivo::wm {

enum class MouseButton { left, right, middle };

// Reports from the backend (or the test panel), from any thread. `typed` is the character
// (code page 932 byte) the key makes on the user's keyboard when the backend knows it;
// without it, TranslateMessage works the character out from the key state.
void report_key(int virtual_key, bool down, std::optional<std::uint8_t> typed = {});
void report_mouse_move(Point screen);
void report_mouse_button(MouseButton button, bool down);

// The async state of a key: bit 0x8000 while down, bit 0x0001 when it was pressed since
// the last call for that key.
std::uint16_t read_async_key(int virtual_key);
// The key as the calling thread's retrieved messages have seen it.
std::uint16_t thread_key_state(int virtual_key);

// Mouse capture: all mouse input goes to the capture window, in client messages. Setting
// or releasing it tells the window that loses it (WM_CAPTURECHANGED).
std::uintptr_t set_capture(std::uintptr_t window);
void release_capture();
std::uintptr_t capture_window();

// The cursor's shape (a cursor handle value) and the show count.
std::uintptr_t set_cursor_shape(std::uintptr_t cursor);
std::uintptr_t cursor_shape();
int change_cursor_count(int delta);

Point cursor_position();
void set_cursor_position(Point screen);

// Resolves a raw mouse record on its window's thread (no lock held).
Message resolve_mouse_input(Message raw);
// Keeps the thread's key state in step with a key message it retrieves (lock held).
void note_key_message(ThreadQueue& queue, const Message& message);

// The character a key-down message makes (code page 932 byte), or nullopt.
std::optional<std::uint8_t> character_for(const Message& key_down);

// The character a key makes on our keyboard layout (US) with the given modifiers.
std::optional<std::uint8_t> layout_character(int virtual_key, bool shift, bool caps_lock,
                                             bool control);

} // namespace kivo::wm
