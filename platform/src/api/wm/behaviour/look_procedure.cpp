// The default window procedure's non-client part: painting the frame, the active and
// inactive caption, the caption buttons, dragging, minimising and restoring, and entering
// the menu bar by mouse and keyboard.
#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/wm/activation.h"
#include "core/wm/layout.h"
#include "core/wm/look/frame_painter.h"
#include "core/wm/look/modal_wait.h"
#include "core/wm/look/non_client.h"
#include "core/wm/look/window_looks.h"

using namespace kivo;
using api::value_of;

namespace {

// WM_SYSCOMMAND codes the caption and menu bar send that the public header leaves out.
constexpr WPARAM sc_mouse_menu = 0xF090;
// Where a minimised window waits: off the desktop, as on the real system.
constexpr int minimized_position = -32000;

// Alt pressed and released with no other key between enters the menu bar.
thread_local bool alt_alone = false;

Rect slot_for(const wm::Window& record, LRESULT hit) {
    const auto layout = record.layout();
    switch (hit) {
    case HTMINBUTTON:
        return wm::minimize_box_rect(record.frame, layout);
    case HTMAXBUTTON:
        return wm::maximize_box_rect(record.frame, layout);
    default:
        return {};
    }
}

// Holds a caption button down while the left button is, pressed-looking while the cursor
// is over it; true when the button was released over it.
POINT screen_point(LPARAM lparam) {
    const Point point = api::point_from_lparam(lparam);
    return {point.x, point.y};
}

bool track_caption_button(HWND window, LRESULT hit) {
    auto record = wm::snapshot(value_of(window));
    if (!record) return false;
    const Rect slot = slot_for(*record, hit);
    if (slot.is_empty()) return false;
    const auto button =
        hit == HTMINBUTTON ? wm::look::CaptionButton::minimize : wm::look::CaptionButton::maximize;
    bool inside = true, released = false;
    auto show = [&](bool pressed) {
        wm::look::set_pressed_button(value_of(window),
                                     pressed ? button : wm::look::CaptionButton::none);
        wm::look::paint_non_client(value_of(window));
    };
    show(true);
    SetCapture(window);
    api::run_modal_loop(
        [&] {
            if (!released && !wm::look::left_button_down()) {
                // Released where this window did not hear it: the cursor says where.
                POINT cursor;
                GetCursorPos(&cursor);
                inside = slot.contains({cursor.x, cursor.y});
                released = true;
            }
            return released || GetCapture() != window;
        },
        [&](const MSG& m) {
            if (m.message == WM_MOUSEMOVE) {
                const bool now = slot.contains({m.pt.x, m.pt.y});
                if (now != inside) show(inside = now);
                return true;
            }
            if (m.message == WM_LBUTTONUP) {
                inside = slot.contains({m.pt.x, m.pt.y});
                released = true;
                return true;
            }
            return m.message >= WM_MOUSEMOVE && m.message <= WM_MBUTTONUP;
        });
    if (GetCapture() == window) ReleaseCapture();
    show(false);
    return released && inside;
}

std::optional<LRESULT> button_down(HWND window, WPARAM hit, LPARAM lparam) {
    switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
        SendMessageA(window, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, lparam);
        return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
        SendMessageA(window, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT + 1),
                     lparam);
        return 0;
    case HTMENU:
        SendMessageA(window, WM_SYSCOMMAND, sc_mouse_menu | HTMENU, lparam);
        return 0;
    case HTMINBUTTON:
        if (track_caption_button(window, HTMINBUTTON))
            SendMessageA(window, WM_SYSCOMMAND, SC_MINIMIZE, lparam);
        return 0;
    case HTMAXBUTTON:
        // Windows here have no maximised state: the button is pressed and released only.
        track_caption_button(window, HTMAXBUTTON);
        return 0;
    case HTSYSMENU:
        return 0;
    default:
        return std::nullopt;
    }
}

std::optional<LRESULT> system_command(HWND window, WPARAM command, LPARAM lparam) {
    switch (command & 0xFFF0) {
    case SC_MOVE:
        api::track_move(window, screen_point(lparam));
        return 0;
    case SC_SIZE: {
        const LRESULT edge = static_cast<LRESULT>(command & 0x000F);
        if (edge >= 1 && edge <= 8)
            api::track_size(window, HTLEFT + edge - 1, screen_point(lparam));
        return 0;
    }
    case SC_MINIMIZE:
        api::minimize_window(window);
        return 0;
    case SC_RESTORE:
        api::restore_window(window);
        return 0;
    case sc_mouse_menu:
        api::track_menu_by_mouse(window, screen_point(lparam));
        return 0;
    case SC_KEYMENU:
        api::track_menu_by_keyboard(window, static_cast<char>(lparam & 0xFF));
        return 0;
    default:
        return std::nullopt;
    }
}

} // namespace

