// The About box's template and procedure. The template is registered with the program's
// resources before the program starts; it lives in this file, beside the procedure that
// OnCommand uses, so that linking the procedure always brings the template with it.
#include "about_dialog.h"

namespace kivo::sample {
namespace {

// "ＭＳ Ｐゴシック", "バージョン　0.01" (with an ideographic space) and "サポート：" in
// code page 932.
constexpr char kFontFace[] = "\x82\x6c\x82\x72 \x82\x6f\x83\x53\x83\x56\x83\x62\x83\x4e";
constexpr char kVersionText[] = "\x83\x6f\x81\x5b\x83\x57\x83\x87\x83\x93\x81\x40"
                                "0.01";
constexpr char kSupportText[] = "\x83\x54\x83\x7c\x81\x5b\x83\x67\x81\x46\r\n"
                                "Kivo Project\r\n"
                                "https://kivo.example/";

// WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT.
constexpr DWORD kDialogStyle = 0x80C800C0;
// WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON.
constexpr DWORD kOkButtonStyle = 0x50010001;
// WS_CHILD | WS_VISIBLE | WS_GROUP, left-aligned text.
constexpr DWORD kStaticStyle = 0x50020000;
// The id of the static texts, which nothing addresses.
constexpr int kNoId = -1;

DialogResource AboutTemplate() {
    DialogResource dialog;
    dialog.style = kDialogStyle;
    dialog.x = 0;
    dialog.y = 0;
    dialog.cx = 187;
    dialog.cy = 65;
    dialog.caption = "KIVO SCRIPT";
    dialog.font_face = kFontFace;
    dialog.font_point_size = 9;
    dialog.controls = {
        {"BUTTON", "OK", IDOK, kOkButtonStyle, 0, 130, 7, 50, 14},
        {"STATIC", kVersionText, kNoId, kStaticStyle, 0, 7, 7, 111, 9},
        {"STATIC", kSupportText, kNoId, kStaticStyle, 0, 7, 21, 112, 28},
    };
    return dialog;
}

const ResourceScript resources([] {
    RegisterDialogResource(MAKEINTRESOURCEA(kAboutDialogId), AboutTemplate());
});

} // namespace

INT_PTR CALLBACK AboutDialogProc(HWND dialog, UINT message, WPARAM first, LPARAM) {
    if (message == WM_CLOSE) EndDialog(dialog, 0);
    if (message == WM_COMMAND && (LOWORD(first) == IDOK || LOWORD(first) == IDCANCEL))
        EndDialog(dialog, 0);
    return 0;
}

} // namespace kivo::sample
