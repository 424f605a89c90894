// Dragging a window: the caption moves it, the sizing frame resizes it within the sizes
// WM_GETMINMAXINFO allows. The drag runs a modal loop on the window's thread with the
// mouse captured, so the window's other messages and the thread's other windows are still
// served; Esc puts the window back where the drag began.
#include <algorithm>

#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/backend.h"
#include "core/wm/layout.h"
#include "core/wm/look/modal_wait.h"

using namespace kivo;
using api::value_of;

namespace {

enum class Drag { move, size };

// Drags until the left button comes up (or the capture is taken away); `apply` places the
// window for the cursor's offset from where the drag began.
void drag(HWND window, POINT start, const std::function<void(Point)>& apply) {
    auto before = wm::snapshot(value_of(window));
    if (!before) return;
    bool done = false;
    SetCapture(window);
    api::run_modal_loop(
        [&] {
            if (!done && !wm::look::left_button_down()) {
                // Released where this window did not hear it: the cursor says where.
                POINT cursor;
                GetCursorPos(&cursor);
                apply({cursor.x - start.x, cursor.y - start.y});
                done = true;
            }
            return done || GetCapture() != window;
        },
        [&](const MSG& m) {
            switch (m.message) {
            case WM_MOUSEMOVE:
                apply({m.pt.x - start.x, m.pt.y - start.y});
                return true;
            case WM_LBUTTONUP:
                apply({m.pt.x - start.x, m.pt.y - start.y});
                done = true;
                return true;
            case WM_KEYDOWN:
                if (m.wParam == static_cast<WPARAM>(VK_ESCAPE)) {
                    api::change_position(window, nullptr, before->frame.x, before->frame.y,
                                         before->frame.width, before->frame.height,
                                         SWP_NOZORDER | SWP_NOACTIVATE);
                    done = true;
                }
                return true;
            default:
                return m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONUP;
            }
        });
    if (GetCapture() == window) ReleaseCapture();
}

} // namespace

namespace kivo::api {

void track_move(HWND window, POINT start) {
    auto before = wm::snapshot(value_of(window));
    if (!before) return;
    Point last{0, 0};
    bool handed_over = false;
    drag(window, start, [&](Point offset) {
        if (offset == last || handed_over) return;
        // Once the pointer has moved with the button held, a desktop that moves windows
        // itself takes the drag over; a press and release without a move stays ours.
        if (backend().hand_move_to_desktop(value_of(window), {start.x, start.y})) {
            handed_over = true;
            ReleaseCapture();
            return;
        }
        last = offset;
        change_position(window, nullptr, before->frame.x + offset.x, before->frame.y + offset.y, 0,
                        0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

void track_size(HWND window, LRESULT hit, POINT start) {
    auto before = wm::snapshot(value_of(window));
    if (!before || !(before->style & WS_THICKFRAME)) return;
    // The sizes the window allows, asked once, as the drag begins.
    MINMAXINFO limits{};
    limits.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
    limits.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
    limits.ptMaxSize = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
    const bool left = hit == HTLEFT || hit == HTTOPLEFT || hit == HTBOTTOMLEFT;
    const bool right = hit == HTRIGHT || hit == HTTOPRIGHT || hit == HTBOTTOMRIGHT;
    const bool top = hit == HTTOP || hit == HTTOPLEFT || hit == HTTOPRIGHT;
    const bool bottom = hit == HTBOTTOM || hit == HTBOTTOMLEFT || hit == HTBOTTOMRIGHT;
    const Rect from = before->frame;
    Rect last = from;
    drag(window, start, [&](Point offset) {
        auto limit = [](int size, LONG low, LONG high) {
            return std::clamp(size, static_cast<int>(low),
                              std::max(static_cast<int>(low), static_cast<int>(high)));
        };
        int width = from.width + (right ? offset.x : 0) - (left ? offset.x : 0);
        int height = from.height + (bottom ? offset.y : 0) - (top ? offset.y : 0);
        width = limit(width, limits.ptMinTrackSize.x, limits.ptMaxTrackSize.x);
        height = limit(height, limits.ptMinTrackSize.y, limits.ptMaxTrackSize.y);
        // The edge that is not dragged stays where it was.
        const int x = left ? from.right() - width : from.x;
        const int y = top ? from.bottom() - height : from.y;
        const Rect next{x, y, width, height};
        if (next == last) return;
        last = next;
        change_position(window, nullptr, x, y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    });
}

} // namespace kivo::api
