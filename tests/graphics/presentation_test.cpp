// Composing and showing frames: BG2, the sprite table and the overlay in that order, the
// BG flag, the windowed show into the client area, "still drawing" and lost surfaces, the
// frame-rate counter, and the stop when the window is gone.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <string>

#include <testing/ddraw_panel.h>
#include <testing/gdi_panel.h>
#include <testing/wm_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
namespace panel = kivo::panel;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A pixel that cannot be read becomes CLR_INVALID, which equals none of the four colors.
COLORREF Shown(HWND window, int x, int y) {
    return panel::window_pixel(window, POINT{x, y}).value_or(CLR_INVALID);
}

// The overlay hook draws a white box after the sprite table.
class OverlayApp : public GraphicsApp {
  public:
    void DrawOverlay(IDirectDrawSurface7* back) override {
        gfxtest::FillRectRaw(back, RECT{110, 100, 120, 140}, 0xFFFFFF);
    }
};

TEST(Presentation, AFrameIsBG2ThenTheSpritesThenTheOverlay) {
    OverlayApp app;
    app.main = [](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.FillBox(0, 0, 32, 32, kRed, 0);
        self.SetPattern(0, 0, 0, 32, 32, 0);
        self.SetSprite(0, 100, 100, 0, 0, 0, 0);
        self.Present();
        HWND window = self.GetHwnd();
        // The sprite covers x and y from 100 to 131 and the overlay x from 110 to 119. (115, 110)
        // lies in both and is white, so the overlay is drawn later; (115, 135) is below the
        // sprite, where the overlay lies on BG2 alone.
        EXPECT_EQ(Shown(window, 50, 50), kBlue);
        EXPECT_EQ(Shown(window, 105, 110), kRed);
        EXPECT_EQ(Shown(window, 115, 110), kWhite);
        EXPECT_EQ(Shown(window, 115, 135), kWhite);
        EXPECT_EQ(Shown(window, 639, 479), kBlue);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Presentation, WithTheBGFlagClearTheBackSurfaceIsShownAsDrawn) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.FillBox(10, 10, 20, 20, kGreen, XDRAW_BACK);
        self.Present();
        EXPECT_EQ(Shown(window, 15, 15), kBlue); // BG2 covered the drawing

        // With the flag clear Present no longer composes, so the back surface keeps the blue of
        // the last frame and gets the green box on top.
        self.SetBGFlag(0);
        self.FillBox(10, 10, 20, 20, kGreen, XDRAW_TARGET); // -10 is the back surface now
        self.Present();
        EXPECT_EQ(Shown(window, 15, 15), kGreen);
        EXPECT_EQ(Shown(window, 50, 50), kBlue); // what the last composed frame left
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Presentation, RestoreBackClearsOrCopiesARectangleOfBG2) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.FillBox(0, 0, 640, 480, kGreen, XDRAW_BACK);
        // The rectangle is given as position and size: 5 by 5 from (10, 10) ends at 14, so 12 is
        // restored and 16 is not.
        self.RestoreBack(10, 10, 5, 5, 0);
        EXPECT_EQ(self.ReadPixel(12, 12, XDRAW_BACK), kBlue);
        EXPECT_EQ(self.ReadPixel(16, 12, XDRAW_BACK), kGreen);
        // A last argument of 7 does nothing, even for the whole surface. With -1 the whole surface
        // is cleared and the rectangle is ignored: (300, 300) is far outside the 1 by 1 given.
        self.RestoreBack(0, 0, 640, 480, 7);
        EXPECT_EQ(self.ReadPixel(16, 12, XDRAW_BACK), kGreen);
        self.RestoreBack(0, 0, 1, 1, -1);
        EXPECT_EQ(self.ReadPixel(300, 300, XDRAW_BACK), 0u);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// White put on the window by plain GDI wipes what was shown before, so a frame's color seen
// afterwards must come from a new show.
void PaintClientWhite(HWND window) {
    HDC dc = GetDC(window);
    const RECT all{0, 0, 640, 480};
    HBRUSH white = CreateSolidBrush(kWhite);
    FillRect(dc, &all, white);
    DeleteObject(white);
    ReleaseDC(window, dc);
}

TEST(Presentation, RefreshWindowShowsTheLastFrameAgainWithoutComposing) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.Present();
        // BG2 turns green without a Present. Blue after the refresh means that the back surface
        // was shown as it was last composed.
        self.FillBox(0, 0, 640, 480, kGreen, XDRAW_BG2);
        PaintClientWhite(window);
        self.RefreshWindow();
        EXPECT_EQ(Shown(window, 50, 50), kBlue);

        self.SetSurfacesReady(0);
        PaintClientWhite(window);
        self.RefreshWindow();
        EXPECT_EQ(Shown(window, 50, 50), kWhite);
        self.SetSurfacesReady(1);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Presentation, TheFrameFollowsTheClientAreaWhenTheWindowMoves) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.Present();
        RECT frame{};
        GetWindowRect(window, &frame);
        // SWP_NOSIZE makes the two zeros after the position count for nothing, so the window moves
        // and keeps its size.
        SetWindowPos(window, nullptr, frame.left + 37, frame.top + 41, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER);
        PaintClientWhite(window);
        self.Present();
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        EXPECT_EQ(panel::desktop_pixel(origin).value_or(CLR_INVALID), kBlue);
        EXPECT_EQ(panel::desktop_pixel(POINT{origin.x + 639, origin.y + 479}).value_or(CLR_INVALID),
                  kBlue);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Presentation, ADisabledDisplayShowsAndCountsNothing) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.SetDisplayEnabled(0);
        self.Present();
        EXPECT_NE(Shown(window, 50, 50), kBlue);
        EXPECT_EQ(self.ToggleScreenMode(), 0);
        EXPECT_EQ(self.IsWindowed(), 1); // the switch is refused
        self.SetDisplayEnabled(1);
        self.Present();
        EXPECT_EQ(Shown(window, 50, 50), kBlue);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Presentation, AShowThatIsStillDrawingIsTriedAgainUntilItLands) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        kivo::testing::ddraw::answer_still_drawing(3);
        // One Present has to outlast the three answers by itself, as no second call follows.
        self.Present();
        EXPECT_EQ(Shown(self.GetHwnd(), 50, 50), kBlue);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Presentation, ALostPrimarySurfaceIsRestoredAndTheFrameDropped) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        kivo::testing::ddraw::lose_all_surfaces();
        // The back surface and BG2 are restored by hand, which leaves the primary as the lost
        // surface that this frame runs into.
        self.GetBackSurface()->Restore();
        self.SelectSurface(XDRAW_BG2)->Restore();
        self.Present();
        EXPECT_NE(Shown(window, 50, 50), kBlue);
        EXPECT_EQ(self.GetPrimarySurface()->IsLost(), DD_OK);
        self.Present();
        EXPECT_EQ(Shown(window, 50, 50), kBlue);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// On the virtual clock: the shown value is the number of calls in the last counting window
