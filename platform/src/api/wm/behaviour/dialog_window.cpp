// The dialog window class and the modal run of dialogs.
#include "api/wm/behaviour/dialog_window.h"

#include "api/wm/behaviour/dialog_state.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>

#include "api/wm/behaviour/look.h"
#include "api/wm/window_api.h"
#include "core/backend.h"
#include "core/wm/activation.h"
#include "core/wm/layout.h"
#include "core/wm/look/system_colors.h"
#include "core/wm/look/window_looks.h"
#include "core/wm/window_image.h"

using namespace kivo;
using api::value_of;
using api::dialog::DialogState;
using wm::look::ControlKind;

namespace kivo::api::dialog {

// Paints into the window's held image instead of through a device context, so the mouse handling
// can call it directly outside WM_PAINT. It does nothing when the window has no record or no
// image.
void paint_client(HWND window, const DialogState& state, wm::look::Which which) {
    auto record = wm::snapshot(value_of(window));
    if (!record || !record->image) return;
    // The image starts at the frame's corner, so the client area is moved from screen to frame
    // coordinates: a frame at (100, 50) with its client at (103, 72) gives the origin (3, 22).
    const Rect client = record->client().translated(-record->frame.x, -record->frame.y);
    const Point origin{client.x, client.y};
    // A held button looks pressed only while the pointer is over it; `pressed` itself stays set,
    // so moving back onto the button presses it again.
    const auto shown_pressed = state.pressed_inside ? state.pressed : std::nullopt;
    wm::paint_held(*record->image, [&](const PixelView& image) {
        wm::look::LookCanvas canvas(image, client);
        if (which == wm::look::Which::all) canvas.fill(client, wm::look::colors::face);
        wm::look::paint_dialog_controls(canvas, state.design, origin, state.focus, shown_pressed,
                                        which);
        return canvas.dirty();
    }).report();
}

// `control` indexes the design's controls without a bounds check, so it must come from the same
// design. The message is sent, not posted: the dialog procedure has run, and may have ended the
// dialog, by the time this returns.
void click(HWND window, const DialogState& state, std::size_t control) {
    SendMessageA(window, WM_COMMAND,
                 MAKEWPARAM(static_cast<WORD>(state.design.controls[control].id), BN_CLICKED), 0);
}

} // namespace kivo::api::dialog

namespace {

using api::dialog::click;
using api::dialog::paint_client;

// The class of dialog windows, under the name the real system gives it.
constexpr const char* dialog_class = "#32770";

struct Dialogs {
    // Guards the map only. The fields of a DialogState are used without it, which is why the two
    // that another thread may set are atomic.
    std::mutex mutex;
    std::map<std::uintptr_t, std::shared_ptr<DialogState>> windows;
};

Dialogs& dialogs() {
    // Never deleted, so a window message or an EndDialog that arrives while the process shuts down
    // still finds a live mutex and map.
    static Dialogs* const instance = new Dialogs;
    return *instance;
}

// The state of the dialog being made on this thread, until its window has a handle.
thread_local std::shared_ptr<DialogState> being_made;

// Messages already arrive inside CreateWindowExA, before run_dialog knows the handle. The first of
// them finds no entry and ties `being_made` to its handle; later ones find it in the map.
std::shared_ptr<DialogState> state_of(HWND dialog) {
    std::lock_guard lock(dialogs().mutex);
    auto it = dialogs().windows.find(value_of(dialog));
    if (it != dialogs().windows.end()) return it->second;
    if (being_made) {
        dialogs().windows[value_of(dialog)] = being_made;
        return being_made;
    }
    return nullptr;
}

// Drops only the map's reference; run_dialog and a window procedure still on the stack hold their
// own.
void forget(HWND dialog) {
    std::lock_guard lock(dialogs().mutex);
    dialogs().windows.erase(value_of(dialog));
}

// What the platform's default dialog handling does with a message the dialog procedure
// left alone.
LRESULT default_dialog_handling(HWND dialog, DialogState& state, UINT message, WPARAM wparam,
                                LPARAM lparam) {
    switch (message) {
    case WM_ERASEBKGND:
        return 1; // the face is painted with the controls
    case WM_PAINT: {
        PAINTSTRUCT paint;
        // The pair marks the window as painted; without it WM_PAINT would keep coming back. The
        // drawing itself follows separately.
        if (BeginPaint(dialog, &paint)) EndPaint(dialog, &paint);
        paint_client(dialog, state, wm::look::Which::all);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (auto button = wm::look::button_at(state.design, api::point_from_lparam(lparam))) {
            state.pressed = button;
            state.pressed_inside = true;
            state.pressed_by_space = false;
            state.focus = button;
            // With the capture held, moves and the release reach the dialog even outside its
            // window, so a press cannot be left hanging there.
            SetCapture(dialog);
            paint_client(dialog, state, wm::look::Which::buttons);
        }
        return 0;
    case WM_MOUSEMOVE:
        if (state.pressed && !state.pressed_by_space) {
            const bool inside =
                state.design.controls[*state.pressed].rect.contains(api::point_from_lparam(lparam));
            if (inside != state.pressed_inside) {
                state.pressed_inside = inside;
                paint_client(dialog, state, wm::look::Which::buttons);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        if (state.pressed && !state.pressed_by_space) {
            // The index is copied and the press fully undone before the click, because the click
            // runs the dialog procedure, which may open another dialog or end this one.
            const std::size_t button = *state.pressed;
            const bool inside =
                state.design.controls[button].rect.contains(api::point_from_lparam(lparam));
            state.pressed.reset();
            state.pressed_inside = false;
            if (GetCapture() == dialog) ReleaseCapture();
            paint_client(dialog, state, wm::look::Which::buttons);
            if (inside) click(dialog, state, button);
        }
        return 0;
    case WM_CLOSE:
        // Only posted: the window stays, and the dialog procedure decides on IDCANCEL when the
        // loop delivers it.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return 0;
    case WM_NCDESTROY: {
        const LRESULT result = DefWindowProcA(dialog, message, wparam, lparam);
        forget(dialog);
        return result;
    }
    default:
        return DefWindowProcA(dialog, message, wparam, lparam);
    }
}

LRESULT dialog_window_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
    // This copy keeps the state alive for the whole call, even when WM_NCDESTROY removes the map's
    // entry on the way.
    auto state = state_of(dialog);
    if (!state) return DefWindowProcA(dialog, message, wparam, lparam);
    if (state->procedure) {
        const INT_PTR handled = state->procedure(dialog, message, wparam, lparam);
        // Returned even when zero, since run_dialog reads it to decide whether to set the default
        // focus.
        if (message == WM_INITDIALOG) return handled;
        // A nonzero answer stops the default handling, except for WM_NCDESTROY, which must go on
        // so that the map entry is erased.
        if (handled && message != WM_NCDESTROY) {
            // The controls are parts of the dialog, drawn over whatever the procedure painted.
            if (message == WM_PAINT) paint_client(dialog, *state, wm::look::Which::all);
            return handled;
        }
    }
    return default_dialog_handling(dialog, *state, message, wparam, lparam);
}

void register_dialog_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = dialog_window_procedure;
        window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
        window_class.lpszClassName = dialog_class;
        RegisterClassExA(&window_class);
    });
}