namespace kivo::api {

std::optional<LRESULT> look_default_procedure(HWND window, UINT message, WPARAM wparam,
                                              LPARAM lparam) {
    switch (message) {
    case WM_NCPAINT:
        wm::look::paint_non_client(value_of(window));
        return 0;
    case WM_NCACTIVATE:
        wm::look::set_active_look(value_of(window), wparam != 0);
        wm::look::paint_non_client(value_of(window));
        return TRUE;
    case WM_NCLBUTTONDOWN:
        return button_down(window, wparam, lparam);
    case WM_SYSCOMMAND:
        return system_command(window, wparam, lparam);
    case WM_SYSKEYDOWN:
        alt_alone = wparam == static_cast<WPARAM>(VK_MENU) && !(lparam & (1 << 30));
        if (wparam == static_cast<WPARAM>(VK_F10)) {
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
            return 0;
        }
        return std::nullopt;
    case WM_SYSKEYUP:
        if (wparam == static_cast<WPARAM>(VK_MENU) && alt_alone) {
            alt_alone = false;
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, 0);
        }
        return 0;
    case WM_SYSCHAR:
        // Alt with a letter opens the menu-bar item with that mnemonic.
        if (wparam >= 0x20 && wparam < 0x80)
            SendMessageA(window, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wparam));
        return 0;
    case WM_NCDESTROY:
        wm::look::forget_look(value_of(window));
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

void frame_changed(HWND window) {
    auto record = wm::snapshot(value_of(window));
    if (!record || record->thread == 0 || !record->visible) return;
    wm::deliver(value_of(window), WM_NCPAINT, 1, 0);
}

void run_modal_loop(const std::function<bool()>& finished,
                    const std::function<bool(const MSG&)>& intercept) {
    // Long enough not to spin, short enough that a state change without a message (an
    // answer given from another thread) is seen soon.
    constexpr std::uint32_t wait_ms = 20;
    MSG m;
    while (!finished()) {
        if (!PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            wm::look::wait_for_queue(wait_ms);
            continue;
        }
        if (m.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        if (intercept(m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

void minimize_window(HWND window) {
    auto record = wm::snapshot(value_of(window));
    if (!record || (record->style & WS_MINIMIZE)) return;
    wm::look::set_restore_frame(value_of(window), record->frame);
    wm::set_style(value_of(window), record->style | WS_MINIMIZE);
    change_position(window, nullptr, minimized_position, minimized_position, 0, 0,
                    SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The windows it owns (its dialogs and boxes) go out of sight with it, and come back
    // with it.
    for (std::uintptr_t owned : wm::owned_windows(value_of(window))) {
        if (!IsWindowVisible(hwnd_of(owned))) continue;
        ShowWindow(hwnd_of(owned), SW_HIDE);
        wm::look::add_hidden_owned(value_of(window), owned);
    }
    SendMessageA(window, WM_SIZE, SIZE_MINIMIZED, 0);
    if (wm::active_window() == value_of(window)) pass_activation_on(window);
}

void restore_window(HWND window) {
    auto record = wm::snapshot(value_of(window));
    if (!record || !(record->style & WS_MINIMIZE)) return;
    const Rect frame = wm::look::look_of(value_of(window)).restore_frame.value_or(record->frame);
    wm::look::set_restore_frame(value_of(window), std::nullopt);
    wm::set_style(value_of(window), record->style & ~WS_MINIMIZE);
    change_position(window, nullptr, frame.x, frame.y, frame.width, frame.height, SWP_NOZORDER);
    auto after = wm::snapshot(value_of(window));
    if (after)
        SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                     point_lparam(after->client().width, after->client().height));
    frame_changed(window);
    bool shown_owned = false;
    for (std::uintptr_t owned : wm::look::take_hidden_owned(value_of(window)))
        if (IsWindow(hwnd_of(owned))) {
            ShowWindow(hwnd_of(owned), SW_SHOWNA);
            shown_owned = true;
        }
    // A window disabled by its modal box hands the activation on to the box, in front.
    if (shown_owned) wm::activate(value_of(window), WA_ACTIVE);
}

} // namespace kivo::api
