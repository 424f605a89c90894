// The surfaces' pixel format after a build, colors as 16-bit pixels, the native key value,
// the brightness pass in every format, and the raw frame copy.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <testing/ddraw_panel.h>
#include <testing/wm_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
using gfxtest::Pixel;

// Runs the body as the main hook of a program on a desktop of the given depth. The two depths are
// separate: windowed surfaces take the desktop's format, while configuredDepth is what the
// graphics object is asked for. The desktop is set before the app exists, so the first build
// already meets it, and it is not put back on return.
void RunAt(int depth, bool rgb555, const std::function<void(GraphicsApp&)>& body,
           int configuredDepth = 16) {
    kivo::testing::ddraw::set_desktop_depth(depth, rgb555);
    GraphicsApp app;
    app.depth = configuredDepth;
    app.main = body;
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

struct To16Case {
    COLORREF color;
    int bits;
    WORD expected;
};

TEST(ColorTo16, TakesTheTopBitsOfEachChannel) {
    // The byte in bits 16 to 23 goes to the top field and the low byte to the bottom one. For
    // 0x084210 at 16 bits, 0x08 >> 3 = 1, 0x42 >> 2 = 16 and 0x10 >> 3 = 2, and 1 << 11 | 16 << 5
    // | 2 is 0x0A02. At 15 bits green keeps five bits, and 0x07FFFF loses its top byte altogether
    // and gives 0x03FF.
    const To16Case cases[] = {{0xFF00FF, 16, 0xF81F}, {0xFF00FF, 15, 0x7C1F},
                              {0xFFFFFF, 16, 0xFFFF}, {0xFFFFFF, 15, 0x7FFF},
                              {0xFFFFFF, 24, 0xFFFF}, {0x000000, 16, 0x0000},
                              {0x00FF00, 16, 0x07E0}, {0x00FF00, 15, 0x03E0},
                              {0x084210, 16, 0x0A02}, {0x07FFFF, 15, 0x03FF}};
    for (const To16Case& c : cases) {
        EXPECT_EQ(XDRAW::ColorTo16(c.color, c.bits), c.expected)
            << std::hex << c.color << " at " << std::dec << c.bits;
    }
}

struct FormatCase {
    const char* name;
    int desktop;
    bool rgb555;
    // bitDepth is the storage of a pixel and colorBits the bits that carry color: 5-5-5 stores 16
    // and uses 15, and the 32-bit format uses 24.
    int bitDepth;
    int colorBits;
};

class SurfaceFormats : public testing::TestWithParam<FormatCase> {};

TEST_P(SurfaceFormats, AreRecordedAfterTheBuildWithTheirLine) {
    const FormatCase c = GetParam();
    RunAt(c.desktop, c.rgb555, [&](GraphicsApp& self) {
        EXPECT_EQ(self.GetBitDepth(), c.bitDepth);
        EXPECT_EQ(self.GetColorBits(), c.colorBits);
        EXPECT_TRUE(gfxtest::HasLine("\x83`\x83"
                                     "F\x83\x93\x83W!Win " +
                                     std::to_string(c.bitDepth) + "bit"));
        EXPECT_TRUE(gfxtest::HasLine("\x90"
                                     "F\x82\xcc\x83r\x83"
                                     "b\x83g=" +
                                     std::to_string(c.colorBits)));
        EXPECT_EQ(self.CountColorBits(), c.colorBits);
        DWORD red = 0, green = 0, blue = 0;
        EXPECT_EQ(self.CountColorBits(&red, &green, &blue), c.colorBits);
        EXPECT_EQ(red | green | blue, gfxtest::FormatOf(self.GetBackSurface()).dwRBitMask |
                                          gfxtest::FormatOf(self.GetBackSurface()).dwGBitMask |
                                          gfxtest::FormatOf(self.GetBackSurface()).dwBBitMask);
    });
}

INSTANTIATE_TEST_SUITE_P(Desktops, SurfaceFormats,
                         testing::Values(FormatCase{"Rgb565", 16, false, 16, 16},
                                         FormatCase{"Rgb555", 16, true, 16, 15},
                                         FormatCase{"Bgr24", 24, false, 24, 24},
                                         FormatCase{"Xrgb8888", 32, false, 32, 24}),
                         [](const testing::TestParamInfo<FormatCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(CountColorBits, IsZeroBeforeAnySurfaceExists) {
    XDRAW graphics;
    // The 7 is a marker: with no surface the count is 0 and the mask is left unwritten.
    DWORD red = 7;
    EXPECT_EQ(graphics.CountColorBits(&red, nullptr, nullptr), 0);
    EXPECT_EQ(red, 7u);
}

// A back surface that will not lock has no format to count: -1, no count line, and the
// build's pixel-depth step records -1 as the color bits.
TEST(CountColorBits, IsMinusOneWhenTheBackSurfaceWillNotLock) {
    namespace ddraw = kivo::testing::ddraw;
    RunAt(16, false, [](GraphicsApp& self) {
        const size_t before = kivo::panel::debug_output().size();
        ddraw::fail(ddraw::FailingCall::lock);
        DWORD red = 7;
        EXPECT_EQ(self.CountColorBits(&red, nullptr, nullptr), -1);
        EXPECT_EQ(red, 7u);
        EXPECT_TRUE(gfxtest::LinesSince(before).empty());
        // The first refusal was used up by the count above, so another is armed for this step. The
        // depth of 16 is still found, as it does not hang on the lock; the color bits alone become
        // -1.
        ddraw::fail(ddraw::FailingCall::lock);
        EXPECT_EQ(self.UpdatePixelDepth(), 16);
        EXPECT_EQ(self.GetColorBits(), -1);
        ddraw::clear_failures();
        // The -1 does not stick: the same step with a working lock records 16 again.
        EXPECT_EQ(self.UpdatePixelDepth(), 16);
        EXPECT_EQ(self.GetColorBits(), 16);
    });
}

TEST(ColorMatch, GivesTheNativeValueAndLeavesTheCornerAsItWas) {
    for (int depth : {16, 32}) {
        SCOPED_TRACE(depth);
        RunAt(depth, false, [&](GraphicsApp& self) {
            IDirectDrawSurface7* sprite = self.SelectSurface(0);
            const uint32_t corner = depth == 16 ? 0x1234u : 0x00123456u;
            gfxtest::SetPixelRaw(sprite, 0, 0, corner);
            // A neighbor of 0xFFFF makes a read that is too wide visible: at 16 bits, four bytes
            // from the corner hold 0xFFFF1234, and the result must be 0x1234.
            gfxtest::SetPixelRaw(sprite, 1, 0, 0xFFFF);
            EXPECT_EQ(self.ColorMatch(sprite, CLR_INVALID),
                      depth == 16 ? (0xFFFFu << 16 | corner) & 0xFFFF : corner);
            // A COLORREF holds red in its low byte, while the surface has it at the top: RGB(255,
            // 0, 0) is 0x0000FF as a color and 0xF800 or 0xFF0000 as a pixel.
            EXPECT_EQ(self.ColorMatch(sprite, RGB(255, 0, 0)), depth == 16 ? 0xF800u : 0xFF0000u);
            EXPECT_EQ(self.ColorMatch(sprite, RGB(0, 0, 255)), depth == 16 ? 0x001Fu : 0x0000FFu);
            EXPECT_EQ(Pixel(sprite, 0, 0), corner);
            EXPECT_EQ(self.ColorMatch(nullptr, 0), CLR_INVALID);
        });
    }
}

// ---- Brightness ----

struct BrightnessCase {
    const char* name;
    int desktop;
    bool rgb555;
    uint32_t white;
    uint32_t half; // white at level 128
    uint32_t color;
    uint32_t colorHalf;
    uint32_t significant = 0xFFFFFFFF; // the bits that hold color
};

class Brightness : public testing::TestWithParam<BrightnessCase> {};

TEST_P(Brightness, ScalesEveryChannelInTheSurfacesOwnFormat) {
    const BrightnessCase c = GetParam();
    RunAt(c.desktop, c.rgb555, [&](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        // This lambda hides the imported Pixel and drops the bits without color, so the checks
        // below compare color alone.
        auto Pixel = [&](IDirectDrawSurface7* surface, int x, int y) {
            return gfxtest::Pixel(surface, x, y) & c.significant;
        };
        // The pass scales the pixels in place, so each level needs a fresh picture; without one it
        // would scale what the last pass left.
        auto paint = [&] {
            gfxtest::Fill(back, c.white);
            gfxtest::FillRectRaw(back, RECT{600, 400, 640, 480}, c.color);
        };
        paint();
        self.ApplyBrightness(); // level 256: untouched
        EXPECT_EQ(Pixel(back, 0, 0), c.white);

        self.m_brightness = 128;
        paint();
        self.ApplyBrightness();
        EXPECT_EQ(Pixel(back, 0, 0), c.half);
        // The last pixel shows that the pass reaches the end of the last row. The one at x = 599
        // lies just left of the rectangle, whose columns run from 600 to 639, and must be half
        // white.
        EXPECT_EQ(Pixel(back, 639, 479), c.colorHalf);
        EXPECT_EQ(Pixel(back, 599, 479), c.half);

        self.m_brightness = 0;
        paint();
        self.ApplyBrightness();
        EXPECT_EQ(Pixel(back, 320, 240), 0u);
        EXPECT_EQ(Pixel(back, 639, 479), 0u);

        // Without the clamp a full 5-bit channel would become 31 * 1000 / 256 = 121, which does
        // not fit its field and would run into the next one.
        self.m_brightness = 1000; // clamped to 256: unchanged, nothing carried
        paint();
        self.ApplyBrightness();
        EXPECT_EQ(Pixel(back, 0, 0), c.white);
        self.m_brightness = -5; // clamped to 0
        paint();
        self.ApplyBrightness();
        EXPECT_EQ(Pixel(back, 0, 0), 0u);
    });
}

// Half is each channel times 128 / 256, rounded down. In 5-6-5 white that takes 31 to 15 and 63 to
// 31, so 15 << 11 | 31 << 5 | 15 = 0x7BEF. In eight bits 0xFF becomes 0x7F and 0x80 becomes 0x40.
INSTANTIATE_TEST_SUITE_P(
    Formats, Brightness,
    testing::Values(BrightnessCase{"Rgb565", 16, false, 0xFFFF, 0x7BEF, 0x07E0, 0x03E0},
                    BrightnessCase{"Rgb555", 16, true, 0x7FFF, 0x3DEF, 0x03E0, 0x01E0},
                    BrightnessCase{"Bgr24", 24, false, 0xFFFFFF, 0x7F7F7F, 0xFF8000, 0x7F4000},
                    BrightnessCase{"Xrgb8888", 32, false, 0xFFFFFF, 0x7F7F7F, 0x00FF8000, 0x7F4000,
                                   0xFFFFFF}),
    [](const testing::TestParamInfo<BrightnessCase>& param) {
        return std::string(param.param.name);
    });

// At level 256 the pass does not touch the back surface at all; at any other level a back
// surface that will not lock keeps its frame as it is.
TEST(Brightness, FullLevelTakesNoLockAndARefusedLockSkipsThePass) {
    namespace ddraw = kivo::testing::ddraw;
    RunAt(16, false, [](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        gfxtest::Fill(back, 0xFFFF);
        ddraw::fail(ddraw::FailingCall::lock, {.times = -1});
        self.ApplyBrightness();
        // A count of 0 here proves that no lock was tried, as the refusal is already armed.
        EXPECT_EQ(ddraw::failures_answered(ddraw::FailingCall::lock), 0);
        self.m_brightness = 128;
        self.ApplyBrightness();
        EXPECT_EQ(ddraw::failures_answered(ddraw::FailingCall::lock), 1);
        ddraw::clear_failures();
        EXPECT_EQ(Pixel(back, 0, 0), 0xFFFFu);
    });
}

// The pass follows the surface in windowed mode, whatever depth the display was
// configured with: a 32-bit desktop under a 16-bit configuration gets 32-bit pixels.
TEST(Brightness, FollowsTheSurfaceNotTheConfiguredDepth) {
    RunAt(
        32, false,
        [](GraphicsApp& self) {
            IDirectDrawSurface7* back = self.GetBackSurface();
            gfxtest::Fill(back, 0xFFFFFF);
            self.m_brightness = 128;
            self.ApplyBrightness();
            EXPECT_EQ(Pixel(back, 0, 0) & 0xFFFFFF, 0x7F7F7Fu);
            EXPECT_EQ(Pixel(back, 1, 0) & 0xFFFFFF, 0x7F7F7Fu);
            // A pass that took the pixels for 16-bit ones would cover 1280 of a row's 2560 bytes
            // and stop at x = 319, so the far pixel has to be checked too.
            EXPECT_EQ(Pixel(back, 639, 479) & 0xFFFFFF, 0x7F7F7Fu);
        },
        16);
}

// A display configured below 16 bits never gets the pass, whatever its surfaces hold; its
// back DIB is made with a full table of palette indexes.
TEST(Brightness, NeverRunsAtADisplayDepthOf8) {
    RunAt(
        32, false,
        [](GraphicsApp& self) {
            EXPECT_EQ(self.GetDisplayDepth(), 8);
            gfxtest::Fill(self.GetBackSurface(), 0xFFFFFF);
            // Level 0 would turn the surface black, so white afterwards means that the pass did
            // not run.
            self.m_brightness = 0;
            self.ApplyBrightness();
            EXPECT_EQ(Pixel(self.GetBackSurface(), 0, 0), 0xFFFFFFu);
        },
        8);
}

TEST(Brightness, PresentAppliesItToEveryComposedFrame) {
    RunAt(16, false, [](GraphicsApp& self) {
        self.FillBox(0, 0, 640, 480, RGB(255, 255, 255), XDRAW_BG2);
        self.m_brightness = 128;
        self.Present();
        EXPECT_EQ(Pixel(self.GetBackSurface(), 10, 10), 0x7BEFu);
        // The pass works on the composed back surface. BG2 keeps its full white, so the next frame
        // starts from unscaled pixels and does not darken further.
        EXPECT_EQ(Pixel(self.SelectSurface(XDRAW_BG2), 10, 10), 0xFFFFu);
    });
}

// ---- The raw frame copy ----

std::vector<uint16_t> RawPicture() {
    // Neighboring pixels differ, and so do the starts of neighboring rows: pixel (0, 0) is 1 and
    // pixel (0, 1) is 640 * 7 + 1 = 4481. The values wrap at 16 bits.
    std::vector<uint16_t> picture(640 * 480);
    for (size_t i = 0; i < picture.size(); ++i)
        picture[i] = static_cast<uint16_t>(i * 7 + 1);
    return picture;
}

TEST(CopyRawFrame, CopiesRowByRowOntoA16BitBackSurface) {
    RunAt(16, false, [](GraphicsApp& self) {
        const std::vector<uint16_t> picture = RawPicture();
        self.CopyRawFrame(picture.data(), 0);
        IDirectDrawSurface7* back = self.GetBackSurface();
        for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 1}, {321, 240}, {639, 479}}) {
            EXPECT_EQ(Pixel(back, x, y), picture[static_cast<size_t>(y * 640 + x)])
                << x << "," << y;
        }
        self.CopyRawFrame(nullptr, 0); // nothing to copy
    });
}

