// Shared pieces of the window system's entry points: handle checks that set the last
// error, conversions between the API's and the core's values, and the message sequences
// that several entry points share (showing, moving, hiding a window).
#pragma once

#include <optional>

#include "core/base/geometry.h"
#include "core/base/handle_table.h"
#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "core/wm/windows.h"
#include "platform/user.h"

namespace kivo::api {

inline std::uintptr_t value_of(HWND window) {
    return from_handle(window);
}
inline HWND hwnd_of(std::uintptr_t value) {
    return to_handle<HWND>(value);
}

inline void fail(DWORD error) {
    kernel::set_last_error(error);
}

// The window's record, or nullopt with ERROR_INVALID_WINDOW_HANDLE.
std::optional<wm::Window> window_or_fail(HWND window);

DWORD error_code(wm::WmError error);

inline LPARAM point_lparam(int x, int y) {
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}
inline Point point_from_lparam(LPARAM lparam) {
    return {static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lparam))),
            static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lparam)))};
}

// SetWindowPos without the argument checks: WM_WINDOWPOSCHANGING, the change,
// activation unless SWP_NOACTIVATE, WM_WINDOWPOSCHANGED (whose default handling sends
// WM_SIZE and WM_MOVE).
BOOL change_position(HWND window, HWND insert_after, int x, int y, int width, int height,
                     UINT flags);

// Gives the activation to the next visible window of the program when `window` loses it.
void pass_activation_on(HWND window);

} // namespace kivo::api
