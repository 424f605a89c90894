// Modal dialogs in the window system: the dialog window class, whose procedure calls the
// dialog procedure first and then does what the platform's default dialog handling does
// (painting the face and the controls, pressing buttons, WM_CLOSE as IDCANCEL), and the
// modal run shared by DialogBoxParamA and message boxes.
#pragma once

#include <functional>
#include <optional>

#include "core/wm/look/dialog_design.h"
#include "platform/dialogs.h"

namespace kivo::api {

// Makes the dialog window for `design`, owned by `owner` (or none), sends WM_INITDIALOG with
// `init_value`, disables the owner, shows the dialog and runs its modal loop until
// EndDialog, or until `external_answer` gives an answer (a test answering a message box).
// Returns the result; -1 when the window cannot be made.
INT_PTR run_dialog(HWND owner, wm::look::DialogDesign design, DLGPROC procedure, LPARAM init_value,
                   const std::function<std::optional<INT_PTR>()>& external_answer = {});

// EndDialog's work; false when `dialog` is no dialog of ours.
bool end_dialog(HWND dialog, INT_PTR result);

// The dialog's design (its controls, font, the answer Esc gives), or nullopt.
std::optional<wm::look::DialogDesign> dialog_design_of(HWND dialog);

// Shows a message box as a dialog window and returns the button chosen, or the answer
// `answered` gives first.
int present_message_box(HWND owner, const std::string& text, const std::string& caption, UINT type,
                        const std::function<std::optional<int>()>& answered);

} // namespace kivo::api
