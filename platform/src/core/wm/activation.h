// Activation, focus and the foreground. Our program's windows form one application; the
// window standing for other applications (state().other_application) takes the
// foreground when a test says another program came to the front.
//
// Messages to a window of the calling thread are sent at once; those to a window of
// another thread are queued as sent messages without waiting, so that activating from any
// thread can never block on a thread that is busy.
#pragma once

#include <cstdint>

#include "platform/win_types.h"

namespace kivo::wm {

// Makes `window` (a top-level window, or 0 for none of ours) the active and foreground
// window with the WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS and WM_SETFOCUS
// that this brings. `how` is the activation state (msg::active, msg::click_active).
// A disabled window passes the activation to the modal window at the front of the windows
// it owns (modal_front), and keeps it from being activated when it owns none.
// Returns the previously active window. Call without the lock.
std::uintptr_t activate(std::uintptr_t window, std::uint32_t how);

// Gives the keyboard focus to a window (activating it first); returns the previous focus.
std::uintptr_t set_focus(std::uintptr_t window);

// Another application comes to the front: our active window is deactivated.
void activate_other_application();

// The active, focus and foreground windows of the desktop (0 for none).
std::uintptr_t active_window();
std::uintptr_t focus_window();
std::uintptr_t foreground_window();

// Delivers a message as described above; the result for a same-thread call, else 0.
LRESULT deliver(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam);

} // namespace kivo::wm
