// GDI drawing on the surfaces: exact pixel coverage of boxes, frames and lines, circles,
// text with its background modes and outline, and the selector refusals.
#include <gtest/gtest.h>

#include <set>
#include <utility>

#include <testing/ddraw_panel.h>
#include <testing/live_objects.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

// The set of pixels of a 40 × 40 area at the origin that are not black.
std::set<std::pair<int, int>> Painted(XDRAW& graphics, int selector) {
    std::set<std::pair<int, int>> painted;
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 40; ++x) {
            if (graphics.ReadPixel(x, y, selector) != kBlack) painted.insert({x, y});
        }
    }
    return painted;
}

void RunScript(const std::function<void(GraphicsApp&)>& body) {
    GraphicsApp app;
    app.main = body;
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

TEST(Primitives, BoxesFramesAndLinesCoverExactlyTheirPixels) {
    RunScript([](GraphicsApp& self) {
        self.FillBox(10, 10, 5, 3, kRed, XDRAW_BG1);
        std::set<std::pair<int, int>> box;
        for (int y = 10; y < 13; ++y) {
            for (int x = 10; x < 15; ++x)
                box.insert({x, y});
        }
        EXPECT_EQ(Painted(self, XDRAW_BG1), box);

        self.DrawFrame(10, 10, 5, 3, kRed, XDRAW_BG2);
        std::set<std::pair<int, int>> border = box;
        border.erase({11, 11});
        border.erase({12, 11});
        border.erase({13, 11});
        EXPECT_EQ(Painted(self, XDRAW_BG2), border);
        EXPECT_EQ(border.size(), 12u);

        self.DrawLine(0, 0, 10, 0, kRed, 0);
        std::set<std::pair<int, int>> line;
        for (int x = 0; x < 10; ++x)
            line.insert({x, 0});
        EXPECT_EQ(Painted(self, 0), line);
        self.DrawLineTo(0, 5, 0, 9, kRed, 1);
        EXPECT_EQ(Painted(self, 1),
                  (std::set<std::pair<int, int>>{{0, 5}, {0, 6}, {0, 7}, {0, 8}}));
    });
}

TEST(Primitives, CirclesArePenWideOutlinesOrFilledDiscs) {
    RunScript([](GraphicsApp& self) {
        self.DrawCircle(20, 20, 10, kRed, 0);
        EXPECT_EQ(self.ReadPixel(20, 20, 0), kBlack);
        EXPECT_EQ(self.ReadPixel(10, 20, 0), kRed);
        self.FillCircle(20, 20, 10, kRed, 1);
        EXPECT_EQ(self.ReadPixel(20, 20, 1), kRed);
        EXPECT_EQ(self.ReadPixel(2, 2, 1), kBlack);
        self.SetPenWidth(3);
        self.DrawCircle(20, 20, 10, kRed, 2);
        EXPECT_EQ(self.ReadPixel(11, 20, 2), kRed); // inside a 1-pixel outline
    });
}

TEST(Primitives, PixelsAreWrittenAndRead) {
    RunScript([](GraphicsApp& self) {
        self.PutPixel(3, 4, kRed, 5);
        EXPECT_EQ(self.ReadPixel(3, 4, 5), kRed);
        EXPECT_EQ(self.ReadPixel(4, 4, 5), kBlack);
    });
}

// Selector 11 with ten sprite surfaces: the line and text operations refuse it, the box
// and pixel operations draw on the back surface; selector 10 means the back surface for all.
TEST(Primitives, ASelectorAboveTheCountIsRefusedByLinesAndText) {
    RunScript([](GraphicsApp& self) {
        self.DrawLine(0, 0, 10, 0, kRed, 11);
        self.DrawFrame(0, 0, 10, 10, kRed, 11);
        self.PrintText("X", 0, 0, kRed, 16, 11, 0);
        self.PrintTextBkMode("X", 0, 0, kRed, 16, 11, 0);
        EXPECT_TRUE(Painted(self, XDRAW_BACK).empty());
        self.FillBox(0, 0, 2, 2, kRed, 11);
        EXPECT_EQ(self.ReadPixel(1, 1, XDRAW_BACK), kRed);
        self.DrawLine(0, 5, 10, 0, kRed, 10);
        EXPECT_EQ(self.ReadPixel(5, 5, XDRAW_BACK), kRed);
    });
}

TEST(Text, AnOutlinedTextHasAOnePixelRimAllRound) {
    RunScript([](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, kRed, 0);
        self.PrintTextOutlined("I", 10, 10, kWhite, 24, 0, kBlack);
        // The leftmost white pixel of some row has black on its left.
        int rimmed = 0;
        for (int y = 0; y < 40; ++y) {
            for (int x = 1; x < 40; ++x) {
                if (self.ReadPixel(x, y, 0) == kWhite) {
                    EXPECT_NE(self.ReadPixel(x - 1, y, 0), kRed) << x << "," << y;
                    ++rimmed;
                    break;
                }
            }
        }
        EXPECT_GT(rimmed, 5);
        // No white pixel touches the background on any of its four sides.
        for (int y = 1; y < 40; ++y) {
            for (int x = 1; x < 40; ++x) {
                if (self.ReadPixel(x, y, 0) != kWhite) continue;
                for (auto [dx, dy] : {std::pair{-1, 0}, {1, 0}, {0, -1}, {0, 1}}) {
                    EXPECT_NE(self.ReadPixel(x + dx, y + dy, 0), kRed)
                        << x << "," << y << " side " << dx << "," << dy;
                }
            }
        }
    });
}

