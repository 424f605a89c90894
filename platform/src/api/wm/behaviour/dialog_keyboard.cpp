// The keyboard of a modal dialog: Enter presses the focused or the default button, Esc
// sends IDCANCEL, Tab and the arrows move the focus along the push buttons, Space presses
// the focused button (on its release), and a button's mnemonic presses it.
#include "api/wm/behaviour/dialog_state.h"

#include <algorithm>
#include <vector>

#include "api/wm/window_api.h"
#include "core/wm/look/label.h"

namespace kivo::api::dialog {
namespace {

using wm::look::ControlKind;

// Tab and the arrow keys move the focus along the push buttons.
void move_focus(HWND dialog, DialogState& state, int step) {
    // Holds indexes into the design's controls, so the steps below count buttons and skip controls
    // of other kinds.
    std::vector<std::size_t> buttons;
    for (std::size_t i = 0; i < state.design.controls.size(); ++i)
        if (state.design.controls[i].kind == ControlKind::push_button) buttons.push_back(i);
    if (buttons.empty()) return;
    auto at = state.focus ? std::find(buttons.begin(), buttons.end(), *state.focus) : buttons.end();
    // Without a focused button the start is chosen so that one step lands on an end. With 3
    // buttons, +1 goes from -1 to 0, and -1 goes from 0 to -1, which the double modulo wraps to 2.
    std::ptrdiff_t index = at == buttons.end() ? (step > 0 ? -1 : 0) : at - buttons.begin();
    const auto count = static_cast<std::ptrdiff_t>(buttons.size());
    index = ((index + step) % count + count) % count;
    state.focus = buttons[static_cast<std::size_t>(index)];
    paint_client(dialog, state, wm::look::Which::buttons);
}

// A focused push button comes before the default one, so after Tab, Enter presses the button the
// user moved to.
std::optional<std::size_t> enter_button(const DialogState& state) {
    if (state.focus && state.design.controls[*state.focus].kind == ControlKind::push_button)
        return state.focus;
    for (std::size_t i = 0; i < state.design.controls.size(); ++i)
        if (state.design.controls[i].kind == ControlKind::push_button &&
            state.design.controls[i].default_button)
            return i;
    return std::nullopt;
}

} // namespace

// Returns true when the dialog has used up the message. A press by Space spans two calls: the key
// going down marks the button as pressed, and its release clicks it.
bool handle_key(HWND dialog, DialogState& state, const MSG& m) {
    if (m.hwnd != dialog) return false;
    const int key = static_cast<int>(m.wParam);
    if (m.message == WM_KEYUP && key == VK_SPACE && state.pressed && state.pressed_by_space) {
        const std::size_t button = *state.pressed;
        // The pressed state is cleared and painted before the click, so the button already looks
        // released while its command runs.
        state.pressed.reset();
        state.pressed_inside = false;
        paint_client(dialog, state, wm::look::Which::buttons);
        click(dialog, state, button);
        return true;
    }
    // Characters and other key releases are swallowed, since the key-down has already done the
    // work.
    if (m.message == WM_CHAR || m.message == WM_KEYUP) return true;
    if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
    switch (key) {
    case VK_RETURN:
        if (auto button = enter_button(state))
            click(dialog, state, *button);
        else
            SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        return true;
    case VK_ESCAPE:
        SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return true;
    case VK_TAB:
        move_focus(dialog, state, (GetKeyState(VK_SHIFT) & 0x8000) ? -1 : +1);
        return true;
    case VK_LEFT:
    case VK_UP:
        move_focus(dialog, state, -1);
        return true;
    case VK_RIGHT:
    case VK_DOWN:
        move_focus(dialog, state, +1);
        return true;
    case VK_SPACE:
        // Space only marks the button here; the click waits for WM_KEYUP.
        if (state.focus && state.design.controls[*state.focus].kind == ControlKind::push_button) {
            state.pressed = state.focus;
            state.pressed_inside = true;
            state.pressed_by_space = true;
            paint_client(dialog, state, wm::look::Which::buttons);
        }
        return true;
    default:
        break;
    }
    const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
    // Unused plain keys are swallowed, but system keys are not, so Alt+F4 is left for others to
    // handle.
    if (!letter) return m.message == WM_KEYDOWN;
    for (std::size_t i = 0; i < state.design.controls.size(); ++i) {
        const auto& control = state.design.controls[i];
        if (control.kind != ControlKind::push_button) continue;
        // The key code of a letter or digit equals its upper-case character, so it is compared
        // with the mnemonic directly. Alt is not required, and the first matching button wins.
        if (wm::look::parse_label(control.text).mnemonic != static_cast<char>(key)) continue;
        state.focus = i;
        paint_client(dialog, state, wm::look::Which::buttons);
        click(dialog, state, i);
        return true;
    }
    return m.message == WM_KEYDOWN;
}

} // namespace kivo::api::dialog
