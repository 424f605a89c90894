// The non-client layout: client rectangles for the framework's frame arithmetic, hit tests,
// position changes and menu bars.
#include <gtest/gtest.h>

#include "wm_test_support.h"

namespace {

using wm_test::Journal;

class Geometry : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(wm_test::register_class("Recorder"), 0); }
};

// The outer size a program computes for a client area, as the framework does.
SIZE framework_outer_size(int width, int height, bool menu) {
    // Without a menu, 640 by 480 comes out as 644 by 503, the outer size the menu test below uses
    // directly.
    int extra_height = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CXDLGFRAME) +
                       GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
    if (menu) extra_height += GetSystemMetrics(SM_CYMENU);
    return {width + GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME),
            height + extra_height};
}

struct StyleCase {
    const char* name;
    DWORD style;
    // When false, the client area is not compared with 640 by 480; the AdjustWindowRect round trip
    // is still checked.
    bool framework_exact; // the framework's arithmetic holds for captioned sizing frames
};

// The Geometry base brings its SetUp, so the window class is registered before a styled window is
// made.
class ClientArea : public Geometry, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(ClientArea, MatchesTheFrameworkArithmeticAndAdjustWindowRect) {
    const StyleCase c = GetParam();
    for (bool menu : {false, true}) {
        SCOPED_TRACE(menu ? "with menu" : "without menu");
        SIZE outer = framework_outer_size(640, 480, menu);
        // The menu is empty, yet the arithmetic expects it to take a full SM_CYMENU row.
        HWND window = CreateWindowExA(0, "Recorder", "", c.style, 50, 40, outer.cx, outer.cy,
                                      nullptr, menu ? CreateMenu() : nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        RECT client;
        ASSERT_TRUE(GetClientRect(window, &client));
        if (c.framework_exact) {
            EXPECT_EQ(client.right, 640);
            EXPECT_EQ(client.bottom, 480);
        }
        // The reverse of what window creation did: growing the real client rectangle must give
        // back the outer size. Only width and height are compared, as the corner moves to negative
        // coordinates for a framed style.
        RECT adjusted = client;
        AdjustWindowRect(&adjusted, c.style, menu);
        EXPECT_EQ(adjusted.right - adjusted.left, outer.cx);
        EXPECT_EQ(adjusted.bottom - adjusted.top, outer.cy);
        // The mouse arithmetic: cursor − window left − border − frame is client x.
        RECT frame;
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        if (c.framework_exact) {
            EXPECT_EQ(origin.x - frame.left,
                      GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME));
            // Down to the client area come the border, the sizing frame, the caption and, if
            // present, the menu bar; the left side has just border and frame.
            EXPECT_EQ(origin.y - frame.top, GetSystemMetrics(SM_CYBORDER) +
                                                GetSystemMetrics(SM_CYFRAME) +
                                                GetSystemMetrics(SM_CYCAPTION) +
                                                (menu ? GetSystemMetrics(SM_CYMENU) : 0));
        }
        DestroyWindow(window);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ClientArea,
    ::testing::Values(StyleCase{"overlapped_window", WS_OVERLAPPEDWINDOW, true},
                      StyleCase{"caption_sizing", WS_CAPTION | WS_THICKFRAME, true},
                      StyleCase{"caption_sizing_popup",
                                WS_POPUP | WS_CAPTION | WS_THICKFRAME | WS_SYSMENU, true},
                      StyleCase{"dialog_frame", WS_POPUP | WS_CAPTION | WS_SYSMENU, false},
                      StyleCase{"border_only", WS_POPUP | WS_BORDER, false},
                      StyleCase{"bare_popup", WS_POPUP, false}),
    [](const auto& style_case) { return std::string(style_case.param.name); });

TEST_F(Geometry, HitTestsFollowTheLayout) {
    HWND window = wm_test::make_window("Recorder", WS_OVERLAPPEDWINDOW, {100, 100, 500, 400});
    SetMenu(window, CreateMenu());
    RECT frame;
    GetWindowRect(window, &frame);
    // Border plus sizing frame is the distance from the outer edge to the caption and the menu
    // bar, the base for the points below.
    const int frame_width = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME);
    const int caption_middle = frame.top + frame_width + GetSystemMetrics(SM_CYCAPTION) / 2;
    const int menu_middle =
        frame.top + frame_width + GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) / 2;
    // Points are screen coordinates. The title buttons are found from the right, each SM_CXSIZE
    // wide: close, then maximize, then minimize, 2 pixels inside each. Right and bottom edges are
    // excluded: with the right edge at 500, x 499 still hits the border and 500 is outside.
    struct Case {
        int x, y;
        LRESULT hit;
    } cases[] = {
        {250, 300, HTCLIENT},
        {250, caption_middle, HTCAPTION},
        {frame.right - frame_width - 2, caption_middle, HTCLOSE},
        {frame.right - frame_width - GetSystemMetrics(SM_CXSIZE) - 2, caption_middle, HTMAXBUTTON},
        {frame.right - frame_width - 2 * GetSystemMetrics(SM_CXSIZE) - 2, caption_middle,
         HTMINBUTTON},
        {frame.left + frame_width + 2, caption_middle, HTSYSMENU},
        {250, menu_middle, HTMENU},
        {frame.left, 250, HTLEFT},
        {frame.right - 1, 250, HTRIGHT},
        {250, frame.top, HTTOP},
        {250, frame.bottom - 1, HTBOTTOM},
        {frame.left, frame.top, HTTOPLEFT},
        {frame.right - 1, frame.bottom - 1, HTBOTTOMRIGHT},
        {frame.right, 250, HTNOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit);
    }
}

