// The message sequences of position changes, shared by SetWindowPos, MoveWindow,
// ShowWindow and DestroyWindow.
#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/wm/activation.h"
#include "core/wm/message_ids.h"
#include "core/wm/messaging.h"

namespace kivo::api {

// Reads the window's record by handle. A handle without one is reported through fail as
// ERROR_INVALID_WINDOW_HANDLE, so a caller that gets nullopt has only to return its own failure
// value.
std::optional<wm::Window> window_or_fail(HWND window) {
    auto record = wm::snapshot(value_of(window));
    if (!record) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return std::nullopt;
    }
    return record;
}

DWORD error_code(wm::WmError error) {
    switch (error) {
    case wm::WmError::none:
        return ERROR_SUCCESS;
    case wm::WmError::bad_parameter:
        return ERROR_INVALID_PARAMETER;
    case wm::WmError::class_exists:
        return ERROR_CLASS_ALREADY_EXISTS;
    case wm::WmError::no_such_class:
        return ERROR_CANNOT_FIND_WND_CLASS;
    case wm::WmError::bad_window:
        return ERROR_INVALID_WINDOW_HANDLE;
    case wm::WmError::bad_menu:
        return ERROR_INVALID_MENU_HANDLE;
    case wm::WmError::other_thread:
        return ERROR_ACCESS_DENIED;
    }
    // Reached only by a value outside the cases above. Without a default label the compiler can
    // warn when a new WmError has no case.
    return ERROR_INVALID_PARAMETER;
}

// Activates the first of the window's activation candidates, or passes 0 to wm::activate when
// there are none.
void pass_activation_on(HWND window) {
    auto candidates = wm::activation_candidates(value_of(window));
    wm::activate(candidates.empty() ? 0 : candidates.front(), WA_ACTIVE);
}

BOOL change_position(HWND window, HWND insert_after, int x, int y, int width, int height,
                     UINT flags) {
    auto before = wm::snapshot(value_of(window));
    if (!before) return FALSE;
    WINDOWPOS pos{window, insert_after, x, y, width, height, flags};
    // SWP_NOMOVE and SWP_NOSIZE make the caller's numbers meaningless, so the current ones replace
    // them and pos always describes a whole rectangle. With SWP_NOMOVE, a window at 40,30 passed x
    // = 0 and y = 0 keeps 40,30.
    if (flags & SWP_NOMOVE) {
        pos.x = before->frame.x;
        pos.y = before->frame.y;
    }
    if (flags & SWP_NOSIZE) {
        pos.cx = before->frame.width;
        pos.cy = before->frame.height;
    }
    // The window procedure gets a pointer to pos and may rewrite it. From here on the code must
    // read pos, not the parameters, or those changes would be lost.
    SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    const Rect frame{pos.x, pos.y, pos.cx, pos.cy};
    // A pure move skips WM_NCCALCSIZE unless SWP_FRAMECHANGED asks for it.
    if (frame.width != before->frame.width || frame.height != before->frame.height ||
        (pos.flags & SWP_FRAMECHANGED)) {
        NCCALCSIZE_PARAMS params{};
        params.rgrc[0] = to_RECT(frame);
        params.rgrc[1] = to_RECT(before->frame);
        params.rgrc[2] = to_RECT(before->client());
        params.lppos = &pos;
        SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
    }
    auto change = wm::set_frame(value_of(window), frame);
    // The HWND_ constants are not windows, so they are compared first; any other value is taken as
    // the window to go below.
    if (!(pos.flags & SWP_NOZORDER)) {
        if (pos.hwndInsertAfter == HWND_TOPMOST)
            wm::place_on_top(value_of(window), true);
        else if (pos.hwndInsertAfter == HWND_NOTOPMOST)
            wm::place_on_top(value_of(window), false);
        else if (pos.hwndInsertAfter == HWND_TOP)
            wm::place_on_top(value_of(window), std::nullopt);
        else if (pos.hwndInsertAfter == HWND_BOTTOM)
            wm::place_below(value_of(window), 0);
        else
            wm::place_below(value_of(window), value_of(pos.hwndInsertAfter));
    }
    const bool was_visible = before->visible;
    if (pos.flags & SWP_SHOWWINDOW) wm::set_visible(value_of(window), true);
    if (pos.flags & SWP_HIDEWINDOW) wm::set_visible(value_of(window), false);
    // The messages above run program code that may have destroyed the window, so it is looked up
    // again. If it is gone, the change ends here without WM_WINDOWPOSCHANGED.
    auto after = wm::snapshot(value_of(window));
    if (!after) return FALSE;
    if (change.sized || (pos.flags & (SWP_SHOWWINDOW | SWP_FRAMECHANGED))) frame_changed(window);
    // Needs the visibility from before the change: only an active window that has just been hidden
    // gives activation away.
    if (was_visible && !after->visible && wm::active_window() == value_of(window))
        pass_activation_on(window);
    if (after->visible && !(pos.flags & SWP_NOACTIVATE) && !(pos.flags & SWP_HIDEWINDOW))
        wm::activate(value_of(window), WA_ACTIVE);
    // The flags now tell what happened instead of what was asked. If the frame was resized but not
    // moved, SWP_NOMOVE is set and SWP_NOSIZE is clear, whatever the caller passed.
    pos.flags &= ~(SWP_NOMOVE | SWP_NOSIZE);
    if (!change.moved) pos.flags |= SWP_NOMOVE;
    if (!change.sized) pos.flags |= SWP_NOSIZE;
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

} // namespace kivo::api
