// Switching between the window and the full screen as the player does it (F1 on the
// window thread, the rebuild in the next Present): pictures kept, the menu taken off and
// put back, the window back at its place with its exact client size, the depth fallback.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include <testing/ddraw_panel.h>
#include <testing/wm_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
namespace panel = kivo::panel;
namespace ddraw = kivo::testing::ddraw;

// F1 toggles the screen mode on the window thread, as the sample's key handler does; the
// menu bar is built in OnInit.
class SwitchingApp : public GraphicsApp {
  public:
    // The menu comes from init, so a test that assigns its own init gets a window without this
    // menu unless it calls the old one, as the test of the style halves does.
    SwitchingApp() {
        init = [](GraphicsApp& self) {
            static const MenuItem items[] = {{"Exit", 1004, nullptr, 0, 0}};
            static const MenuItem bar[] = {{"File", 1000, items, 1, 0}};
            self.SetMenuHandle(self.BuildMenu(bar, 1, 0));
        };
    }
    void OnKeyDown(int key) override {
        if (key == VK_F1) ToggleScreenMode();
        // Both toggles run inside one handler on the window thread, so the script has no chance to
        // see the key as handled between them.
        if (key == VK_F2) {
            ToggleScreenMode();
            ToggleScreenMode();
        }
        // Counted after the toggles: once the script sees the new count, the request has already
        // been made.
        ++handled;
    }

    // The counter is shared by all tests of the process and is not set back, so a waiting test
    // compares it with an earlier reading and not with 0.
    static inline std::atomic<int> handled{0};
};

// Presses the key and waits until the window thread has handled it.
void Request(XDRAW& graphics, int key = VK_F1) {
    // Read before the key is pressed; otherwise the handler could run first and the wait would see
    // no change until it gave up.
    const int before = SwitchingApp::handled;
    panel::press_key(key);
    // Gives up after 5000 sleeps of at least a millisecond or so, so that a lost key fails the
    // test instead of hanging it.
    for (int i = 0; i < 5000 && SwitchingApp::handled == before; ++i)
        Sleep(1);
    ASSERT_NE(SwitchingApp::handled, before) << "the key was not handled";
    // Surfaces that are not ready mean the switch is still to be done, by the caller's next
    // Present. A key that toggles nothing would fail here.
    ASSERT_EQ(graphics.AreSurfacesReady(), 0) << "the request was not taken";
}

// One colour from each background and from the first and last of the ten sprites.
struct Pictures {
    COLORREF bg1, bg2, sprite0, sprite9;
};

// Every channel is 0 or 255, so the colours can be read back exactly at 16 bits as well as at 32,
// and the four differ so that swapped surfaces would be noticed.
void DrawPictures(XDRAW& graphics) {
    graphics.FillBox(0, 0, 64, 64, RGB(255, 0, 0), XDRAW_BG1);
    graphics.FillBox(0, 0, 64, 64, RGB(0, 255, 0), XDRAW_BG2);
    graphics.FillBox(0, 0, 64, 64, RGB(0, 0, 255), 0);
    graphics.FillBox(0, 0, 64, 64, RGB(255, 255, 0), 9);
}

Pictures ReadPictures(XDRAW& graphics) {
    return Pictures{graphics.ReadPixel(10, 10, XDRAW_BG1), graphics.ReadPixel(10, 10, XDRAW_BG2),
                    graphics.ReadPixel(10, 10, 0), graphics.ReadPixel(10, 10, 9)};
}

// The text names the stage of the test in the failure message, as one test calls this several
// times.
void ExpectPictures(XDRAW& graphics, const char* where) {
    const Pictures p = ReadPictures(graphics);
    EXPECT_EQ(p.bg1, RGB(255, 0, 0)) << where;
    EXPECT_EQ(p.bg2, RGB(0, 255, 0)) << where;
    EXPECT_EQ(p.sprite0, RGB(0, 0, 255)) << where;
    EXPECT_EQ(p.sprite9, RGB(255, 255, 0)) << where;
}

class RoundTrip : public testing::TestWithParam<int> {};