TEST_F(Geometry, SetWindowPosSendsChangingChangedMoveAndSizeOfTheClientArea) {
    HWND window = wm_test::make_window("Recorder");
    ShowWindow(window, SW_SHOW);
    // Messages from creating and showing the window are dropped, so the list below holds those of
    // this one SetWindowPos call.
    Journal::instance().clear();
    ASSERT_TRUE(SetWindowPos(window, nullptr, 200, 150, 300, 250, SWP_NOZORDER | SWP_SHOWWINDOW));
    // The comparison is exact: each message once and in this order.
    EXPECT_EQ(Journal::instance().messages(
                  window, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}),
              (std::vector<UINT>{WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}));
    RECT frame, client;
    GetWindowRect(window, &frame);
    GetClientRect(window, &client);
    EXPECT_EQ(frame.left, 200);
    // 150 + 250: the arguments are position and size, not edges.
    EXPECT_EQ(frame.bottom, 400);
    for (const auto& r : Journal::instance().entries()) {
        if (r.message == WM_SIZE) {
            // WM_SIZE carries the client size, not the 300 by 250 of the outer window; WM_MOVE
            // below carries the client corner on screen, not 200, 150.
            EXPECT_EQ(LOWORD(r.lparam), client.right);
            EXPECT_EQ(HIWORD(r.lparam), client.bottom);
        }
        if (r.message == WM_MOVE) {
            POINT origin{0, 0};
            ClientToScreen(window, &origin);
            EXPECT_EQ(LOWORD(r.lparam), origin.x);
            EXPECT_EQ(HIWORD(r.lparam), origin.y);
        }
    }
    // Moving only: no WM_SIZE.
    Journal::instance().clear();
    // SWP_NOSIZE makes the two zeros for width and height ignored, so the window stays 300 wide.
    SetWindowPos(window, nullptr, 10, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_EQ(Journal::instance().messages(window, {WM_SIZE, WM_MOVE}), std::vector<UINT>{WM_MOVE});
    GetWindowRect(window, &frame);
    EXPECT_EQ(frame.right - frame.left, 300);
}

TEST_F(Geometry, MenuAndStyleChangesKeepTheOuterRectangle) {
    HWND window = wm_test::make_window("Recorder", WS_OVERLAPPEDWINDOW, {0, 0, 644, 503});
    RECT before, client;
    GetWindowRect(window, &before);
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 480);
    ShowWindow(window, SW_SHOWNA);
    // Showing the window may send its own size and move messages, so the journal is emptied
    // between showing and setting the menu.
    Journal::instance().clear();
    HMENU menu = CreateMenu();
    ASSERT_TRUE(SetMenu(window, menu));
    EXPECT_EQ(GetMenu(window), menu);
    // The client area shrank and moved down: the window is told both.
    std::vector<LPARAM> sizes, moves;
    for (const auto& r : Journal::instance().entries()) {
        if (r.message == WM_SIZE) sizes.push_back(r.lparam);
        if (r.message == WM_MOVE) moves.push_back(r.lparam);
    }
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The expected list has exactly one entry, so a repeated WM_SIZE would fail. The width stays
    // 640 and only the height loses the menu bar.
    EXPECT_EQ(sizes, std::vector<LPARAM>{
                         MAKELPARAM(640, static_cast<WORD>(480 - GetSystemMetrics(SM_CYMENU)))});
    EXPECT_EQ(moves, std::vector<LPARAM>{
                         MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y))});
    RECT after;
    GetWindowRect(window, &after);
    EXPECT_EQ(after.bottom, before.bottom);
    GetClientRect(window, &client);
    EXPECT_EQ(client.bottom, 480 - GetSystemMetrics(SM_CYMENU));
    // The menu goes first, so no menu bar is left to take height from the bare pop-up.
    SetMenu(window, nullptr);
    // Replaces the whole style word, so caption and frame go together. No SetWindowPos follows:
    // the new client area has to be in place as soon as the call returns.
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    GetClientRect(window, &client);
    EXPECT_EQ(client.right, 644) << "a bare pop-up is all client area";
    EXPECT_EQ(client.bottom, 503);
}

TEST_F(Geometry, ZOrderFollowsInsertAfter) {
    HWND first = wm_test::make_window("Recorder", WS_POPUP, {0, 0, 100, 100});
    HWND second = wm_test::make_window("Recorder", WS_POPUP, {50, 50, 150, 150});
    ShowWindow(first, SW_SHOWNA);
    ShowWindow(second, SW_SHOWNA);
    // 75 lies in both rectangles, which overlap from 50 to 99, so the window found there is the
    // upper one.
    const POINT overlap{75, 75};
    EXPECT_EQ(WindowFromPoint(overlap), second) << "the newer window is on top";
    // The second argument is the window to go behind, so second ends up directly below first.
    SetWindowPos(second, first, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(overlap), first);
    SetWindowPos(second, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(overlap), second);
    SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(overlap), first);
    SetWindowPos(second, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // HWND_TOP lifts first only to the top of the windows that are not topmost.
    SetWindowPos(first, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(overlap), second) << "a topmost window stays above the others";
    SetWindowPos(second, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Leaving the topmost group also has to clear the extended style bit.
    EXPECT_EQ(GetWindowLongA(second, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    // Outside both windows the desktop window is found, not null.
    EXPECT_EQ(WindowFromPoint(POINT{500, 500}), GetDesktopWindow());
}

TEST_F(Geometry, DesktopAndScreenMetricsAgree) {
    RECT desktop;
    ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), &desktop));
    // The edges can stand for width and height because the desktop rectangle starts at 0, 0.
    EXPECT_EQ(desktop.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(desktop.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_TRUE(IsWindow(GetDesktopWindow()));
}

} // namespace
