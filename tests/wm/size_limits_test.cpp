// Windows asked to be huge: a program's CreateWindowExA or SetWindowPos, or a dialog
// template in dialog units, may give any size its types hold. The window is cut to the
// largest side a window has, so that its image (every pixel of the window) can be held,
// and it works as any other window does.
#include <gtest/gtest.h>

#include <climits>

#include "core/wm/windows.h"
#include "platform/dialogs.h"
#include "platform/resources.h"
#include "platform/windows.h"

namespace {

constexpr int most = kivo::wm::max_window_side;

ATOM register_plain_class() {
    WNDCLASSEXA wc{};
    wc.cbSize = 48;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "SizeLimits";
    return RegisterClassExA(&wc);
}

SIZE outer_size(HWND window) {
    RECT r{};
    EXPECT_TRUE(GetWindowRect(window, &r));
    return {r.right - r.left, r.bottom - r.top};
}

TEST(SizeLimits, HugeWindowsAreCutToTheLargestSide) {
    ASSERT_NE(register_plain_class(), 0);
    struct Case {
        const char* name;
        int width;
        int height;
        SIZE made;
    };
    const Case cases[] = {
        {"wide", 100000, 40, {most, 40}},
        {"tall", 40, 100000, {40, most}},
        {"largest of int", INT_MAX, INT_MAX, {most, most}},
        {"just at the limit", most, 1, {most, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND window =
            CreateWindowExA(0, "SizeLimits", "", WS_POPUP | WS_VISIBLE, 0, 0, c.width, c.height,
                            nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        const SIZE made = outer_size(window);
        EXPECT_EQ(made.cx, c.made.cx);
        EXPECT_EQ(made.cy, c.made.cy);
        // The window is whole: it paints, and its far corner can be drawn on and read back.
        UpdateWindow(window);
        HDC dc = GetWindowDC(window);
        EXPECT_NE(SetPixel(dc, made.cx - 1, made.cy - 1, RGB(1, 2, 3)), CLR_INVALID);
        EXPECT_EQ(GetPixel(dc, made.cx - 1, made.cy - 1), RGB(1, 2, 3));
        ReleaseDC(window, dc);

        // Moving it to a huge size cuts it the same way.
        EXPECT_TRUE(SetWindowPos(window, nullptr, 0, 0, INT_MAX, 30, SWP_NOZORDER));
        EXPECT_EQ(outer_size(window).cx, most);
        EXPECT_EQ(outer_size(window).cy, 30);
        EXPECT_TRUE(DestroyWindow(window));
    }
}

INT_PTR closing_procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) PostMessageA(dialog, WM_CLOSE, 0, 0);
    if (message == WM_COMMAND) EndDialog(dialog, 7);
    return 0;
}

INT_PTR opened_size_procedure(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        const SIZE size = outer_size(dialog);
        EXPECT_LE(size.cx, most);
        EXPECT_LE(size.cy, most);
    }
    return closing_procedure(dialog, message, 0, 0);
}

// Found by fuzzing dialog templates: a template of 32767 x 32767 dialog units asked for a
// window of about 12 GB of pixels.
TEST(SizeLimits, AHugeDialogTemplateOpensCutAndEnds) {
    DialogResource huge;
    huge.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
    huge.x = SHRT_MAX;
    huge.y = SHRT_MAX;
    huge.cx = SHRT_MAX;
    huge.cy = SHRT_MAX;
    huge.caption = "huge";
    huge.font_face = "MS UI Gothic";
    huge.font_point_size = 72;
    huge.controls.push_back({"BUTTON", "OK", IDOK, WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 0,
                             SHRT_MAX - 60, SHRT_MAX - 20, 50, 14});
    RegisterDialogResource(MAKEINTRESOURCEA(900), huge);
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(900), nullptr, opened_size_procedure, 0),
              7);
}

} // namespace
