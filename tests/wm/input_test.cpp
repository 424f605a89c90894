// Input from the user through the test panel: mouse messages in client and non-client
// coordinates, the close box, the key state, another program in front.
#include <gtest/gtest.h>

#include "testing/wm_panel.h"
#include "wm_test_support.h"

namespace {

using wm_test::Journal;

// Each test starts with a visible window that has a caption, a frame and an empty menu bar, and
// with a journal holding nothing from the setup. Tests act through the panel and then read the
// journal, mostly through received().
class Input : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(wm_test::register_class("Recorder"), 0);
        // The rectangle gives edges, not a size: 744 - 100 = 644 wide and 603 - 100 = 503 high.
        window = wm_test::make_window("Recorder", WS_OVERLAPPEDWINDOW, {100, 100, 744, 603});
        SetMenu(window, CreateMenu());
        ShowWindow(window, SW_SHOW);
        // The messages from creating and showing the window must be handled before the journal is
        // cleared, or they would be counted as results of the test's own input.
        wm_test::pump();
        Journal::instance().clear();
    }
    // Pumps first, so that pending input reaches the window before the journal is read. It does
    // not clear the journal: a later call returns the earlier matches too, and the tests count on
    // that running total.
    std::vector<wm_test::Received> received(UINT message) {
        wm_test::pump();
        std::vector<wm_test::Received> out;
        for (const auto& r : Journal::instance().entries())
            if (r.window == window && r.message == message) out.push_back(r);
        return out;
    }
    HWND window = nullptr;
};

