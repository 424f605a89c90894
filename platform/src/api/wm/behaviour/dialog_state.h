// What the dialog window's procedure and its modal loop share: the state of a running
// dialog (its design, procedure, result, focus and pressed button), painting its controls
// and clicking a button. The keyboard handling lives in dialog_keyboard.cpp.
#pragma once

#include <atomic>
#include <cstddef>
#include <optional>

#include "core/wm/look/controls.h"
#include "core/wm/look/dialog_design.h"
#include "platform/dialogs.h"

namespace kivo::api::dialog {

struct DialogState {
    wm::look::DialogDesign design;
    DLGPROC procedure = nullptr;
    // EndDialog may come from another thread than the dialog's loop.
    std::atomic<bool> ended{false};
    std::atomic<INT_PTR> result{0};
    std::optional<std::size_t> focus;
    std::optional<std::size_t> pressed; // the button held down by the mouse or Space
    bool pressed_inside = false;
    bool pressed_by_space = false;
};

// Paints the face and the controls (or only the buttons) into the dialog's client area.
void paint_client(HWND window, const DialogState& state, wm::look::Which which);

// A button clicked: WM_COMMAND with its id and BN_CLICKED reaches the dialog.
void click(HWND window, const DialogState& state, std::size_t control);

// The dialog's own keys (Enter, Esc, Tab, the arrows, Space, mnemonics), as the platform's
// dialog keyboard handling treats them; true when the message was one of them.
bool handle_key(HWND window, DialogState& state, const MSG& m);

} // namespace kivo::api::dialog