// The pictures, the menu and the window's rectangle are noted in window mode, then compared after
// each switch. The script runs on its own thread, and a failed ASSERT only leaves the lambda; Main
// still closes the window, so RunProgram returns.
TEST_P(RoundTrip, KeepsThePicturesTheMenuAndTheClientSize) {
    ddraw::set_desktop_depth(GetParam());
    SwitchingApp app;
    app.depth = GetParam();
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        HMENU menu = GetMenu(window);
        ASSERT_NE(menu, nullptr);
        RECT before{};
        GetWindowRect(window, &before);
        DrawPictures(self);
        self.Present();

        Request(self);
        // The menu and the frame are already gone before Present: the window's side of the switch
        // is done in the key handler, and only the surfaces wait for the script.
        EXPECT_EQ(GetMenu(window), nullptr);
        // Visibility is masked out, so what remains must be a bare popup without caption or
        // border.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & ~WS_VISIBLE, WS_POPUP);
        self.Present();
        EXPECT_EQ(self.IsWindowed(), 0);
        EXPECT_EQ(self.AreSurfacesReady(), 1);
        EXPECT_EQ(self.GetBitDepth(), GetParam());
        ExpectPictures(self, "full screen");
        const auto shown = ddraw::last_full_screen_frame();
        ASSERT_TRUE(shown.has_value());
        EXPECT_EQ(shown->width, 640);

        Request(self);
        self.Present();
        EXPECT_EQ(self.IsWindowed(), 1);
        // The very same menu handle is expected, not a new menu with equal items.
        EXPECT_EQ(GetMenu(window), menu);
        ExpectPictures(self, "back in the window");
        RECT after{};
        GetWindowRect(window, &after);
        RECT client{};
        GetClientRect(window, &client);
        // The client size is checked apart from the outer rectangle, since the menu bar takes its
        // height from the client area when it is put back.
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, 480);
        EXPECT_EQ(after.left, before.left);
        EXPECT_EQ(after.top, before.top);
        EXPECT_EQ(after.right - after.left, before.right - before.left);
        EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);

        // And once more: nothing shrinks on a second round trip.
        Request(self);
        // The Present between the two requests is needed: toggles made before the same frame count
        // as one switch, and the window would not come back.
        self.Present();
        Request(self);
        self.Present();
        GetClientRect(window, &client);
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, 480);
        ExpectPictures(self, "after two round trips");
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, RoundTrip, testing::Values(16, 32),
                         [](const testing::TestParamInfo<int>& param) {
                             // Gives names such as 16Bits; a test name may hold only letters,
                             // digits and underscores.
                             return std::to_string(param.param) + "Bits";
                         });