// of just over a second, the closing call included.
TEST(Presentation, TheFrameCounterCountsTheCallsOfTheLastSecond) {
    panel::use_virtual_clock(5000);
    XDRAW graphics;
    EXPECT_EQ(graphics.CountFps(), 1); // the first window closes at once
    int shown = 0;
    for (int frame = 1; frame <= 70; ++frame) {
        panel::advance_clock(16);
        shown = graphics.CountFps();
        if (frame == 62) {
            EXPECT_EQ(shown, 1) << "5992 is not yet past 6000";
        }
    }
    // Frame 63 comes at 6008, more than 1000 ms after the window opened at 5000, and closes it.
    // Frames 64 to 70 count in the next window, which is still open, so 63 stays the answer.
    EXPECT_EQ(shown, 63); // 5016 .. 6008
}

// The counter goes on as the tick count runs past 2^31 ms (24.8 days, where a signed count
// turns negative) and past its wrap at 2^32 ms. Frames of 16 ms up to the turn and of 20 ms
// after it: the windows after the turn show the new rate.
class FrameCounterAcross : public testing::TestWithParam<uint32_t> {};

TEST_P(FrameCounterAcross, TheTickCountsTurn) {
    const uint32_t turn = GetParam();
    // For a turn of 0 the unsigned subtraction wraps to 1100 ms below 2^32. The loop's tick
    // difference is unsigned too and holds across the wrap.
    const uint32_t start = turn - 1100;
    panel::use_virtual_clock(start);
    XDRAW graphics;
    EXPECT_EQ(graphics.CountFps(), 1); // the first window closes at once
    int shown = 0;
    while (GetTickCount() - start < 1100) {
        panel::advance_clock(16);
        shown = graphics.CountFps();
    }
    EXPECT_EQ(shown, 63);
    // The window open at the turn began at start + 1008 and already holds six calls from the loop
    // above. It closes on the 46th call here with a mixed count of 52. The next one is all 20 ms
    // calls: 50 of them make exactly 1000 ms, which is not past the limit, so the 51st closes it.
    // The calls left after that do not fill another window.
    for (int frame = 0; frame < 125; ++frame) {
        panel::advance_clock(20);
        shown = graphics.CountFps();
    }
    EXPECT_EQ(shown, 51);
}

INSTANTIATE_TEST_SUITE_P(Turns, FrameCounterAcross, testing::Values(0x80000000u, 0u),
                         [](const testing::TestParamInfo<uint32_t>& param) {
                             return std::string(param.param == 0 ? "Wrap" : "SignChange");
                         });

// The caption pixels from x = 640 - 120 on that differ between two pictures of the window.
int CaptionChanges(const kivo::panel::RgbaImage& before, const kivo::panel::RgbaImage& after) {
    int changed = 0;
    for (int y = 0; y < 18; ++y) {
        for (int x = 520; x < 600; ++x) {
            // One index serves both pictures, so they must be of the same width.
            const std::size_t at = static_cast<std::size_t>(y * after.width + x);
            if (after.pixels[at] != before.pixels[at]) ++changed;
        }
    }
    return changed;
}

TEST(Presentation, TheFrameRateTextIsWrittenIntoTheCaption) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        HWND window = self.GetHwnd();
        const auto before = panel::read_window(window);
        self.Present();
        // The first Present shows that an ordinary frame leaves the caption alone, so the later
        // change is the text's.
        EXPECT_EQ(CaptionChanges(*before, *panel::read_window(window)), 0);
        self.SetFpsDisplay(1);
        self.Present();
        EXPECT_GT(CaptionChanges(*before, *panel::read_window(window)), 20);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// The start of -1 differs from the expected 0, so a Present that did not throw cannot pass for one
// that did.
std::atomic<int> stopValue{-1};

TEST(Presentation, PresentStopsTheMainScriptOnceTheWindowIsGone) {
    GraphicsApp app;
    app.main = [](GraphicsApp& self) {
        self.Present();
        self.Close();
        // Present throws an int once the window is gone, which unwinds the script however deep the
        // call is. The hook notes the value and throws it on, because swallowing it would let the
        // script continue; RunProgram still ends with 0.
        try {
            self.Present();
        } catch (int value) {
            stopValue = value;
            throw;
        }
        ADD_FAILURE() << "Present went on without a window";
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
    EXPECT_EQ(stopValue, 0);
}

} // namespace