TEST_F(Input, ClientMouseMessagesCarryClientCoordinatesThatMatchTheFrameworkArithmetic) {
    // The panel takes screen coordinates, so the client point (17, 23) is converted before the
    // click and must come back unchanged in the message.
    POINT at = kivo::panel::client_point(window, 17, 23);
    kivo::panel::click(at.x, at.y);
    auto downs = received(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // The low word of lparam holds x and the high word y.
    EXPECT_EQ(LOWORD(downs[0].lparam), 17);
    EXPECT_EQ(HIWORD(downs[0].lparam), 23);
    EXPECT_EQ(received(WM_LBUTTONUP).size(), 1u);
    // The framework's mouse position: cursor − window − border − frame − caption − menu.
    POINT cursor;
    GetCursorPos(&cursor);
    RECT frame;
    GetWindowRect(window, &frame);
    // Taking the system metrics off the cursor position must give the same 17 and 23 as the
    // message did. This fails if the window is laid out with a border, caption or menu height
    // other than the one GetSystemMetrics reports.
    EXPECT_EQ(cursor.x - frame.left - GetSystemMetrics(SM_CXBORDER) - GetSystemMetrics(SM_CXFRAME),
              17);
    EXPECT_EQ(cursor.y - frame.top - GetSystemMetrics(SM_CYBORDER) - GetSystemMetrics(SM_CYFRAME) -
                  GetSystemMetrics(SM_CYCAPTION) - GetSystemMetrics(SM_CYMENU),
              23);
}

TEST_F(Input, NonClientMouseMessagesCarryTheHitAndScreenCoordinates) {
    RECT frame;
    GetWindowRect(window, &frame);
    // Five pixels below the top edge counts as the caption, so the move must arrive as a
    // non-client message and not as WM_MOUSEMOVE.
    kivo::panel::move_mouse(frame.left + 200, frame.top + 5);
    auto moves = received(WM_NCMOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(static_cast<LRESULT>(moves[0].wparam), HTCAPTION);
    EXPECT_EQ(LOWORD(moves[0].lparam), frame.left + 200);
    EXPECT_TRUE(received(WM_MOUSEMOVE).empty());
    auto cursor_asks = received(WM_SETCURSOR);
    ASSERT_FALSE(cursor_asks.empty());
    // WM_SETCURSOR carries the hit code in the low word of lparam, where the mouse messages carry
    // x.
    EXPECT_EQ(LOWORD(cursor_asks.back().lparam), HTCAPTION);
}

TEST_F(Input, TheCloseBoxClosesThroughSysCommand) {
    ASSERT_TRUE(kivo::panel::click_close_box(window));
    wm_test::pump();
    EXPECT_FALSE(IsWindow(window));
    std::vector<UINT> path;
    // Reads the journal directly, since the order across four message types matters and received()
    // picks out only one. Entries can still be matched by handle although the window is gone.
    for (const auto& r : Journal::instance().entries())
        if (r.window == window && (r.message == WM_NCLBUTTONDOWN || r.message == WM_SYSCOMMAND ||
                                   r.message == WM_CLOSE || r.message == WM_DESTROY))
            path.push_back(r.message);
    EXPECT_EQ(path, (std::vector<UINT>{WM_NCLBUTTONDOWN, WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
}

TEST_F(Input, CaptureGetsClientMessagesOutsideTheWindow) {
    SetCapture(window);
    kivo::panel::move_mouse(5, 5);
    auto moves = received(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // The pointer is left of the client area, so x is negative and has to be read as signed. With
    // an origin at 104 it would be 5 - 104 = -99, which LOWORD alone returns as 65437.
    EXPECT_EQ(static_cast<SHORT>(LOWORD(moves[0].lparam)), 5 - origin.x);
    ReleaseCapture();
    kivo::panel::move_mouse(5, 6);
    // The total is still 1 because the first move stays in the journal and the second added
    // nothing.
    EXPECT_EQ(received(WM_MOUSEMOVE).size(), 1u) << "the desktop gets it now";
}

TEST_F(Input, AsyncKeyStateFollowsThePanelAndKeysGoToTheFocus) {
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 0x8000, 0);
    kivo::panel::key_down(VK_F1);
    // Bit 0x8000 tells that the key is down now. Bit 1 tells of a press since the last query, and
    // this query uses it up, which is why it is clear further down.
    EXPECT_NE(GetAsyncKeyState(VK_F1) & 0x8000, 0);
    kivo::panel::key_up(VK_F1);
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 0x8000, 0);
    EXPECT_EQ(GetAsyncKeyState(VK_F1) & 1, 0) << "the press was reported once";
    auto downs = received(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].wparam, static_cast<WPARAM>(VK_F1));
    kivo::panel::mouse_down();
    EXPECT_NE(GetAsyncKeyState(VK_LBUTTON) & 0x8000, 0);
    kivo::panel::mouse_up();
    // Virtual key codes end at 255.
    EXPECT_EQ(GetAsyncKeyState(300), 0) << "out of range";
}

TEST_F(Input, AnotherApplicationInFrontDeactivatesUs) {
    EXPECT_EQ(GetForegroundWindow(), window);
    kivo::panel::activate_other_application();
    HWND other = GetForegroundWindow();
    EXPECT_NE(other, window);
    EXPECT_NE(other, nullptr);
    // The active window belongs to the calling thread, so it is null while the foreground window
    // belongs to another program.
    EXPECT_EQ(GetActiveWindow(), nullptr);
    auto activations = received(WM_ACTIVATE);
    ASSERT_EQ(activations.size(), 1u);
    EXPECT_EQ(LOWORD(activations[0].wparam), WA_INACTIVE);
    auto app = received(WM_ACTIVATEAPP);
    ASSERT_EQ(app.size(), 1u);
    EXPECT_EQ(app[0].wparam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(received(WM_KILLFOCUS).size(), 1u);
    // Clicking our window brings it back.
    POINT at = kivo::panel::client_point(window, 10, 10);
    kivo::panel::click(at.x, at.y);
    wm_test::pump();
    EXPECT_EQ(GetForegroundWindow(), window);
    auto back = received(WM_ACTIVATE);
    // The first entry is the deactivation from above, still in the journal; the second is the one
    // caused by the click.
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(LOWORD(back[1].wparam), WA_CLICKACTIVE);
}

} // namespace
