// BitBlt: conversion between every pair of formats, clipping on every edge, the
// monochrome rules, raster operations, and contexts over pixels owned elsewhere.
#include <gtest/gtest.h>

#include <vector>

#include "core/gdi/draw_target.h"
#include "gdi_fixture.h"

namespace kivo::test {
namespace {

// The same value in COLORREF and in xrgb8888 order, so it can be compared with raw pixels as well
// as with GetPixel results.
constexpr COLORREF white = 0xFFFFFF;

// Colors every format holds exactly (their channels' low bits repeat their top bits).
const COLORREF exact_colors[] = {RGB(0, 0, 0),         RGB(255, 255, 255), RGB(255, 0, 0),
                                 RGB(0, 255, 0),       RGB(0, 0, 255),     RGB(255, 0, 255),
                                 RGB(0x84, 0x10, 0x42)};

struct FormatPair {
    Layout from, to;
};

std::vector<FormatPair> all_pairs() {
    std::vector<FormatPair> pairs;
    for (const Layout& a : direct_layouts())
        for (const Layout& b : direct_layouts())
            pairs.push_back({a, b});
    return pairs;
}

class Conversion : public ::testing::TestWithParam<FormatPair> {};

TEST_P(Conversion, KnownImageArrivesWithItsColors) {
    const auto& [from, to] = GetParam();
    constexpr int n = sizeof exact_colors / sizeof exact_colors[0];
    for (bool top_down : {true, false}) {
        SCOPED_TRACE(top_down ? "top-down" : "bottom-up");
        // The destination has the opposite row order to the source, so each pass also crosses
        // top-down with bottom-up. It is two columns wider and one row taller, which leaves a
        // border the copy must not touch.
        DibDc source(n, 2, from, top_down), dest(n + 2, 3, to, !top_down);
        dest.fill(white);
        for (int x = 0; x < n; ++x) {
            SetPixelV(source.dc(), x, 0, exact_colors[x]);
            // The second row holds the colors in reverse, so a copy that swaps the rows is
            // noticed.
            SetPixelV(source.dc(), x, 1, exact_colors[n - 1 - x]);
        }
        ASSERT_TRUE(BitBlt(dest.dc(), 1, 1, n, 2, source.dc(), 0, 0, SRCCOPY));
        for (int x = 0; x < n; ++x) {
            EXPECT_EQ(GetPixel(dest.dc(), x + 1, 1), exact_colors[x]) << x;
            EXPECT_EQ(GetPixel(dest.dc(), x + 1, 2), exact_colors[n - 1 - x]) << x;
        }
        // The image covers columns 1 to n and rows 1 to 2. These three pixels lie just left of it,
        // right of it and above it.
        EXPECT_EQ(GetPixel(dest.dc(), 0, 1), white);
        EXPECT_EQ(GetPixel(dest.dc(), n + 1, 1), white);
        EXPECT_EQ(GetPixel(dest.dc(), 1, 0), white);
    }
}

TEST_P(Conversion, NearColorsBecomeWhatSetPixelWouldWrite) {
    const auto& [from, to] = GetParam();
    DibDc source(1, 1, from), dest(1, 1, to), direct(1, 1, to);
    const COLORREF odd = RGB(0x12, 0x35, 0x9B);
    SetPixelV(source.dc(), 0, 0, odd);
    BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, SRCCOPY);
    // The source may already have rounded the color when it was set, so the reference is made from
    // what the source really holds and not from the original value.
    SetPixelV(direct.dc(), 0, 0, GetPixel(source.dc(), 0, 0));
    EXPECT_EQ(GetPixel(dest.dc(), 0, 0), GetPixel(direct.dc(), 0, 0));
}

INSTANTIATE_TEST_SUITE_P(AllPairs, Conversion, ::testing::ValuesIn(all_pairs()),
                         [](const auto& param_info) {
                             return std::string(param_info.param.from.name) + "_to_" +
                                    param_info.param.to.name;
                         });

TEST(IndexedConversion, PaletteColorsGoBothWays) {
    DibInfo info = dib_info(4, -1, 4);
    info.header.biClrUsed = 4;
    info.colors[0] = 0x000000;
    info.colors[1] = 0xFF0000;
    info.colors[2] = 0x00FF00;
    info.colors[3] = 0x0000FF;
    DibDc indexed(info);
    indexed.bits()[0] = 0x01;
    indexed.bits()[1] = 0x23;
    const Layout xrgb{"xrgb8888", 32, 0, 0, 0};
    DibDc direct(4, 1, xrgb);
    BitBlt(direct.dc(), 0, 0, 4, 1, indexed.dc(), 0, 0, SRCCOPY);
    const COLORREF expected[] = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(GetPixel(direct.dc(), x, 0), expected[x]);
    // Back again, reversed, onto the indexed bitmap: the nearest entries.
    std::memset(indexed.bits(), 0, 4);
    for (int x = 0; x < 4; ++x)
        SetPixelV(direct.dc(), x, 0, expected[3 - x]);
    BitBlt(indexed.dc(), 0, 0, 4, 1, direct.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(indexed.bits()[0], 0x32);
    EXPECT_EQ(indexed.bits()[1], 0x10);
}

// Clipping: a 4 × 4 source of distinct colors copied onto an 8 × 6 destination at
// every kind of offset; each destination pixel must hold the source pixel that maps to
// it, or stay white.
struct ClipCase {
    const char* name;
    // Destination position, size and source position, in the order BitBlt takes them.
    int x, y, w, h, sx, sy;
};

class Clipping : public ::testing::TestWithParam<ClipCase> {};

TEST_P(Clipping, EveryPixelLandsWhereItMapsOrNowhere) {
    const ClipCase& c = GetParam();
    const Layout l24{"bgr24", 24, 0, 0, 0}, l16{"rgb565", 16, 0xF800, 0x07E0, 0x001F};
    DibDc source(4, 4, l24), dest(8, 6, l16);
    dest.fill(white);
    auto color_at = [](int x, int y) { return RGB(x * 64, y * 64, 8); };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            SetPixelV(source.dc(), x, y, color_at(x, y));
    EXPECT_TRUE(BitBlt(dest.dc(), c.x, c.y, c.w, c.h, source.dc(), c.sx, c.sy, SRCCOPY));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            int sx = x - c.x + c.sx, sy = y - c.y + c.sy;
            bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h && sx >= 0 &&
                          sx < 4 && sy >= 0 && sy < 4;
            COLORREF expected = white;
            if (inside) {
                // Through the 16-bit destination's own rounding.
                DibDc one(1, 1, l16);
                expected = SetPixel(one.dc(), 0, 0, color_at(sx, sy));
            }
            EXPECT_EQ(GetPixel(dest.dc(), x, y), expected) << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(Edges, Clipping,
                         ::testing::Values(ClipCase{"inside", 2, 1, 4, 4, 0, 0},
                                           ClipCase{"dest_negative", -2, -1, 4, 4, 0, 0},
                                           ClipCase{"dest_beyond", 6, 4, 4, 4, 0, 0},
                                           ClipCase{"source_negative", 1, 1, 4, 4, -2, -3},
                                           ClipCase{"source_beyond", 1, 1, 4, 4, 2, 3},
                                           ClipCase{"larger_than_both", -3, -3, 20, 20, -1, -1},
                                           ClipCase{"sub_rect", 3, 2, 2, 2, 1, 1},
                                           ClipCase{"entirely_outside", 9, 0, 4, 4, 0, 0},
                                           ClipCase{"source_entirely_outside", 0, 0, 4, 4, 5, 0},
                                           ClipCase{"zero_width", 0, 0, 0, 4, 0, 0},
                                           ClipCase{"negative_size", 4, 4, -2, -2, 0, 0}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(BlitWithinOneBitmap, OverlappingCopyMovesTheOriginalPixels) {
    const Layout l32{"xrgb8888", 32, 0, 0, 0};
    DibDc dib(6, 6, l32);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            SetPixelV(dib.dc(), x, y, RGB(x, y, 0));
    BitBlt(dib.dc(), 1, 1, 5, 5, dib.dc(), 0, 0, SRCCOPY);
    for (int y = 1; y < 6; ++y)
        for (int x = 1; x < 6; ++x)
            EXPECT_EQ(GetPixel(dib.dc(), x, y), RGB(x - 1, y - 1, 0)) << x << "," << y;
}

TEST(RasterOps, CombineSourceAndDestination) {
    const Layout l32{"xrgb8888", 32, 0, 0, 0};
    DibDc source(1, 1, l32), dest(1, 1, l32);
    SetPixelV(source.dc(), 0, 0, RGB(0xF0, 0x0F, 0x33));
    // The operations work bit by bit on each channel. For red, 0xF0 with 0xCC gives 0xFC for
    // SRCPAINT, 0xC0 for SRCAND and 0x3C for SRCINVERT.
    struct Case {
        DWORD rop;
        COLORREF expected; // with destination RGB(0xCC, 0xCC, 0xCC)
    } cases[] = {
        {SRCCOPY, RGB(0xF0, 0x0F, 0x33)},    {SRCPAINT, RGB(0xFC, 0xCF, 0xFF)},
        {SRCAND, RGB(0xC0, 0x0C, 0x00)},     {SRCINVERT, RGB(0x3C, 0xC3, 0xFF)},
        {NOTSRCCOPY, RGB(0x0F, 0xF0, 0xCC)}, {DSTINVERT, RGB(0x33, 0x33, 0x33)},
        {BLACKNESS, RGB(0, 0, 0)},           {WHITENESS, white},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rop);
        // Every operation overwrites the pixel, so the starting color is put back before each
        // case.
        SetPixelV(dest.dc(), 0, 0, RGB(0xCC, 0xCC, 0xCC));
        EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, c.rop));
        EXPECT_EQ(GetPixel(dest.dc(), 0, 0), c.expected);
    }
    // An operation code that isn't supported fails, and so does one that needs a source when none
    // is given.
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 1, 1, source.dc(), 0, 0, 0x00123456));
    EXPECT_FALSE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    // No source needed for these.
    EXPECT_TRUE(BitBlt(dest.dc(), 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

TEST(RasterOps, PatCopyFillsWithTheSelectedBrush) {
    const Layout l16{"rgb565", 16, 0xF800, 0x07E0, 0x001F};
    DibDc dest(4, 4, l16);
    // Magenta is exact in rgb565, so the pixels can be looked up by the very same color.
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 255));
    HGDIOBJ old = SelectObject(dest.dc(), brush);
    EXPECT_TRUE(PatBlt(dest.dc(), 1, 1, 2, 2, PATCOPY));
    EXPECT_EQ(pixels_of(dest.dc(), 4, 4, RGB(255, 0, 255)),
              (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {1, 2}, {2, 2}}));
    // SRCCOPY needs a source, which PatBlt has no way to supply.
    EXPECT_FALSE(PatBlt(dest.dc(), 0, 0, 1, 1, SRCCOPY));
    // The brush has to leave the context before it is deleted; GDI objects should not be deleted
    // while selected.
    SelectObject(dest.dc(), old);
    DeleteObject(brush);
}

