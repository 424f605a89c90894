// Focus, activation, the foreground, mouse capture, the cursor and the keyboard state.
#include "api/wm/window_api.h"
#include "core/wm/activation.h"
#include "core/wm/input_state.h"
#include "core/wm/resource_table.h"

using namespace kivo;
using api::fail;
using api::hwnd_of;
using api::value_of;

namespace {

// A window of the calling thread, or 0 for one of another thread, as the per-thread
// queries (GetFocus, GetActiveWindow, GetCapture) answer.
HWND if_own(std::uintptr_t handle) {
    // Sets no error: a handle without a record and a window of another thread both come back as
    // null.
    auto record = wm::snapshot(handle);
    if (!record || record->thread != kernel::current_thread_id()) return nullptr;
    return hwnd_of(handle);
}

// The reporting counterpart of if_own, for calls that change something: another thread's window is
// refused with ERROR_ACCESS_DENIED.
bool own_window(HWND window) {
    auto record = api::window_or_fail(window);
    if (!record) return false;
    if (record->thread != kernel::current_thread_id()) {
        fail(ERROR_ACCESS_DENIED);
        return false;
    }
    return true;
}

} // namespace

HWND SetFocus(HWND window) {
    kernel::checkpoint();
    // A null window skips the ownership test, because taking the focus away from every window is a
    // valid request.
    if (window && !own_window(window)) return nullptr;
    // The change has been made by now. If the handle that comes back belongs to another thread,
    // the caller sees null, so null alone does not mean failure.
    return if_own(wm::set_focus(value_of(window)));
}

HWND GetFocus() {
    kernel::checkpoint();
    return if_own(wm::focus_window());
}

HWND SetActiveWindow(HWND window) {
    kernel::checkpoint();
    if (window && !own_window(window)) return nullptr;
    return if_own(wm::activate(value_of(window), WA_ACTIVE));
}

HWND GetActiveWindow() {
    kernel::checkpoint();
    return if_own(wm::active_window());
}

BOOL SetForegroundWindow(HWND window) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    // Unlike SetActiveWindow, this accepts windows of other threads; a record whose thread is 0 is
    // refused.
    if (!record || record->thread == 0) return FALSE;
    wm::activate(value_of(window), WA_ACTIVE);
    return TRUE;
}

HWND GetForegroundWindow() {
    kernel::checkpoint();
    return hwnd_of(wm::foreground_window());
}

HWND SetCapture(HWND window) {
    kernel::checkpoint();
    // There is no exception for null here, unlike in SetFocus; ReleaseCapture is the call that
    // lets the mouse go.
    if (!own_window(window)) return nullptr;
    return if_own(wm::set_capture(value_of(window)));
}

BOOL ReleaseCapture() {
    kernel::checkpoint();
    wm::release_capture();
    return TRUE;
}

HWND GetCapture() {
    kernel::checkpoint();
    return if_own(wm::capture_window());
}

HCURSOR SetCursor(HCURSOR cursor) {
    kernel::checkpoint();
    // A null cursor is let through, since it asks for no cursor to be shown.
    if (cursor && !wm::is_cursor(from_handle(cursor))) {
        fail(ERROR_INVALID_CURSOR_HANDLE);
        return nullptr;
    }
    return to_handle<HCURSOR>(wm::set_cursor_shape(from_handle(cursor)));
}

HCURSOR GetCursor() {
    kernel::checkpoint();
    return to_handle<HCURSOR>(wm::cursor_shape());
}

BOOL GetCursorPos(LPPOINT point) {
    kernel::checkpoint();
    if (!point) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Point p = wm::cursor_position();
    *point = POINT{p.x, p.y};
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    kernel::checkpoint();
    wm::set_cursor_position({x, y});
    return TRUE;
}

int ShowCursor(BOOL show) {
    kernel::checkpoint();
    // Calls add up: after two hides it takes two shows to get back to the same count.
    return wm::change_cursor_count(show ? 1 : -1);
}

SHORT GetAsyncKeyState(int key) {
    kernel::checkpoint();
    return static_cast<SHORT>(wm::read_async_key(key));
}

SHORT GetKeyState(int key) {
    kernel::checkpoint();
    return static_cast<SHORT>(wm::thread_key_state(key));
}

BOOL GetKeyboardState(LPBYTE state) {
    kernel::checkpoint();
    if (!state) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The buffer comes without a length, so the caller must provide 256 bytes, one per key code.
    for (int key = 0; key < 256; ++key) {
        const auto bits = wm::thread_key_state(key);
        // The 16-bit state is packed into a byte: the down bit moves from 0x8000 to 0x80 and the
        // toggle bit stays at 1. A key that is down and toggled, 0x8001, becomes 0x81.
        state[key] = static_cast<BYTE>(((bits & 0x8000) ? 0x80 : 0) | (bits & 1));
    }
    return TRUE;
}
