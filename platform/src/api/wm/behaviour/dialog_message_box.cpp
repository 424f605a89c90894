// Message boxes shown as dialog windows: the caption, the text, the buttons of the type's
// set; Enter answers with the default button, Esc and the close box with Cancel (or OK
// for a box that has only OK).
#include "api/wm/behaviour/dialog_window.h"
#include "api/wm/window_api.h"

using namespace kivo;

namespace {

INT_PTR message_box_procedure(HWND box, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_INITDIALOG) return TRUE; // the default button takes the focus
    if (message != WM_COMMAND) return FALSE;
    auto design = api::dialog_design_of(box);
    if (!design) return FALSE;
    const int id = LOWORD(static_cast<DWORD_PTR>(wparam));
    for (const auto& control : design->controls)
        if (control.kind == wm::look::ControlKind::push_button && control.id == id) {
            EndDialog(box, id);
            return TRUE;
        }
    if (id == IDCANCEL && design->cancel_answer) EndDialog(box, *design->cancel_answer);
    return TRUE;
}

} // namespace

namespace kivo::api {

int present_message_box(HWND owner, const std::string& text, const std::string& caption, UINT type,
                        const std::function<std::optional<int>()>& answered) {
    auto result = run_dialog(owner, wm::look::message_box_design(text, caption, type),
                             message_box_procedure, 0, [&]() -> std::optional<INT_PTR> {
                                 if (auto answer = answered()) return *answer;
                                 return std::nullopt;
                             });
    return static_cast<int>(result);
}

} // namespace kivo::api