TEST(Monochrome, DeviceBitmapsMapThroughTextAndBackgroundColors) {
    const Layout l32{"xrgb8888", 32, 0, 0, 0};
    DibDc color(2, 1, l32);
    HDC mono_dc = CreateCompatibleDC(nullptr);
    HBITMAP mono = CreateCompatibleBitmap(mono_dc, 2, 1); // the default bitmap is monochrome
    BITMAP bm{};
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    HGDIOBJ old = SelectObject(mono_dc, mono);

    // Color to monochrome: the source's background color becomes 1 (white), all else 0.
    SetPixelV(color.dc(), 0, 0, RGB(10, 20, 30));
    SetPixelV(color.dc(), 1, 0, RGB(200, 200, 200));
    // The background color that decides which pixels become 1 belongs to the source context, not
    // to the monochrome one.
    SetBkColor(color.dc(), RGB(10, 20, 30));
    BitBlt(mono_dc, 0, 0, 2, 1, color.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono_dc, 0, 0), white);
    EXPECT_EQ(GetPixel(mono_dc, 1, 0), RGB(0, 0, 0));

    // Monochrome to color: 0 takes the destination's text color, 1 its background color.
    SetTextColor(color.dc(), RGB(0, 0, 255));
    SetBkColor(color.dc(), RGB(0, 255, 0));
    BitBlt(color.dc(), 0, 0, 2, 1, mono_dc, 0, 0, SRCCOPY);
    // The monochrome row still holds 1, 0 from the first copy, so the left pixel takes the
    // background green and the right one the text blue.
    EXPECT_EQ(GetPixel(color.dc(), 0, 0), RGB(0, 255, 0));
    EXPECT_EQ(GetPixel(color.dc(), 1, 0), RGB(0, 0, 255));
    SelectObject(mono_dc, old);
    DeleteObject(mono);
    DeleteDC(mono_dc);
}