// Covers client mouse, keyboard and non-client mouse messages. Others, such as WM_PAINT and
// WM_TIMER, are not input, so a disabled owner still gets them during the modal loop.
bool is_input(UINT message) {
    return (message >= WM_MOUSEMOVE && message <= WM_MOUSEWHEEL) ||
           (message >= WM_KEYDOWN && message <= WM_SYSCHAR) ||
           (message >= WM_NCMOUSEMOVE && message <= WM_NCMBUTTONUP);
}

bool is_minimized(HWND window) {
    auto record = wm::snapshot(value_of(window));
    return record && (record->style & WS_MINIMIZE);
}

// Works in screen coordinates. A centred 200x100 dialog over an owner at (100, 100) sized 400x300
// lands at (200, 200); an uncentred one is offset from the owner's client corner, or from the
// screen's corner without an owner.
Rect place_dialog(HWND owner, const wm::look::DialogDesign& design, Size outer) {
    const Size screen{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Over the owner where it shows; a minimised owner's place is where it comes back to.
    Rect around{0, 0, screen.width, screen.height};
    Point origin{0, 0};
    if (auto record = owner ? wm::snapshot(value_of(owner)) : std::nullopt) {
        around = record->frame;
        if (record->style & WS_MINIMIZE)
            around = wm::look::look_of(value_of(owner)).restore_frame.value_or(around);
        const Rect client =
            record->thread == 0 ? around : wm::client_rect_for(around, record->layout());
        origin = {client.x, client.y};
    }
    Point at;
    if (design.centered) {
        at = {around.x + (around.width - outer.width) / 2,
              around.y + (around.height - outer.height) / 2};
    } else {
        at = {origin.x + design.offset.x, origin.y + design.offset.y};
    }
    // The whole dialog stays on the screen, its caption first.
    at.x = std::max(0, std::min(at.x, screen.width - outer.width));
    // Taking the minimum first matters for a dialog larger than the screen: 700 high on 600 gives
    // at most -100, which the maximum lifts to 0, so the bottom is cut off and not the caption.
    at.y = std::max(0, std::min(at.y, screen.height - outer.height));
    return {at.x, at.y, outer.width, outer.height};
}

} // namespace

