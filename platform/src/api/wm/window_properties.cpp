// Window texts, the values behind GetWindowLongA, and ownership queries.
#include <algorithm>
#include <cstring>

#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/wm/window_manager.h"

using namespace kivo;
using api::fail;
using api::value_of;

// Reads and writes a window's title, its styles, user data and extra values, and tells which
// thread owns it. Setting the title goes through WM_SETTEXT, so the window procedure takes part,
// while the reading functions take a copy of the record and send no message. The Long functions
// treat negative GWL indices as named values and pass other indices on to the class's extra space.
// Many of the results use 0 for failure as well as for a real zero, so callers need the last error
// to tell.
BOOL SetWindowTextA(HWND window, LPCSTR text) {
    kernel::checkpoint();
    if (!api::window_or_fail(window)) return FALSE;
    return SendMessageA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) ? TRUE
                                                                                           : FALSE;
}

// Returns the number of characters copied, without the terminator.
int GetWindowTextA(HWND window, LPSTR buffer, int buffer_length) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return 0;
    if (!buffer || buffer_length <= 0) return 0;
    // One place is kept for the terminator. A buffer of 5 receives "Note" from the title "Notepad"
    // and the result is 4; a buffer of 1 receives only the terminator. The test above keeps
    // buffer_length - 1 from going negative.
    const std::size_t length =
        std::min(record->title.size(), static_cast<std::size_t>(buffer_length - 1));
    std::memcpy(buffer, record->title.data(), length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

// Does not count the terminator, so a buffer for GetWindowTextA needs one character more.
int GetWindowTextLengthA(HWND window) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    return record ? static_cast<int>(record->title.size()) : 0;
}

LONG GetWindowLongA(HWND window, int index) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return 0;
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(record->style);
    case GWL_EXSTYLE:
        return static_cast<LONG>(record->ex_style);
    case GWL_USERDATA:
        return static_cast<LONG>(record->user_data);
    // Child windows cannot be created here, so no window has an id to report.
    case GWL_ID:
        return 0;
    // Pointers do not fit the 32-bit value on this system; the handles are table values
    // that do fit when they are small, which the instance's and the owner's are not
    // guaranteed to be, so those two are refused rather than cut.
    case GWL_WNDPROC:
    case GWL_HINSTANCE:
    case GWL_HWNDPARENT:
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    default:
        break;
    }
    // Any index not named above is looked up in the extra space that the class asked for; one that
    // does not fit there is an error.
    auto extra = wm::read_extra(value_of(window), index);
    if (!extra) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return *extra;
}

// Returns the value that was replaced, which may itself be 0.
LONG SetWindowLongA(HWND window, int index, LONG value) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return 0;
    switch (index) {
    case GWL_STYLE: {
        auto old = wm::set_style(value_of(window), static_cast<DWORD>(value));
        // Comes after the new style is stored, so that the frame is worked out from it.
        api::frame_changed(window);
        return old ? static_cast<LONG>(*old) : 0;
    }
    case GWL_EXSTYLE: {
        auto old = wm::set_ex_style(value_of(window), static_cast<DWORD>(value));
        api::frame_changed(window);
        return old ? static_cast<LONG>(*old) : 0;
    }
    case GWL_USERDATA:
        wm::set_user_data(value_of(window), value);
        // The record was copied before the write, so it still holds the old value.
        return static_cast<LONG>(record->user_data);
    case GWL_WNDPROC:
    case GWL_HINSTANCE:
    case GWL_HWNDPARENT:
    case GWL_ID:
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    default:
        break;
    }
    auto old = wm::write_extra(value_of(window), index, value);
    if (!old) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return *old;
}

HWND GetDesktopWindow() {
    kernel::checkpoint();
    // The desktop handle is shared state, so it is read under the core's lock.
    std::lock_guard lock(wm::state().mutex);
    return api::hwnd_of(wm::state().desktop);
}

DWORD GetWindowThreadProcessId(HWND window, LPDWORD process_id) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return 0;
    // All windows belong to one process here, whose number is 1. The pointer may be null if the
    // caller wants only the thread.
    if (process_id) *process_id = 1;
    return record->thread;
}
