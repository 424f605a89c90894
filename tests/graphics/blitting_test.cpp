// Sprite blits onto the back surface: the destination clipping (unzoomed and zoomed), the
// color key, the mirrored blit, stamps, the rectangle copies, and the half blend in every
// pixel format, with its key and its trimming to both surfaces.
#include <gtest/gtest.h>

#include <functional>

#include <testing/ddraw_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
using gfxtest::Pixel;

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGreen = RGB(0, 255, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kMagenta = RGB(255, 0, 255);

// Runs `body` on the script thread of a program whose windowed surfaces have the depth.
void RunAt(int depth, bool rgb555, const std::function<void(GraphicsApp&)>& body) {
    kivo::testing::ddraw::set_desktop_depth(depth, rgb555);
    GraphicsApp app;
    app.main = body;
    EXPECT_EQ(gfxtest::RunProgram(), 0);
}

// Sprite surface 0: columns 0..19 red, 20..39 green, rows 0..9; the back surface blue.
void PaintStripes(XDRAW& graphics) {
    graphics.FillBox(0, 0, 20, 10, kRed, 0);
    graphics.FillBox(20, 0, 20, 10, kGreen, 0);
    graphics.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
}

struct ClipCase {
    const char* name;
    int x, w, sourceX, zoomWidth, zoomHeight;
    std::vector<std::pair<int, COLORREF>> row; // back surface pixels of row 5
};

class DestinationClipping : public testing::TestWithParam<ClipCase> {};

TEST_P(DestinationClipping, CutsTheDestinationAndTheSourceAlike) {
    const ClipCase c = GetParam();
    RunAt(32, false, [&](GraphicsApp& self) {
        PaintStripes(self);
        EXPECT_EQ(self.DrawSprite(c.x, 0, c.w, 10, c.sourceX, 0, 0, c.zoomWidth, c.zoomHeight, 0),
                  DD_OK);
        for (const auto& [x, color] : c.row) {
            EXPECT_EQ(self.ReadPixel(x, 5, XDRAW_BACK), color) << "x " << x;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(
    Sprites, DestinationClipping,
    testing::Values(
        ClipCase{"RightEdge", 620, 40, 0, 0, 0, {{619, kBlue}, {620, kRed}, {639, kRed}}},
        ClipCase{"LeftEdge",
                 -10,
                 40,
                 0,
                 0,
                 0,
                 {{0, kRed}, {9, kRed}, {10, kGreen}, {29, kGreen}, {30, kBlue}}},
        ClipCase{"ZoomedRightEdge", 600, 40, 0, 80, 20, {{599, kBlue}, {600, kRed}, {639, kRed}}},
        ClipCase{"ZoomedLeftEdge",
                 -20,
                 40,
                 0,
                 80,
                 20,
                 {{0, kRed}, {19, kRed}, {20, kGreen}, {59, kGreen}, {60, kBlue}}},
        // Half of the 21 pixels cut is 10, truncated toward zero: the source starts at 10.
        ClipCase{"ZoomedLeftEdgeOddCut",
                 -21,
                 40,
                 0,
                 80,
                 20,
                 {{0, kRed}, {19, kRed}, {20, kGreen}, {58, kGreen}, {59, kBlue}}},
        ClipCase{"ZoomedInside",
                 100,
                 40,
                 0,
                 80,
                 20,
                 {{100, kRed}, {139, kRed}, {140, kGreen}, {179, kGreen}}}),
    [](const testing::TestParamInfo<ClipCase>& param) { return std::string(param.param.name); });

// The same cuts down the vertical axis: the stripes of sprite surface 0 run across, the
// table's x and width are read as y and height, and its zoom sizes are swapped. The frame
// is 160 pixels less tall than wide, so the cases at the right edge move up by 160 to lie
// at the bottom edge.
int RaisedBy(const ClipCase& c) {
    return c.x >= 600 ? 160 : 0;
}

void PaintCrossStripes(XDRAW& graphics) {
    graphics.FillBox(0, 0, 10, 20, kRed, 0);
    graphics.FillBox(0, 20, 10, 20, kGreen, 0);
    graphics.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
}

TEST_P(DestinationClipping, CutsTheVerticalAxisAlike) {
    const ClipCase c = GetParam();
    RunAt(32, false, [&](GraphicsApp& self) {
        PaintCrossStripes(self);
        EXPECT_EQ(self.DrawSprite(0, c.x - RaisedBy(c), 10, c.w, 0, c.sourceX, 0, c.zoomHeight,
                                  c.zoomWidth, 0),
                  DD_OK);
        for (const auto& [x, color] : c.row) {
            const int row = x - RaisedBy(c);
            EXPECT_EQ(self.ReadPixel(5, row, XDRAW_BACK), color) << "y " << row;
        }
    });
}

TEST(SpriteBlits, ASpriteWiderThanTheFrameOnBothSidesIsTrimmedOnTheRightOnly) {
    RunAt(32, false, [](GraphicsApp& self) {
        PaintStripes(self);
        // The left edge stays at -10, which DirectDraw refuses; the refusal comes back.
        EXPECT_NE(self.DrawSprite(-10, 0, 660, 10, 0, 0, 0, 0, 0, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(0, 5, XDRAW_BACK), kBlue);
    });
}

TEST(SpriteBlits, KeyPixelsAreLeftOutAndBadIndexesDrawNothing) {
    RunAt(16, false, [](GraphicsApp& self) {
        PaintStripes(self);
        self.FillBox(5, 0, 5, 10, kMagenta, 0);
        EXPECT_EQ(self.DrawSprite(100, 0, 40, 10, 0, 0, 0, 0, 0, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(100, 5, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(107, 5, XDRAW_BACK), kBlue); // key: the back shows through
        EXPECT_NE(self.DrawSprite(0, 0, 8, 8, 0, 0, 10, 0, 0, 0), DD_OK);
        EXPECT_NE(self.DrawSprite(0, 0, 8, 8, 0, 0, -1, 0, 0, 4), DD_OK);
        EXPECT_NE(self.StampSprite(0, 0, 8, 8, 0, 0, 10, 0, 0, 1), DD_OK);
        EXPECT_NE(self.DrawSpriteMirrored(0, 0, 8, 8, 0, 0, 10, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(0, 0, XDRAW_BACK), kBlue);
    });
}

TEST(SpriteBlits, AStretchedSpriteLeavesOutItsKeyToo) {
    RunAt(16, false, [](GraphicsApp& self) {
        PaintStripes(self);
        self.FillBox(0, 0, 10, 10, kMagenta, 0);
        EXPECT_EQ(self.DrawSprite(100, 0, 40, 10, 0, 0, 0, 80, 20, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(105, 5, XDRAW_BACK), kBlue);
        EXPECT_EQ(self.ReadPixel(125, 5, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(150, 15, XDRAW_BACK), kGreen);
    });
}

// Once the window is gone every blit and copy draws nothing and returns 0.
TEST(SpriteBlits, NothingIsDrawnOnceTheWindowIsGone) {
    RunAt(16, false, [](GraphicsApp& self) {
        PaintStripes(self);
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.FillBox(0, 0, 640, 480, kRed, XDRAW_BG1);
        self.Close();
        IDirectDrawSurface7* back = self.GetBackSurface();
        IDirectDrawSurface7* bg2 = self.SelectSurface(XDRAW_BG2);
        const uint32_t blue = Pixel(back, 0, 0);
        EXPECT_EQ(self.DrawSprite(0, 0, 20, 10, 0, 0, 0, 0, 0, 0), 0);
        EXPECT_EQ(self.DrawSprite(0, 0, 20, 10, 0, 0, 0, 0, 0, 4), 0);
        EXPECT_EQ(self.DrawSpriteMirrored(0, 0, 20, 10, 0, 0, 0, 0), 0);
        EXPECT_EQ(self.StampSprite(0, 0, 20, 10, 0, 0, 0, 0, 0, 1), 0);
        EXPECT_EQ(self.CopyBG(0, 0, 20, 10, 0, 0), 0);
        self.CopySpriteRect(0, 0, 20, 10, 1, 0, 0, 0);
        EXPECT_EQ(Pixel(back, 5, 5), blue);
        EXPECT_EQ(Pixel(bg2, 5, 5), blue);
        EXPECT_EQ(Pixel(self.SelectSurface(1), 5, 5), 0u);
    });
}

TEST(SpriteBlits, TheMirroredBlitTurnsTheImageByHalfATurnAndOnlyInModeZero) {
    RunAt(32, false, [](GraphicsApp& self) {
        PaintStripes(self);
        self.FillBox(0, 0, 40, 1, kMagenta, 0); // the top row; the key is not used here
        EXPECT_NE(self.DrawSpriteMirrored(100, 100, 40, 10, 0, 0, 0, 1), DD_OK);
        EXPECT_EQ(self.ReadPixel(100, 105, XDRAW_BACK), kBlue);
        EXPECT_EQ(self.DrawSpriteMirrored(100, 100, 40, 10, 0, 0, 0, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(100, 105, XDRAW_BACK), kGreen);
        EXPECT_EQ(self.ReadPixel(139, 105, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(120, 109, XDRAW_BACK), kMagenta); // the top row at the bottom
    });
}

// The mirrored blit is cut unzoomed, its source on the same side as its destination: at
// x = -10 the source loses its left 10 columns and what is left is shown turned.
TEST(SpriteBlits, TheMirroredBlitIsCutAtTheFrameOnTheSameSide) {
    RunAt(32, false, [](GraphicsApp& self) {
        PaintStripes(self);
        EXPECT_EQ(self.DrawSpriteMirrored(-10, 0, 40, 10, 0, 0, 0, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(0, 5, XDRAW_BACK), kGreen);
        EXPECT_EQ(self.ReadPixel(19, 5, XDRAW_BACK), kGreen);
        EXPECT_EQ(self.ReadPixel(20, 5, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(29, 5, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(30, 5, XDRAW_BACK), kBlue);
        EXPECT_EQ(self.DrawSpriteMirrored(610, 0, 40, 10, 0, 0, 0, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(610, 5, XDRAW_BACK), kGreen);
        EXPECT_EQ(self.ReadPixel(619, 5, XDRAW_BACK), kGreen);
        EXPECT_EQ(self.ReadPixel(620, 5, XDRAW_BACK), kRed);
        EXPECT_EQ(self.ReadPixel(639, 5, XDRAW_BACK), kRed);
    });
}

TEST(SpriteBlits, AStampLandsOnTheBackSurfaceAndBG2WithOrWithoutTheKey) {
    RunAt(16, false, [](GraphicsApp& self) {
        PaintStripes(self);
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BG2);
        self.FillBox(5, 0, 5, 10, kMagenta, 0);
        EXPECT_EQ(self.StampSprite(50, 50, 40, 10, 0, 0, 0, 0, 0, 1), DD_OK);
        for (int selector : {XDRAW_BACK, XDRAW_BG2}) {
            EXPECT_EQ(self.ReadPixel(50, 55, selector), kRed) << selector;
            EXPECT_EQ(self.ReadPixel(57, 55, selector), kBlue) << selector;
        }
        EXPECT_EQ(self.StampSprite(50, 50, 40, 10, 0, 0, 0, 80, 20, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(64, 55, XDRAW_BG2), kMagenta);
        EXPECT_EQ(self.ReadPixel(64, 55, XDRAW_BACK), kMagenta);
    });
}

TEST(SurfaceCopies, CopyBGAndCopySpriteRect) {
    RunAt(16, false, [](GraphicsApp& self) {
        self.FillBox(0, 0, 10, 10, kRed, XDRAW_BG1);
        self.FillBox(2, 2, 2, 2, kMagenta, XDRAW_BG1);
        EXPECT_EQ(self.CopyBG(100, 100, 10, 10, 0, 0), DD_OK);
        EXPECT_EQ(self.ReadPixel(100, 100, XDRAW_BG2), kRed);
        EXPECT_EQ(self.ReadPixel(102, 102, XDRAW_BG2), kMagenta); // no key

        PaintStripes(self);
        self.FillBox(0, 0, 40, 10, kGreen, 3);
        self.FillBox(5, 0, 5, 10, kMagenta, 0);
        self.CopySpriteRect(0, 0, 20, 10, 3, 0, 0, 0);
        EXPECT_EQ(self.ReadPixel(0, 5, 3), kRed);
        EXPECT_EQ(self.ReadPixel(7, 5, 3), kGreen);     // keyed
        self.CopySpriteRect(0, 0, 20, 10, 10, 0, 0, 0); // destination out of range
        self.CopySpriteRect(0, 0, 20, 10, 3, 0, 0, -1);
        EXPECT_EQ(self.ReadPixel(0, 5, 3), kRed);
    });
}

// ---- The half blend ----

struct BlendFormat {
    const char* name;
    int depth;
    bool rgb555;
    uint32_t white; // raw white; at 32 bits its fourth byte too, which the mix clears
    uint32_t color; // a raw source color
    uint32_t mixed; // white mixed with it
    uint32_t key;   // magenta, raw
};

class HalfBlend : public testing::TestWithParam<BlendFormat> {};

TEST_P(HalfBlend, MixesEveryPixelButTheKey) {
    const BlendFormat f = GetParam();
    RunAt(f.depth, f.rgb555, [&](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        IDirectDrawSurface7* sprite = self.SelectSurface(0);
        gfxtest::Fill(back, f.white);
        gfxtest::Fill(sprite, f.color);
        gfxtest::SetPixelRaw(sprite, 2, 0, f.key);
        for (int mode : {4, 8}) {
            gfxtest::Fill(back, f.white);
            EXPECT_EQ(self.DrawSprite(10, 10, 5, 3, 0, 0, 0, 99, 99, mode), DD_OK) << mode;
            EXPECT_EQ(Pixel(back, 10, 10), f.mixed) << mode;
            EXPECT_EQ(Pixel(back, 12, 10), f.white) << "key, mode " << mode;
            EXPECT_EQ(Pixel(back, 14, 12), f.mixed) << mode;
            EXPECT_EQ(Pixel(back, 15, 10), f.white) << mode;
            EXPECT_EQ(Pixel(back, 10, 13), f.white) << mode;
        }
        gfxtest::Fill(back, f.white);
        EXPECT_EQ(self.DrawSprite(10, 10, 5, 3, 0, 0, 0, 0, 0, 2), DD_OK);
        EXPECT_EQ(Pixel(back, 10, 10), f.white);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Formats, HalfBlend,
    testing::Values(BlendFormat{"Rgb565", 16, false, 0xFFFF, 0xF800, 0x7BEF + 0x7800, 0xF81F},
                    BlendFormat{"Rgb555", 16, true, 0x7FFF, 0x7C00, 0x3DEF + 0x3C00, 0x7C1F},
                    BlendFormat{"Bgr24", 24, false, 0xFFFFFF, 0xFF0000, 0xFF7F7F, 0xFF00FF},
                    BlendFormat{"Xrgb8888", 32, false, 0xFFFFFFFF, 0xFF0000, 0xFE7F7F, 0xFF00FF}),
    [](const testing::TestParamInfo<BlendFormat>& param) { return std::string(param.param.name); });

// Even widths on RGB 565 mix pixel pairs: the pairs start at the even pixel left of an odd
// x, and a pair with one key pixel is mixed whole.
TEST(HalfBlendPairs, AnEvenWidthAtAnOddXMixesOnePixelToTheLeft) {
    RunAt(16, false, [](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        IDirectDrawSurface7* sprite = self.SelectSurface(0);
        gfxtest::Fill(back, 0xFFFF);
        gfxtest::Fill(sprite, 0xF800);
        gfxtest::SetPixelRaw(sprite, 0, 0, 0xF81F); // one key pixel of the first pair
        EXPECT_EQ(self.DrawSprite(11, 0, 4, 1, 0, 0, 0, 0, 0, 4), DD_OK);
        EXPECT_EQ(Pixel(back, 9, 0), 0xFFFFu);
        EXPECT_EQ(Pixel(back, 10, 0), ((0xFFFFu >> 1) & 0x7BEF) + ((0xF81Fu >> 1) & 0x7BEF));
        EXPECT_EQ(Pixel(back, 13, 0), 0x7BEFu + 0x7800u);
        EXPECT_EQ(Pixel(back, 14, 0), 0xFFFFu);
        // A pair that is all key is left alone.
        gfxtest::SetPixelRaw(sprite, 1, 0, 0xF81F);
        gfxtest::Fill(back, 0xFFFF);
        self.DrawSprite(10, 0, 2, 1, 0, 0, 0, 0, 0, 4);
        EXPECT_EQ(Pixel(back, 10, 0), 0xFFFFu);
        EXPECT_EQ(Pixel(back, 11, 0), 0xFFFFu);
    });
}

// A key whose red and blue differ: the keyed blit and the blend leave out the same pixels
// (two whole pixel pairs, so that the pair path agrees too).
class BlendKey : public testing::TestWithParam<int> {};

TEST_P(BlendKey, IsTheKeyTheKeyedBlitUses) {
    RunAt(GetParam(), false, [](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        self.SetKeyColor(0, kRed);
        self.FillBox(0, 0, 8, 1, kGreen, 0);
        self.FillBox(2, 0, 4, 1, kRed, 0);
        self.FillBox(0, 0, 640, 480, kBlue, XDRAW_BACK);
        self.DrawSprite(0, 0, 8, 1, 0, 0, 0, 0, 0, 0);
        self.DrawSprite(0, 10, 8, 1, 0, 0, 0, 0, 0, 4);
        for (int x = 0; x < 8; ++x) {
            const bool keyed = Pixel(back, x, 0) == Pixel(back, 639, 479);
            const bool blendLeft = Pixel(back, x, 10) == Pixel(back, 639, 479);
            EXPECT_EQ(keyed, blendLeft) << "x " << x;
            EXPECT_EQ(keyed, x >= 2 && x < 6) << "x " << x;
        }
    });
}

INSTANTIATE_TEST_SUITE_P(Depths, BlendKey, testing::Values(16, 32),
                         [](const testing::TestParamInfo<int>& param) {
                             return std::to_string(param.param) + "Bits";
                         });

// On a 256-color display the surfaces have no color masks: the blend modes mix nothing,
// and the result is still the back surface's unlock.
TEST(HalfBlendFormats, APaletteDisplayIsLeftAsItIs) {
    RunAt(8, false, [](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        gfxtest::Fill(back, 0x10);
        gfxtest::Fill(self.SelectSurface(0), 0x20);
        for (int mode : {4, 8}) {
            EXPECT_EQ(self.DrawSprite(10, 10, 5, 3, 0, 0, 0, 0, 0, mode), DD_OK) << mode;
            EXPECT_EQ(Pixel(back, 10, 10), 0x10u) << mode;
        }
    });
}

// A blend whose back surface will not lock returns that refusal; one whose sprite surface
// will not lock gives the back surface back and returns that unlock's result. Either way
// nothing is mixed and both surfaces lock again afterwards.
TEST(HalfBlendLocks, ARefusedLockMixesNothingAndLeavesBothSurfacesUnlocked) {
    namespace ddraw = kivo::testing::ddraw;
    RunAt(16, false, [](GraphicsApp& self) {
        IDirectDrawSurface7* back = self.GetBackSurface();
        gfxtest::Fill(back, 0xFFFF);
        gfxtest::Fill(self.SelectSurface(0), 0xF800);
        ddraw::fail(ddraw::FailingCall::lock, {.result = DDERR_SURFACEBUSY});
        EXPECT_EQ(self.DrawSprite(10, 10, 5, 3, 0, 0, 0, 0, 0, 4), DDERR_SURFACEBUSY);
        ddraw::fail(ddraw::FailingCall::lock, {.pass = 1, .result = DDERR_SURFACEBUSY});
        EXPECT_EQ(self.DrawSprite(10, 10, 5, 3, 0, 0, 0, 0, 0, 4), DD_OK);
        EXPECT_EQ(ddraw::failures_answered(ddraw::FailingCall::lock), 1);
        ddraw::clear_failures();
        EXPECT_EQ(Pixel(back, 10, 10), 0xFFFFu);
        EXPECT_EQ(Pixel(self.SelectSurface(0), 0, 0), 0xF800u);
    });
}

struct TrimCase {
    const char* name;
    int x, y, w, h, sourceX, sourceY;
    int insideX, insideY; // a back pixel that is mixed
};

class HalfBlendTrim : public testing::TestWithParam<TrimCase> {};

// Rectangles that stick out of either surface are cut to both; nothing outside is read or
// written (the sanitizer builds watch the memory).
TEST_P(HalfBlendTrim, StaysInsideBothSurfaces) {
    const TrimCase c = GetParam();
    for (int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        RunAt(depth, false, [&](GraphicsApp& self) {
            IDirectDrawSurface7* back = self.GetBackSurface();
            gfxtest::Fill(back, 0);
            gfxtest::Fill(self.SelectSurface(0),
                          0xFEFEFE & ((1u << (depth == 32 ? 24 : depth)) - 1));
            EXPECT_EQ(self.DrawSprite(c.x, c.y, c.w, c.h, c.sourceX, c.sourceY, 0, 0, 0, 4), DD_OK);
            if (c.insideX >= 0) {
                EXPECT_NE(Pixel(back, c.insideX, c.insideY), 0u);
            }
        });
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, HalfBlendTrim,
    testing::Values(TrimCase{"PastTheBottomRight", 600, 470, 64, 64, 0, 0, 639, 479},
                    TrimCase{"LeftOfAndAboveTheFrame", -30, -20, 64, 64, 0, 0, 0, 0},
                    TrimCase{"SourcePastItsSurface", 0, 0, 64, 64, 620, 460, 19, 19},
                    TrimCase{"SourceBeforeItsSurface", 100, 100, 64, 64, -40, -50, 140, 150},
                    TrimCase{"HugeSizes", 0, 0, 1 << 30, 1 << 30, 0, 0, 639, 479},
                    TrimCase{"WhollyOutside", 700, 0, 64, 64, 0, 0, -1, -1},
                    TrimCase{"NegativeSize", 10, 10, -64, 64, 0, 0, -1, -1}),
    [](const testing::TestParamInfo<TrimCase>& param) { return std::string(param.param.name); });

} // namespace
