// The main window's geometry: client size, centring, the remembered size, the defaults the
// window is created with, and moving it.
#include <gtest/gtest.h>

#include "test_program.h"

namespace {

using fwtest::ClientRect;
using fwtest::DesktopRect;
using fwtest::ScriptedApp;
using fwtest::WindowRect;

const MenuItem kBarItems[] = {{"File", 1001, nullptr, 0, 0}};

int Width(const RECT& r) {
    return r.right - r.left;
}
int Height(const RECT& r) {
    return r.bottom - r.top;
}

// What SetClientSize promises: the client area asked for, from the metric sums alone, and
// the window centred on the desktop (16 pixels higher with a menu bar).
class ClientSizeTest : public testing::TestWithParam<bool> {};

// The rectangles are taken inside init because the window is gone once RunProgram returns: in
// thread mode the end of Main closes it. The checks then work on the copies.
TEST_P(ClientSizeTest, GivesTheExactClientAreaCentred) {
    const bool withMenu = GetParam();
    ScriptedApp app;
    RECT client{}, outer{};
    app.init = [&](ScriptedApp& self) {
        if (withMenu) self.SetMenuHandle(self.BuildMenu(kBarItems, 1, 0));
        self.SetClientSize(640, 480);
        client = ClientRect(CSystem::GetHwnd());
        outer = WindowRect(CSystem::GetHwnd());
    };
    fwtest::RunProgram();

    EXPECT_EQ(Width(client), 640);
    EXPECT_EQ(Height(client), 480);
    const int extraWidth = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME);
    const int extraHeight = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CXDLGFRAME) +
                            GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE) +
                            (withMenu ? GetSystemMetrics(SM_CYMENU) : 0);
    EXPECT_EQ(Width(outer), 640 + extraWidth);
    EXPECT_EQ(Height(outer), 480 + extraHeight);
    const RECT desktop = DesktopRect();
    // The centring counts the client size asked for, not the outer size. On a desktop of 1024 by
    // 768, left is (1024 - 640) / 2 = 192 and top is (768 - 480) / 2 = 144, or 128 with a menu
    // bar. The frame's extra width and height therefore fall to the right and below.
    EXPECT_EQ(outer.left, (desktop.right - 640) / 2);
    EXPECT_EQ(outer.top, (desktop.bottom - 480) / 2 - (withMenu ? 16 : 0));
}

INSTANTIATE_TEST_SUITE_P(MenuBar, ClientSizeTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& param) {
                             // Gives the two instances readable suffixes in place of the default 0
                             // and 1.
                             return param.param ? "WithMenu" : "WithoutMenu";
                         });

TEST(ClientSize, WithTheRecenterFlagClearedResizesWithoutMoving) {
    ScriptedApp app;
    RECT before{}, after{}, client{};
    app.init = [&](ScriptedApp& self) {
        // A corner well away from the centred place, so that a recentring by SetClientSize would
        // show up in the check of left and top.
        EXPECT_NE(CSystem::SetWindowPosition(10, 20), 0);
        before = WindowRect(CSystem::GetHwnd());
        // The flag must be cleared before the call, since SetClientSize moves the window when it
        // is set.
        self.m_recenter = 0;
        self.SetClientSize(320, 200);
        after = WindowRect(CSystem::GetHwnd());
        client = ClientRect(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(before.left, 10);
    EXPECT_EQ(before.top, 20);
    EXPECT_EQ(after.left, 10);
    EXPECT_EQ(after.top, 20);
    EXPECT_EQ(Width(client), 320);
    EXPECT_EQ(Height(client), 200);
}

TEST(ClientSize, NegativeValuesMeanTheRememberedOnes) {
    ScriptedApp app;
    std::vector<RECT> clients;
    app.init = [&](ScriptedApp& self) {
        // The first element is spelled as a pair to fix the element type; the braced lists after
        // it could not be deduced alone.
        for (auto [w, h] : {std::pair{640, 480}, {-1, 300}, {-1, -1}, {500, -1}}) {
            self.SetClientSize(w, h);
            clients.push_back(ClientRect(CSystem::GetHwnd()));
        }
    };
    fwtest::RunProgram();
    // Each axis is remembered separately. (-1, 300) keeps width 640 and stores height 300, (-1,
    // -1) repeats 640 by 300, and (500, -1) changes the width while the height stays 300. A
    // negative value thus leaves the stored one as it was.
    const std::pair<int, int> expected[] = {{640, 480}, {640, 300}, {640, 300}, {500, 300}};
    // Stops here on a missing entry, since the loop below indexes both lists with the same
    // counter.
    ASSERT_EQ(clients.size(), std::size(expected));
    for (size_t i = 0; i < clients.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Width(clients[i]), expected[i].first);
        EXPECT_EQ(Height(clients[i]), expected[i].second);
    }
}

TEST(ClientSize, BeforeTheWindowExistsSetsTheDefaultSizeAbove0) {
    ScriptedApp app;
    app.SetClientSize(800, 0); // width 800 is taken, height 0 is not
    RECT created{}, restored{};
    app.init = [&](ScriptedApp& self) {
        created = WindowRect(CSystem::GetHwnd());
        self.SetClientSize(-1, 120);
        restored = ClientRect(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(Width(created), 800);
    EXPECT_EQ(Height(created), 480);
    EXPECT_EQ(Width(restored), 800); // remembered from the call before the window
    EXPECT_EQ(Height(restored), 120);
}

TEST(ClientSize, FirstCallRemembersTheDefaultOuterSize) {
    ScriptedApp app;
    CSystem::SetWindowDefaults(-1, -1, 500, 400);
    RECT client{};
    app.init = [&](ScriptedApp& self) {
        // No client size has been given so far, so both axes fall back on the default 500 by 400.
        // That was the outer size at creation; from here on it is the client size, and the window
        // grows by its frame.
        self.SetClientSize(-1, -1);
        client = ClientRect(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(Width(client), 500);
    EXPECT_EQ(Height(client), 400);
}

TEST(WindowDefaults, PositionSizeAndStyleOfTheNewWindow) {
    ScriptedApp app;
    CSystem::SetWindowDefaults(30, -1, 400, 300);
    CSystem::SetWindowStyle(WS_POPUP | WS_BORDER);
    RECT outer{};
    LONG style = 0;
    app.init = [&](ScriptedApp&) {
        outer = WindowRect(CSystem::GetHwnd());
        style = GetWindowLongA(CSystem::GetHwnd(), GWL_STYLE);
    };
    fwtest::RunProgram();
    const RECT desktop = DesktopRect();
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, (desktop.bottom - 300) / 2); // negative y: centred on that axis
    EXPECT_EQ(Width(outer), 400);
    EXPECT_EQ(Height(outer), 300);
    EXPECT_EQ(static_cast<DWORD>(style) & (WS_POPUP | WS_BORDER), WS_POPUP | WS_BORDER);
}

TEST(WindowPosition, MovesAnExistingWindowAndKeepsItsSize) {
    ScriptedApp app;
    EXPECT_EQ(CSystem::SetWindowPosition(5, 5), 0); // no window yet
    RECT before{}, after{};
    app.init = [&](ScriptedApp&) {
        before = WindowRect(CSystem::GetHwnd());
        EXPECT_NE(CSystem::SetWindowPosition(50, 60), 0);
        after = WindowRect(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(after.left, 50);
    EXPECT_EQ(after.top, 60);
    EXPECT_EQ(Width(after), Width(before));
    EXPECT_EQ(Height(after), Height(before));
}

} // namespace
