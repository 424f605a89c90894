// Dialog boxes made from the dialog templates of the program's resource table
// (platform/resources.h), run modally.
//
// What we implement: DialogBoxParamA (and DialogBoxA) with the template's style, caption,
// font and controls, dialog units from the base units of the template's font, DS_CENTER,
// WM_INITDIALOG with the initialisation value, a modal loop that keeps serving the
// thread's other windows while the owner is disabled, and EndDialog; push buttons
// (BS_PUSHBUTTON, BS_DEFPUSHBUTTON) that send WM_COMMAND when clicked or pressed with
// Space, Enter for the default (or focused) button, Esc for IDCANCEL, Tab between buttons,
// mnemonics; static texts (SS_LEFT, SS_CENTER, SS_RIGHT) on their lines. An unhandled
// WM_CLOSE becomes WM_COMMAND IDCANCEL. MapDialogRect.
//
// What we leave out: modeless dialogs (CreateDialog*), other control classes (a template's
// edit boxes, list boxes and the like are left out of the dialog), DWL_MSGRESULT, dialog
// messages (DM_*), keyboard focus among statics.
//
// How we differ: controls are parts of the dialog window, not windows of their own, so
// there is no GetDlgItem, and the WM_COMMAND a button sends carries BN_CLICKED in the high
// word of wParam and 0 as lParam.
#pragma once

#include "platform/user.h"

using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam);

constexpr DWORD BS_PUSHBUTTON = 0x00000000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x00000001;
constexpr DWORD SS_LEFT = 0x00000000;
constexpr DWORD SS_CENTER = 0x00000001;
constexpr DWORD SS_RIGHT = 0x00000002;
constexpr DWORD SS_NOPREFIX = 0x00000080;
constexpr WORD BN_CLICKED = 0;

// Runs the dialog `template_name` of the program's resource table modally, owned by
// `owner` (or by none), and returns what EndDialog was given. -1 when the template is not
// registered (ERROR_RESOURCE_NAME_NOT_FOUND) or the window cannot be made; 0 for an owner
// that is not a window (ERROR_INVALID_WINDOW_HANDLE). `instance` is not used: the
// program has one resource table.
INT_PTR DialogBoxParamA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure,
                        LPARAM init_value);
inline INT_PTR DialogBoxA(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure) {
    return DialogBoxParamA(instance, template_name, owner, procedure, 0);
}

// Ends the modal dialog: DialogBoxParamA returns `result` once the dialog procedure's
// current message has been handled. FALSE for a window that is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// Dialog units to pixels, with the base units of the dialog's font.
BOOL MapDialogRect(HWND dialog, LPRECT rect);
