// The drawn window system's side of the window entry points: what the default window
// procedure does for the non-client area (painting it, dragging the caption and the
// frame, the caption buttons, the menu bar by mouse and keyboard), the frame repaints that
// changes of a window bring, and the modal loop that menus, dialogs and message boxes run.
#pragma once

#include <functional>
#include <optional>

#include "platform/user.h"

namespace kivo::api {

// The default window procedure's handling of the non-client messages it owns; nullopt for
// every other message, which the rest of the default procedure handles.
std::optional<LRESULT> look_default_procedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam);

// The window's frame, caption or menu changed: WM_NCPAINT reaches the window (at once on
// its own thread, as a notification from another thread). Call without the window
// manager's lock.
void frame_changed(HWND window);

// Runs the calling thread's messages until `finished()` says so. Each retrieved message is
// offered to `intercept` first, which returns true when it has handled it; the others are
// translated and dispatched as a message loop would. WM_QUIT ends the loop and is posted
// again for the loop outside. The window manager's lock is never held while dispatching.
void run_modal_loop(const std::function<bool()>& finished,
                    const std::function<bool(const MSG&)>& intercept);

// Window states behind the caption buttons.
void minimize_window(HWND window);
void restore_window(HWND window);

// Modal dragging of a window's caption (move) or of its sizing frame (`hit` is the frame
// part: HTLEFT ... HTBOTTOMRIGHT), until the left button is released.
// `start` is where the button went down (screen coordinates).
void track_move(HWND window, POINT start);
void track_size(HWND window, LRESULT hit, POINT start);

// The menu bar, tracked modally: from a press at a screen point on the bar, or from the
// keyboard (`key` 0 selects the first item, a character opens the item with that
// mnemonic). A chosen command is posted to the window as WM_COMMAND.
void track_menu_by_mouse(HWND window, POINT screen);
void track_menu_by_keyboard(HWND window, char key);

// Ends every menu in use, on any thread: a modal window is opening. Drop-downs close and
// the mouse is let go; no command is chosen.
void cancel_menu_tracking();

} // namespace kivo::api
