// Window and client rectangles, coordinates, positions and the system metrics.
#include "api/wm/window_api.h"
#include "core/base/display.h"
#include "core/wm/layout.h"
#include "core/wm/window_manager.h"

using namespace kivo;
using api::fail;
using api::value_of;

// Reports where windows lie, converts between screen and client coordinates, and changes
// positions. Most functions work on a copy of the window's record from window_or_fail, which also
// sets the error for a bad handle. Frames and client areas are kept in screen coordinates. A
// record whose thread is 0 is special: its whole frame counts as client area and it cannot be
// moved. MoveWindow goes through SetWindowPos, which checks the arguments before change_position
// does the work.
BOOL GetWindowRect(HWND window, LPRECT rect) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    if (!rect) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = to_RECT(record->frame);
    return TRUE;
}

// The result starts at 0,0, so right and bottom are simply the width and height of the client
// area.
BOOL GetClientRect(HWND window, LPRECT rect) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    if (!rect) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const Rect client = record->thread == 0 ? record->frame : record->client();
    *rect = RECT{0, 0, client.width, client.height};
    return TRUE;
}

// Adds the client area's screen origin. With the origin at 104,126 the client point 10,5 becomes
// 114,131, and ScreenToClient takes it back to 10,5.
BOOL ClientToScreen(HWND window, LPPOINT point) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    // A null point returns FALSE without setting an error, whereas a bad window handle has set
    // one.
    if (!record || !point) return FALSE;
    const Rect client = record->thread == 0 ? record->frame : record->client();
    point->x += client.x;
    point->y += client.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, LPPOINT point) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record || !point) return FALSE;
    const Rect client = record->thread == 0 ? record->frame : record->client();
    point->x -= client.x;
    point->y -= client.y;
    return TRUE;
}

BOOL SetWindowPos(HWND window, HWND insert_after, int x, int y, int width, int height, UINT flags) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    if (record->thread == 0) {
        fail(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // Showing and hiding at once contradict each other. This must be caught here, because
    // change_position does not check its arguments.
    if ((flags & SWP_SHOWWINDOW) && (flags & SWP_HIDEWINDOW)) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return api::change_position(window, insert_after, x, y, width, height, flags);
}

// SWP_NOZORDER makes the null insert_after irrelevant, so the window keeps its place in the stack,
// and it is not activated either.
BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    return SetWindowPos(window, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

// Reads the rectangle as the wanted client area and overwrites it with the frame that surrounds it
// for these styles.
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
    kernel::checkpoint();
    if (!rect) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *rect = to_RECT(wm::frame_rect_for(to_rect(*rect), wm::layout_for(style, ex_style, menu != 0)));
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
    return AdjustWindowRectEx(rect, style, menu, 0);
}

HWND WindowFromPoint(POINT point) {
    kernel::checkpoint();
    // One lock covers both the search and the reading of the desktop, so they see the same state.
    // The checkpoint comes before it, because it may end the thread, which must not happen while
    // the mutex is held.
    std::lock_guard lock(wm::state().mutex);
    std::uintptr_t found = wm::window_at({point.x, point.y});
    // A point that hits no window belongs to the desktop, so the search itself does not end in a
    // null handle.
    return api::hwnd_of(found != 0 ? found : wm::state().desktop);
}

// Sizes come from the current display and the fixed Metrics that window layout uses too, so
// programs compute with the same measures.
int GetSystemMetrics(int index) {
    kernel::checkpoint();
    using wm::Metrics;
    const Size screen = Display::instance().screen_size();
    switch (index) {
    case SM_CXSCREEN:
        return screen.width;
    case SM_CYSCREEN:
        return screen.height;
    case SM_CXFULLSCREEN:
        return screen.width;
    // The client height of a full-screen window: the screen less one caption. The width above
    // loses nothing.
    case SM_CYFULLSCREEN:
        return screen.height - Metrics::caption_height;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
        return Metrics::scroll_bar_size;
    case SM_CYCAPTION:
        return Metrics::caption_height;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return Metrics::border;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return Metrics::dialog_frame;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return Metrics::sizing_frame;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return Metrics::icon_size;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return Metrics::small_icon_size;
    case SM_CYMENU:
        return Metrics::menu_bar_height;
    case SM_CXSIZE:
        return Metrics::size_box_width;
    case SM_CYSIZE:
        return Metrics::size_box_height;
    case SM_CXMIN:
    case SM_CXMINTRACK:
        return Metrics::min_track_width;
    case SM_CYMIN:
    case SM_CYMINTRACK:
        return Metrics::min_track_height;
    // The largest tracking size lets the frame hang over on both sides. With a border of 1 and a
    // sizing frame of 4, a screen 800 wide would give 800 + 2 * 5 = 810.
    case SM_CXMAXTRACK:
        return screen.width + 2 * (Metrics::border + Metrics::sizing_frame);
    case SM_CYMAXTRACK:
        return screen.height + 2 * (Metrics::border + Metrics::sizing_frame);
    case SM_CMOUSEBUTTONS:
        return 3;
    // An unknown index gives 0 and no error, so the caller cannot tell it from a real zero.
    default:
        return 0;
    }
}
