// The default window procedure: what a window does with the messages its own procedure
// passes on.
#include <algorithm>
#include <cstring>

#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/wm/activation.h"
#include "core/wm/layout.h"
#include "core/wm/windows.h"
#include "platform/gdi.h"

using namespace kivo;
using api::value_of;

namespace {

// Gives messages their default effect from a snapshot of the window's record, returning 0 when
// there is no such window. look_default_procedure is asked first, and the switch sees only what it
// leaves unhandled. Closing runs as a chain: the close box and Alt+F4 send WM_SYSCOMMAND, that
// sends WM_CLOSE, and that destroys the window. Each link is a message of its own, so the window's
// procedure can step in at any point.
LRESULT copy_title(const wm::Window& record, WPARAM capacity, LPARAM buffer) {
    auto* out = reinterpret_cast<char*>(buffer);
    if (!out || capacity == 0) return 0;
    // One byte is kept for the terminator: with a capacity of 5, "Editor" is cut to "Edit" and 4
    // is returned.
    const std::size_t length = std::min<std::size_t>(record.title.size(), capacity - 1);
    std::memcpy(out, record.title.data(), length);
    out[length] = '\0';
    return static_cast<LRESULT>(length);
}

// WM_WINDOWPOSCHANGED: WM_SIZE when the client area's size changed, then WM_MOVE when its
// origin moved; both the first time, for a window that has never been told.
void report_position(HWND window) {
    const auto news = wm::take_position_news(value_of(window));
    if (news.size)
        SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                     api::point_lparam(news.size->width, news.size->height));
    if (news.origin)
        SendMessageA(window, WM_MOVE, 0, api::point_lparam(news.origin->x, news.origin->y));
}

LRESULT erase_background(HWND window, HDC dc) {
    auto record = wm::snapshot(value_of(window));
    // Returning 0 tells the sender that the background was not erased, as for a class without a
    // background brush.
    if (!record || !record->window_class || record->window_class->background == 0) return 0;
    RECT client{0, 0, record->client().width, record->client().height};
    FillRect(dc, &client, to_handle<HBRUSH>(record->window_class->background));
    return 1;
}

} // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    kernel::checkpoint();
    auto record = wm::snapshot(value_of(window));
    if (!record) return 0;
    // The non-client area's drawing and use (frame, caption, buttons, menu bar).
    if (auto handled = api::look_default_procedure(window, message, wparam, lparam))
        return *handled;
    switch (message) {
    case WM_NCCREATE:
        return TRUE;
    case WM_NCCALCSIZE: {
        const auto layout = record->layout();
        // Both forms turn a window rectangle into its client rectangle in place. A nonzero wparam
        // means lparam points to NCCALCSIZE_PARAMS, of which only the first rectangle is changed;
        // otherwise it points to a single RECT.
        if (wparam) {
            auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam);
            if (params)
                params->rgrc[0] = to_RECT(wm::client_rect_for(to_rect(params->rgrc[0]), layout));
        } else if (auto* rect = reinterpret_cast<RECT*>(lparam)) {
            *rect = to_RECT(wm::client_rect_for(to_rect(*rect), layout));
        }
        return 0;
    }
    case WM_NCHITTEST:
        return wm::hit_test(record->frame, record->layout(), api::point_from_lparam(lparam));
    case WM_NCLBUTTONDOWN:
        if (static_cast<LRESULT>(wparam) == HTCLOSE)
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, lparam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits of the command are reserved for the system, so they are masked off:
        // 0xF063 still counts as SC_CLOSE, 0xF060.
        if ((wparam & 0xFFF0) == SC_CLOSE) SendMessageA(window, WM_CLOSE, 0, 0);
        return 0;
    // Bit 29 of lparam is set when Alt was down as the key was pressed.
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, as the system menu's Close does.
        if (wparam == static_cast<WPARAM>(VK_F4) && (lparam & (1 << 29)))
            SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_CLOSE:
        DestroyWindow(window);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // Painting nothing still matters: the pair validates the update region, and without it
        // WM_PAINT would keep coming back.
        if (BeginPaint(window, &paint)) EndPaint(window, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return erase_background(window, reinterpret_cast<HDC>(wparam));
    case WM_SETCURSOR:
        // The low word of lparam is the hit-test code, so the class cursor is used over the client
        // area only.
        if (LOWORD(static_cast<DWORD_PTR>(lparam)) == HTCLIENT && record->window_class &&
            record->window_class->cursor) {
            SetCursor(to_handle<HCURSOR>(record->window_class->cursor));
            return TRUE;
        }
        return FALSE;
    case WM_WINDOWPOSCHANGED:
        report_position(window);
        return 0;
    case WM_SETTEXT:
        // A null text empties the title.
        wm::set_title(value_of(window), lparam ? reinterpret_cast<const char*>(lparam) : "");
        api::frame_changed(window);
        return TRUE;
    case WM_GETTEXT:
        return copy_title(*record, wparam, lparam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(record->title.size());
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return 1; // activate
    default:
        return 0;
    }
}

LRESULT CallWindowProcA(WNDPROC procedure, HWND window, UINT message, WPARAM wparam,
                        LPARAM lparam) {
    kernel::checkpoint();
    if (!procedure) return 0;
    return procedure(window, message, wparam, lparam);
}