// A context over pixels owned elsewhere: drawing lands at the origin, inside the clip,
// and the owner hears which pixels changed.
class FakeWindow : public gdi::DrawTarget {
  public:
    FakeWindow() : memory(16 * 12, white) {}
    PixelView pixels() override {
        PixelView v;
        // The view points straight into the vector, so memory must not be resized while a context
        // may still draw through it.
        v.bits = reinterpret_cast<std::uint8_t*>(memory.data());
        v.width = 16;
        v.height = 12;
        // The pitch is in bytes: 16 pixels of 4 bytes each.
        v.pitch = 16 * 4;
        v.format = formats::xrgb8888;
        return v;
    }
    void changed(Rect dirty) override { reports.push_back(dirty); }
    // Rows follow one another from the top, so (2, 3) is element 3 * 16 + 2 = 50.
    std::uint32_t at(int x, int y) const { return memory[static_cast<std::size_t>(y * 16 + x)]; }

    std::vector<std::uint32_t> memory;
    // Collects each changed rectangle in the order reported, so a test can check both how many
    // there were and where.
    std::vector<Rect> reports;
};

TEST(TargetContext, DrawsAtItsOriginInsideItsClipAndReports) {
    auto window = std::make_shared<FakeWindow>();
    // The origin is the window pixel that the context calls (0, 0). The clip is a position and a
    // size in window coordinates, so it covers columns 2 to 11 and rows 3 to 8.
    HDC dc = gdi::create_target_dc(window, {2, 3}, Rect{2, 3, 10, 6});
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(255, 0, 0));
    // Reaches far past the window on all sides, so only the clip limits what is painted.
    RECT everything{-100, -100, 100, 100};
    FillRect(dc, &everything, brush);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            bool inside = x >= 2 && x < 12 && y >= 3 && y < 9;
            // Raw xrgb8888 memory holds red in the high byte, unlike the COLORREF used for the
            // brush.
            EXPECT_EQ(window->at(x, y), inside ? 0xFF0000u : white) << x << "," << y;
        }
    ASSERT_EQ(window->reports.size(), 1u);
    // One fill gives one report, already cut to the clip and in window coordinates.
    EXPECT_EQ(window->reports[0], (Rect{2, 3, 10, 6}));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
    // Column 10 is window column 12: still inside the window, but just past the clip, so it can't
    // be read.
    EXPECT_EQ(GetPixel(dc, 10, 0), CLR_INVALID);
    EXPECT_EQ(GetPixel(dc, -1, 0), CLR_INVALID);

    // Copying out of it converts as from any other context.
    const Layout l16{"rgb565", 16, 0xF800, 0x07E0, 0x001F};
    DibDc copy(3, 1, l16);
    copy.fill(white);
    // Source column 9 is window column 11, the last one in the clip. The next two lie beyond it,
    // so their destination pixels keep the white fill.
    BitBlt(copy.dc(), 0, 0, 3, 1, dc, 9, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(copy.dc(), 0, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(copy.dc(), 1, 0), white); // beyond the clip: not read

    EXPECT_FALSE(DeleteDC(dc)); // target contexts end through their owner
    EXPECT_TRUE(gdi::destroy_target_dc(dc));
    // The first call ended the context, so a second one finds nothing to destroy, and reading
    // through the old handle gives CLR_INVALID.
    EXPECT_FALSE(gdi::destroy_target_dc(dc));
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    DeleteObject(brush);
}

} // namespace
} // namespace kivo::test