// With the BG flag set, selector -10 is BG2: the text is not on the back surface until a
// frame is composed, and then it is in every frame composed after.
TEST(Text, OnTheTargetItShowsInEveryComposedFrame) {
    RunScript([](GraphicsApp& self) {
        self.PrintText("A", 5, 5, kWhite, 20, XDRAW_TARGET, 1);
        EXPECT_TRUE(Painted(self, XDRAW_BACK).empty());
        const std::set<std::pair<int, int>> text = Painted(self, XDRAW_BG2);
        EXPECT_FALSE(text.empty());
        for (int frame = 0; frame < 2; ++frame) {
            self.Present();
            EXPECT_EQ(Painted(self, XDRAW_BACK), text) << frame;
        }
    });
}

TEST(Text, TheBackgroundModes) {
    RunScript([](GraphicsApp& self) {
        for (int s : {0, 1, 2})
            self.FillBox(0, 0, 640, 480, kRed, s);
        self.PrintText("A", 0, 0, kWhite, 20, 0, 1);       // transparent
        self.PrintText("A", 0, 0, kWhite, 20, 1, 0);       // the context's own mode: opaque
        self.PrintTextBkMode("A", 0, 0, kWhite, 20, 2, 0); // opaque, set
        auto redLeft = [&](int selector) {
            int red = 0;
            for (int y = 0; y < 20; ++y) {
                for (int x = 0; x < 10; ++x)
                    red += self.ReadPixel(x, y, selector) == kRed;
            }
            return red;
        };
        EXPECT_GT(redLeft(0), 100);
        EXPECT_EQ(redLeft(1), 0);
        EXPECT_EQ(redLeft(2), 0);
        // A font index outside the table uses the first face.
        self.m_fontIndex = 99;
        self.PrintText("A", 100, 100, kWhite, 20, 0, 1);
    });
}

// Every operation, with the surface's device context to be had or refused.
void DrawEverything(XDRAW& graphics, int selector) {
    graphics.PutPixel(1, 1, kRed, selector);
    graphics.DrawLine(0, 2, 10, 0, kRed, selector);
    graphics.DrawLineTo(0, 3, 10, 3, kRed, selector);
    graphics.FillBox(0, 4, 10, 2, kRed, selector);
    graphics.DrawFrame(0, 6, 10, 4, kRed, selector);
    graphics.DrawCircle(20, 20, 5, kRed, selector);
    graphics.FillCircle(30, 20, 5, kRed, selector);
    graphics.PrintText("A", 0, 20, kRed, 12, selector, 0);
    graphics.PrintTextBkMode("A", 10, 20, kRed, 12, selector, 0);
    graphics.PrintTextOutlined("A", 20, 30, kRed, 12, selector, kWhite);
}

// A refused device context draws nothing and reads 0; drawn or not, every pen, brush and
// font made is deleted and every device context given back.
TEST(Primitives, ARefusedDeviceContextDrawsNothingAndNothingIsLeftBehind) {
    namespace ddraw = kivo::testing::ddraw;
    RunScript([](GraphicsApp& self) {
        self.PutPixel(1, 1, kRed, 0);
        const kivo::panel::LiveObjects before = kivo::panel::live_objects();
        ddraw::fail(ddraw::FailingCall::device_context, {.times = -1});
        EXPECT_EQ(self.ReadPixel(1, 1, 0), 0u);
        DrawEverything(self, 1);
        EXPECT_GT(ddraw::failures_answered(ddraw::FailingCall::device_context), 10);
        ddraw::clear_failures();
        EXPECT_TRUE(Painted(self, 1).empty());
        EXPECT_EQ(kivo::panel::live_objects(), before);
        DrawEverything(self, 2);
        EXPECT_FALSE(Painted(self, 2).empty());
        EXPECT_EQ(kivo::panel::live_objects(), before);
    });
}

TEST(Primitives, NothingIsDrawnOnceTheWindowIsGone) {
    RunScript([](GraphicsApp& self) {
        self.FillBox(0, 0, 4, 4, kRed, 0);
        self.Close();
        EXPECT_EQ(self.ReadPixel(1, 1, 0), 0u);
        self.FillBox(0, 0, 4, 4, kWhite, 0);
        self.DrawLine(0, 0, 4, 4, kWhite, 0);
        EXPECT_EQ(self.DrawSprite(0, 0, 4, 4, 0, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(gfxtest::Pixel(self.SelectSurface(0), 1, 1), 0xFF0000u);
    });
}

} // namespace
