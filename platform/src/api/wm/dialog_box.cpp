// Dialog boxes: DialogBoxParamA, EndDialog, MapDialogRect.
#include "api/wm/behaviour/dialog_window.h"
#include "api/wm/window_api.h"
#include "core/wm/resource_table.h"

using namespace kivo;

// The two failures return different values: 0 for an owner that is not a window, -1 for a template
// that cannot be found. The owner is tested first, and a null owner is accepted.
INT_PTR DialogBoxParamA(HINSTANCE, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_value) {
    kernel::checkpoint();
    if (owner && !IsWindow(owner)) {
        api::fail(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto name = wm::parse_resource_name(template_name);
    // A name that cannot be parsed ends in the same error as one that matches no resource.
    const DialogResource* resource = name ? wm::find_dialog_resource(*name) : nullptr;
    if (!resource) {
        api::fail(ERROR_RESOURCE_NAME_NOT_FOUND);
        return -1;
    }
    return api::run_dialog(owner, wm::look::dialog_from_template(*resource), procedure, init_value);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
    kernel::checkpoint();
    if (!api::end_dialog(dialog, result)) {
        api::fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    kernel::checkpoint();
    auto design = api::dialog_design_of(dialog);
    if (!design || !rect) {
        api::fail(design ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const auto units = wm::look::base_units_of(design->font.get());
    // RECT holds edges while the conversion takes an origin and a size: left 10 and right 50 go in
    // as x 10, width 40, and to_RECT turns the result back into edges.
    const Rect mapped = wm::look::dialog_units_to_pixels(
        units, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    *rect = to_RECT(mapped);
    return TRUE;
}