namespace kivo::api {

INT_PTR run_dialog(HWND owner, wm::look::DialogDesign design, DLGPROC procedure, LPARAM init_value,
                   const std::function<std::optional<INT_PTR>()>& external_answer) {
    register_dialog_class();
    // A modal window takes the mouse and the keys from any menu in use.
    cancel_menu_tracking();
    auto state = std::make_shared<DialogState>();
    state->design = std::move(design);
    state->procedure = procedure;
    const auto& s = state->design;
    RECT outer{0, 0, s.client.width, s.client.height};
    // Grows the client size to the outer size. Left and top turn negative, hence the subtractions
    // below: 200x100 with 3-pixel borders and a 19-pixel caption becomes (-3, -22, 203, 103), that
    // is 206x125.
    AdjustWindowRectEx(&outer, s.style, FALSE, s.ex_style);
    const Rect frame = place_dialog(owner, s, {outer.right - outer.left, outer.bottom - outer.top});

    being_made = state;
    // Created without WS_VISIBLE so that WM_INITDIALOG can fill the dialog in before it is seen.
    HWND dialog =
        CreateWindowExA(s.ex_style, dialog_class, s.caption.c_str(), s.style & ~WS_VISIBLE, frame.x,
                        frame.y, frame.width, frame.height, owner, nullptr, nullptr, nullptr);
    being_made.reset();
    if (!dialog) return -1;
    state_of(dialog);

    if (SendMessageA(dialog, WM_INITDIALOG, 0, init_value)) {
        // The default focus: the default button, else the first button that is a tab stop.
        for (std::size_t i = 0; i < s.controls.size() && !state->focus; ++i)
            if (s.controls[i].kind == ControlKind::push_button && s.controls[i].default_button)
                state->focus = i;
        for (std::size_t i = 0; i < s.controls.size() && !state->focus; ++i)
            if (s.controls[i].kind == ControlKind::push_button && s.controls[i].tab_stop)
                state->focus = i;
    }
    // Only an owner that was enabled is disabled here and enabled again at the end. One already
    // disabled by another modal window stays so.
    const bool disable_owner = owner && IsWindowEnabled(owner);
    if (disable_owner) EnableWindow(owner, FALSE);
    // The procedure may have called EndDialog or destroyed the window during WM_INITDIALOG; then
    // the dialog is never shown and the loop is skipped.
    if (!state->ended && IsWindow(dialog)) {
        // Over a minimised owner the dialog waits out of sight, and shows when it is restored.
        if (owner && is_minimized(owner)) {
            // restore_window takes this list and shows the windows on it.
            wm::look::add_hidden_owned(value_of(owner), value_of(dialog));
        } else {
            ShowWindow(dialog, SW_SHOW);
            UpdateWindow(dialog);
        }
        run_modal_loop(
            [&] {
                // Asked on each pass of the loop, which waits about 20 ms at a time when idle, so
                // an answer needs no message to be noticed. Once EndDialog has set a result, it is
                // not asked again.
                if (!state->ended && external_answer)
                    if (auto answer = external_answer()) {
                        state->result = *answer;
                        state->ended = true;
                    }
                // A window destroyed without EndDialog also ends the loop, and the result is then
                // still 0.
                return state->ended || !IsWindow(dialog);
            },
            [&](const MSG& m) {
                // A disabled window (the owner) takes no input while the dialog is up.
                if (is_input(m.message) && m.hwnd && !IsWindowEnabled(m.hwnd)) return true;
                return api::dialog::handle_key(dialog, *state, m);
            });
    }
    // The owner is enabled before the dialog goes, and the activation goes back along the
    // modal chain: to the owner, or to the modal window that still keeps it disabled.
    if (disable_owner) EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) ShowWindow(dialog, SW_HIDE);
    if (owner && IsWindow(owner)) wm::activate(value_of(owner), WA_ACTIVE);
    // Checked again because hiding and activating can run window code that destroys the dialog.
    // Destroying it brings WM_NCDESTROY, which clears the map entry.
    if (IsWindow(dialog)) DestroyWindow(dialog);
    return state->result;
}

// Only records the answer; run_dialog hides and destroys the window once its loop sees `ended`.
bool end_dialog(HWND dialog, INT_PTR result) {
    std::shared_ptr<DialogState> state;
    {
        std::lock_guard lock(dialogs().mutex);
        auto it = dialogs().windows.find(value_of(dialog));
        if (it == dialogs().windows.end()) return false;
        state = it->second;
    }
    // Stored before `ended`, so a loop on another thread that sees the flag also reads this
    // result.
    state->result = result;
    state->ended = true;
    return true;
}

std::optional<wm::look::DialogDesign> dialog_design_of(HWND dialog) {
    std::lock_guard lock(dialogs().mutex);
    auto it = dialogs().windows.find(value_of(dialog));
    if (it == dialogs().windows.end()) return std::nullopt;
    // Copied while the lock is held, so the caller's design outlives the dialog.
    return it->second->design;
}

} // namespace kivo::api