TEST(ScreenModeSwitch, TwoRequestsBetweenTwoFramesSwitchOnce) {
    SwitchingApp app;
    app.main = [](GraphicsApp& self) {
        self.Present();
        // The second toggle does not undo the first: the frame after them is in full screen.
        Request(self, VK_F2); // two toggles in one handler
        self.Present();
        EXPECT_EQ(self.IsWindowed(), 0);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(ScreenModeSwitch, ARequestForTheModeInUseChangesNothing) {
    SwitchingApp app;
    app.init = [](GraphicsApp& self) {
        // The display has just been configured in window mode, so asking for the window must not
        // mark the surfaces for a rebuild. With no main set, the program closes right after init.
        self.SwitchToWindow();
        EXPECT_EQ(self.AreSurfacesReady(), 1);
        EXPECT_EQ(self.IsWindowed(), 1);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(ScreenModeSwitch, TheStyleHalvesWriteTheirLinesAndAMenuGotMeanwhileStays) {
    SwitchingApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        // Read before the request, because the line written carries the style the window had
        // before the switch.
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        const size_t from = panel::debug_output().size();
        Request(self);
        self.Present();
        const std::vector<std::string> lines = gfxtest::LinesSince(from);
        EXPECT_NE(std::find(lines.begin(), lines.end(), "KEEP STYLE " + std::to_string(style)),
                  lines.end());
        // The literal is split because a hex escape takes in every hex digit that follows, and the
        // letter F would become part of the number.
        EXPECT_NE(std::find(lines.begin(), lines.end(),
                            "\x83`\x83"
                            "F\x83\x93\x83W!Full 16bit"),
                  lines.end());
        EXPECT_EQ(self.GetColorBits(), 16);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// The two style halves on the window thread, called one by one.
TEST(ScreenModeSwitch, TheStyleHalvesKeepTheMenuUntilTheWindowHasNone) {
    SwitchingApp app;
    // The capture copies the menu builder before the assignment replaces it, so the new init can
    // run it first.
    app.init = [buildMenu = app.init](GraphicsApp& self) {
        buildMenu(self);
        HWND window = self.GetHwnd();
        HMENU menu = GetMenu(window);
        ASSERT_NE(menu, nullptr);
        const LONG style = GetWindowLongA(window, GWL_STYLE);
        const size_t from = panel::debug_output().size();

        EXPECT_EQ(self.KeepStyle(), 1);
        EXPECT_EQ(GetMenu(window), nullptr);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)) & ~WS_VISIBLE, WS_POPUP);
        EXPECT_EQ(self.RestoreStyle(), 1);
        EXPECT_EQ(GetMenu(window), menu);
        EXPECT_EQ(GetWindowLongA(window, GWL_STYLE), style);
        // The whole list is compared, so any further line, or the two in the other order, fails.
        EXPECT_EQ(gfxtest::LinesSince(from),
                  (std::vector<std::string>{"KEEP STYLE " + std::to_string(style),
                                            "RESTORE STYLE " + std::to_string(style)}));

        // A menu the window got meanwhile stays, and the kept one waits for a window
        // without a menu.
        EXPECT_EQ(self.KeepStyle(), 1);
        HMENU other = CreateMenu();
        SetMenu(window, other);
        // Restoring still returns 1 though the window keeps the other menu. The kept one is not
        // dropped, and the next call after the menu is removed puts it back.
        EXPECT_EQ(self.RestoreStyle(), 1);
        EXPECT_EQ(GetMenu(window), other);
        SetMenu(window, nullptr);
        EXPECT_EQ(self.RestoreStyle(), 1);
        EXPECT_EQ(GetMenu(window), menu);
        // Windows destroys a menu along with its window only while it is attached, and this one
        // has been taken off.
        DestroyMenu(other);

        // Without a menu there is nothing to take off.
        SetMenu(window, nullptr);
        EXPECT_EQ(self.KeepStyle(), 0);
        // The window lives on after init, so its menu and style are set back by hand; no
        // RestoreStyle follows the last KeepStyle.
        SetMenu(window, menu);
        SetWindowLongA(window, GWL_STYLE, style);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// A surface whose context cannot be had while the pictures are saved keeps the picture its
// DIB section held before, and the rebuilt surface shows that one.
TEST(ScreenModeSwitch, ASaveThatFailsKeepsTheEarlierPicture) {
    GraphicsApp app;
    app.init = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        self.FillBox(0, 0, 64, 64, RGB(255, 0, 0), XDRAW_BG2);
        self.FillBox(0, 0, 64, 64, RGB(0, 0, 255), XDRAW_BG1);
        // This first rebuild saves red and blue, which gives BG2 an earlier picture to fall back
        // on.
        self.RebuildSurfaces(window);
        self.FillBox(0, 0, 64, 64, RGB(0, 255, 0), XDRAW_BG2);
        self.FillBox(0, 0, 64, 64, RGB(255, 255, 0), XDRAW_BG1);
        const size_t from = panel::debug_output().size();
        ddraw::fail(ddraw::FailingCall::device_context); // the first save: BG2
        EXPECT_EQ(self.RebuildSurfaces(window), 0);
        const std::vector<std::string> lines = gfxtest::LinesSince(from);
        // Guards the access to the first line below, which must be the one about the failed save.
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0],
                  "\x83T\x81[\x83t\x83"
                  "F\x83X\x83R\x83s\x81[\x82\xcc\x8e\xb8\x94s!"); // サーフェスコピーの失敗!
        // BG2 was red when last saved and green when the save failed, so it shows red. BG1 shows
        // its new yellow, so the failure of one surface does not stop the saving of the next.
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BG2), RGB(255, 0, 0));
        EXPECT_EQ(self.ReadPixel(10, 10, XDRAW_BG1), RGB(255, 255, 0));
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// The smallest and largest tracking sizes are both the outer size of the window, frame and menu
// included, so the window cannot be resized by dragging. The function hands back the pointer it
// was given.
TEST(ScreenModeSwitch, TheMinMaxInfoIsTheFrameOfTheDisplaySize) {
    SwitchingApp app;
    app.main = [](GraphicsApp& self) {
        RECT frame{};
        GetWindowRect(self.GetHwnd(), &frame);
        MINMAXINFO info{};
        EXPECT_EQ(self.FillMinMaxInfo(&info), &info);
        EXPECT_EQ(info.ptMinTrackSize.x, frame.right - frame.left);
        EXPECT_EQ(info.ptMinTrackSize.y, frame.bottom - frame.top);
        EXPECT_EQ(info.ptMaxTrackSize.x, info.ptMinTrackSize.x);
        EXPECT_EQ(info.ptMaxTrackSize.y, info.ptMinTrackSize.y);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// The debugger lines (the panel keeps each without its line end) of the display-mode fallback, in
// order, and the depth it settles on.
struct FallbackCase {
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    int requested;
    std::vector<int> refused;
    // The complete list expected once the lines of an ordinary switch are filtered out; empty when
    // the requested depth is accepted.
    std::vector<std::string> lines;
    int settled;
};

const std::string kFallback =
    "\x83G\x83\x89\x81["
    "\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xbd\x82\xcc\x82\xc5\x8b\xad\x90\xa7\x93I"
    "\x82\xc9\x89\xe6\x96\xca\x83\x82\x81[\x83h\x82\xf0\x95\xcf\x82\xa6\x82\xdc\x82\xb7\x81"
    "B";
// Follows the depth's own text when that depth is refused in turn, as in "24bit!" + kFailed.
const std::string kFailed = "\x8e\xb8\x94s";

class DisplayModeFallback : public testing::TestWithParam<FallbackCase> {};

TEST_P(DisplayModeFallback, TriesTheDepthsInOrder) {
    const FallbackCase c = GetParam();
    // The refusals are set before the program starts, so they are in force at the first switch to
    // full screen.
    for (int depth : c.refused)
        ddraw::refuse_display_depth(depth);
    SwitchingApp app;
    app.depth = c.requested;
    app.main = [&](GraphicsApp& self) {
        const size_t from = panel::debug_output().size();
        Request(self);
        self.Present();
        std::vector<std::string> lines;
        for (const std::string& line : gfxtest::LinesSince(from)) {
            // Drops the lines that are not about the fallback: the style lines, the one naming the
            // full-screen depth, and those with an equals sign.
            if (line.find("STYLE") == std::string::npos &&
                line.find("!Full") == std::string::npos && line.find('=') == std::string::npos) {
                lines.push_back(line);
            }
        }
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(self.GetDisplayDepth(), c.settled);
        EXPECT_EQ(self.GetBitDepth(), c.settled);
        // The pictures were drawn at the requested depth and must survive the change to the
        // settled one.
        ExpectPictures(self, "after the fallback");
    };
    // Replaces the menu builder, so these switches are made by a window without that menu.
    app.init = [](GraphicsApp& self) { DrawPictures(self); };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// From 32 bits the next try is 24, from 24 it is 32, and 16 comes last; from 8 it is 16 at once.
// Each try is announced before its outcome is known: with 32 and 24 refused, "24bit!" is followed
// by its failure line and then "16bit!", which succeeds and adds nothing more.
INSTANTIATE_TEST_SUITE_P(
    Depths, DisplayModeFallback,
    testing::Values(
        FallbackCase{"NoneRefused", 32, {}, {}, 32},
        FallbackCase{"From32To24", 32, {32}, {kFallback, "24bit!"}, 24},
        FallbackCase{"From24To32", 24, {24}, {kFallback, "32bit!"}, 32},
        FallbackCase{
            "From32To16", 32, {32, 24}, {kFallback, "24bit!", "24bit!" + kFailed, "16bit!"}, 16},
        FallbackCase{
            "From24To16", 24, {24, 32}, {kFallback, "32bit!", "32bit!" + kFailed, "16bit!"}, 16},
        FallbackCase{"From8To16", 8, {8}, {kFallback, "16bit!"}, 16}),
    [](const testing::TestParamInfo<FallbackCase>& param) {
        return std::string(param.param.name);
    });

} // namespace