TEST(CopyRawFrame, CopiesNothingWhenTheBackSurfaceWillNotLock) {
    namespace ddraw = kivo::testing::ddraw;
    RunAt(16, false, [](GraphicsApp& self) {
        const std::vector<uint16_t> picture = RawPicture();
        gfxtest::Fill(self.GetBackSurface(), 0x1234);
        ddraw::fail(ddraw::FailingCall::lock);
        self.CopyRawFrame(picture.data(), 0);
        EXPECT_EQ(ddraw::failures_answered(ddraw::FailingCall::lock), 1);
        ddraw::clear_failures();
        EXPECT_EQ(Pixel(self.GetBackSurface(), 0, 0), 0x1234u);
    });
}

TEST(CopyRawFrame, CopiesNothingOntoASurfaceOfAnotherDepthOrASmallerSize) {
    RunAt(32, false, [](GraphicsApp& self) {
        const std::vector<uint16_t> picture = RawPicture();
        gfxtest::Fill(self.GetBackSurface(), 0x123456);
        self.CopyRawFrame(picture.data(), 0);
        EXPECT_EQ(Pixel(self.GetBackSurface(), 0, 0), 0x123456u);
    });
    // RunAt left the desktop at 32 bits. The second program needs 16, so that the size is the one
    // thing that can stop the copy.
    kivo::testing::ddraw::set_desktop_depth(16);
    GraphicsApp small;
    small.main = [](GraphicsApp& self) {
        self.SetDisplayConfig(320, 240, 16, 10);
        const std::vector<uint16_t> picture = RawPicture();
        gfxtest::Fill(self.GetBackSurface(), 0x1234);
        self.CopyRawFrame(picture.data(), 0);
        // The picture is 640 by 480 and the surface 320 by 240. Nothing is copied, not even the
        // part that would fit.
        EXPECT_EQ(Pixel(self.GetBackSurface(), 0, 0), 0x1234u);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

} // namespace
