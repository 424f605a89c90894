// Blt and BltFast through the API: rectangles, color keys at every format, fills,
// stretching, mirroring, overlapping copies and the key-run description.
#include <functional>
#include <string>

#include "ddraw_fixture.h"
#include "platform/gdi.h"
#include "testing/ddraw_panel.h"

namespace {

using Blits = DirectDrawTest;

// In each table row one rectangle is wrong and the other valid, so the refusal can be traced to a
// single cause.
TEST_F(Blits, RectanglesOutsideTheSurfacesAreRefused) {
    IDirectDrawSurface7* dst = offscreen(10, 10);
    IDirectDrawSurface7* src = offscreen(4, 4);
    struct Case {
        const char* name;
        RECT dest, source;
    };
    const Case cases[] = {
        {"dest past right", {8, 0, 12, 4}, {0, 0, 4, 4}},
        {"dest above", {0, -1, 4, 3}, {0, 0, 4, 4}},
        {"dest inverted", {4, 0, 0, 4}, {0, 0, 4, 4}},
        {"dest empty", {2, 2, 2, 6}, {0, 0, 4, 4}},
        {"source past bottom", {0, 0, 4, 4}, {0, 1, 4, 5}},
        {"source left of 0", {0, 0, 4, 4}, {-1, 0, 3, 4}},
    };
    // Each case is copied because Blt takes pointers to RECTs that are not const.
    for (Case c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dst->Blt(&c.dest, src, &c.source, DDBLT_WAIT, nullptr), DDERR_INVALIDRECT);
    }
    RECT whole{0, 0, 4, 4}, half{2, 0, 6, 4};
    // The source is 4 wide, so at x = 7 it would end at 11 on a surface 10 wide. In the next call
    // the source rectangle ends at 6 on a surface 4 wide.
    EXPECT_EQ(dst->BltFast(7, 0, src, &whole, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(0, 0, src, &half, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    // BltFast takes unsigned coordinates; this one is negative when read as a signed 32-bit
    // number.
    EXPECT_EQ(dst->BltFast(0x80000000u, 0, src, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    // Places whose far edge lies past the largest coordinate.
    EXPECT_EQ(dst->BltFast(0x7FFFFFFEu, 0, src, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(0, 0x7FFFFFFEu, src, nullptr, DDBLTFAST_WAIT), DDERR_INVALIDRECT);
    EXPECT_EQ(dst->BltFast(0x7FFFFFFEu, 0x7FFFFFFEu, src, nullptr,
                           DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT),
              DDERR_INVALIDRECT);
    // The right and bottom edges are not included, so a 4 × 4 picture at 6 ends exactly at 10 and
    // is allowed. The null rectangle stands for the whole source.
    EXPECT_EQ(dst->BltFast(6, 6, src, nullptr, DDBLTFAST_WAIT), DD_OK);
    // Without a source there is nothing to copy, and no flag asks for a fill.
    EXPECT_EQ(dst->Blt(nullptr, nullptr, nullptr, DDBLT_WAIT, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(Blits, ColorFillWritesTheValueInTheSurfacesFormat) {
    // The depth is set before the surface is made, because the test expects the surface to take
    // the desktop's format.
    kivo::testing::ddraw::set_desktop_depth(16);
    IDirectDrawSurface7* s = offscreen(6, 3);
    RECT area{1, 1, 4, 2};
    ASSERT_EQ(fill(s, 0xABCDF81F, &area), DD_OK); // only the low 16 bits are a pixel
    // The area covers x 1 to 3 of row 1 alone, as right and bottom are not part of it.
    EXPECT_EQ(row(s, 1, 6), (std::vector<std::uint32_t>{0, 0xF81F, 0xF81F, 0xF81F, 0, 0}));
    EXPECT_EQ(row(s, 0, 6), std::vector<std::uint32_t>(6, 0));

    DDBLTFX fx{};
    // Any size other than that of the structure is refused, and so is a fill without the structure
    // that carries its color.
    fx.dwSize = 96;
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, nullptr), DDERR_INVALIDPARAMS);
}

struct KeyCase {
    const char* name;
    int depth;
    bool rgb555;
    std::uint32_t key, a, b, background;
    std::uint32_t key_with_spare_bits; // the key's color with bits outside the color set
};

class KeyedBlits : public DirectDrawTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyedBlits, KeyPixelsAreLeftOutAndOthersCopied) {
    const KeyCase& c = GetParam();
    kivo::testing::ddraw::set_desktop_depth(c.depth, c.rgb555);
    IDirectDrawSurface7* src = offscreen(5, 1);
    IDirectDrawSurface7* dst = offscreen(5, 1);
    // Keys stand at both ends and between the opaque pixels. The last one has spare bits set where
    // the format has any, and must still count as the key.
    set_row(src, 0, {c.key, c.a, c.key, c.b, c.key_with_spare_bits});
    ASSERT_EQ(set_key(src, c.key), DD_OK);
    const std::vector<std::uint32_t> keyed{c.background, c.a, c.background, c.b, c.background};

    // The key stays set on the source throughout, so the two ways without a key flag show that
    // setting a key does not by itself make a blit keyed.
    struct Way {
        const char* name;
        std::function<HRESULT()> blit;
        bool keyed;
    };
    RECT whole{0, 0, 5, 1};
    const Way ways[] = {
        {"BltFast with the key",
         [&] { return dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT); },
         true},
        {"Blt with the key",
         [&] { return dst->Blt(&whole, src, &whole, DDBLT_KEYSRC | DDBLT_WAIT, nullptr); }, true},
        {"BltFast without",
         [&] { return dst->BltFast(0, 0, src, nullptr, DDBLTFAST_NOCOLORKEY | DDBLTFAST_WAIT); },
         false},
        {"Blt without", [&] { return dst->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr); },
         false},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // Filled again for each way, so that the pixels left out show the background and not what
        // the previous way drew.
        ASSERT_EQ(fill(dst, c.background), DD_OK);
        ASSERT_EQ(way.blit(), DD_OK);
        EXPECT_EQ(row(dst, 0, 5), way.keyed ? keyed : row(src, 0, 5));
    }
}

// In each row b differs from the key in a single bit, so a comparison that drops a color bit would
// leave it out by mistake. Only the 32-bit and RGB 555 rows have spare bits: 0xFC1F is 0x7C1F with
// the top bit set.
const KeyCase key_cases[] = {
    {"32 bits", 32, false, 0xFF00FF, 0x00FF00, 0xFE00FF, 0x123456, 0xAAFF00FF},
    {"24 bits", 24, false, 0xFF00FF, 0x00FF00, 0xFE00FF, 0x123456, 0xFF00FF},
    {"RGB 565", 16, false, 0xF81F, 0x07E0, 0xF81E, 0x1234, 0xF81F},
    {"RGB 555", 16, true, 0x7C1F, 0x03E0, 0x7C1E, 0x1234, 0xFC1F},
    {"8 bits", 8, false, 0xE3, 0x1C, 0xE2, 0x12, 0xE3},
};
INSTANTIATE_TEST_SUITE_P(Formats, KeyedBlits, ::testing::ValuesIn(key_cases),
                         [](const auto& param_info) {
                             // GoogleTest does not allow spaces in test names.
                             std::string name = param_info.param.name;
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

TEST_F(Blits, KeyRangesLeaveOutEveryValueBetweenLowAndHigh) {
    IDirectDrawSurface7* src = offscreen(4, 1);
    IDirectDrawSurface7* dst = offscreen(4, 1);
    set_row(src, 0, {0x10, 0x18, 0x20, 0x21});
    DDCOLORKEY range{0x10, 0x20};
    // DDCKEY_COLORSPACE asks for a range, with both ends included: 0x20 is left out and 0x21 is
    // the first value drawn.
    ASSERT_EQ(src->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &range), DD_OK);
    ASSERT_EQ(fill(dst, 7), DD_OK);
    ASSERT_EQ(dst->BltFast(0, 0, src, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(row(dst, 0, 4), (std::vector<std::uint32_t>{7, 7, 7, 0x21}));
}

TEST_F(Blits, StretchAndMirrorSmallPictures) {
    IDirectDrawSurface7* src = offscreen(3, 2);
    set_row(src, 0, {1, 2, 3});
    set_row(src, 1, {4, 5, 6});
    IDirectDrawSurface7* big = offscreen(6, 4);
    // Null rectangles mean the whole surfaces, so 3 × 2 becomes 6 × 4 and each pixel a 2 × 2
    // block.
    ASSERT_EQ(big->Blt(nullptr, src, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(row(big, 0, 6), (std::vector<std::uint32_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(row(big, 1, 6), (std::vector<std::uint32_t>{1, 1, 2, 2, 3, 3}));
    EXPECT_EQ(row(big, 3, 6), (std::vector<std::uint32_t>{4, 4, 5, 5, 6, 6}));

    struct Case {
        const char* name;
        DWORD fx;
        std::vector<std::uint32_t> top, bottom;
    };
    // Mirroring both ways and turning by 180 degrees must give the same picture: 1 2 3 over 4 5 6
    // becomes 6 5 4 over 3 2 1.
    const Case cases[] = {
        {"left-right", DDBLTFX_MIRRORLEFTRIGHT, {3, 2, 1}, {6, 5, 4}},
        {"up-down", DDBLTFX_MIRRORUPDOWN, {4, 5, 6}, {1, 2, 3}},
        {"half a turn", DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN, {6, 5, 4}, {3, 2, 1}},
        {"rotate 180", DDBLTFX_ROTATE180, {6, 5, 4}, {3, 2, 1}},
    };
    IDirectDrawSurface7* turned = offscreen(3, 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwDDFX = c.fx;
        ASSERT_EQ(turned->Blt(nullptr, src, nullptr, DDBLT_DDFX, &fx), DD_OK);
        EXPECT_EQ(row(turned, 0, 3), c.top);
        EXPECT_EQ(row(turned, 1, 3), c.bottom);
    }
}

TEST_F(Blits, OverlappingBlitsWithinOneSurfaceReadTheOldPixels) {
    IDirectDrawSurface7* s = offscreen(6, 3);
    // The tens give the row and the units the column plus one, so each value tells where it came
    // from.
    for (int y = 0; y < 3; ++y)
        set_row(
            s, y,
            {1u + 10u * y, 2u + 10u * y, 3u + 10u * y, 4u + 10u * y, 5u + 10u * y, 6u + 10u * y});
    RECT from{0, 0, 4, 2};
    ASSERT_EQ(s->BltFast(1, 1, s, &from, DDBLTFAST_WAIT), DD_OK);
    EXPECT_EQ(row(s, 0, 6), (std::vector<std::uint32_t>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(row(s, 1, 6), (std::vector<std::uint32_t>{11, 1, 2, 3, 4, 16}));
    // Copied from the top down, row 1 would be drawn over before row 2 read it, and row 2 would
    // get 11, 1, 2, 3 in place of 11, 12, 13, 14.
    EXPECT_EQ(row(s, 2, 6), (std::vector<std::uint32_t>{21, 11, 12, 13, 14, 26}));

    // Keyed, onto the rows below its source: row 2 takes row 1 as it was before row 1 was
    // drawn over.
    RECT from_above{1, 0, 5, 2}, below{0, 1, 4, 3};
    ASSERT_EQ(set_key(s, 2), DD_OK);
    ASSERT_EQ(s->Blt(&below, s, &from_above, DDBLT_KEYSRC | DDBLT_WAIT, nullptr), DD_OK);
    // Row 0 offers 2, 3, 4, 5 to columns 0 to 3. The 2 is the key, so the 11 stays in column 0.
    EXPECT_EQ(row(s, 1, 6), (std::vector<std::uint32_t>{11, 3, 4, 5, 4, 16}));
    // The old row 1 offers 1, 2, 3, 4, and the key in second place keeps the 11 of column 1.
    EXPECT_EQ(row(s, 2, 6), (std::vector<std::uint32_t>{1, 11, 3, 4, 14, 26}));
}

// A keyed source keeps a description of its opaque runs after a few keyed blits; every way
// of writing into it must drop that description, or the next blit draws the old picture.
TEST_F(Blits, EveryWriteDropsTheKeyRunDescription) {
    struct Writer {
        const char* name;
        std::function<void(IDirectDrawSurface7* sprite, IDirectDrawSurface7* paint)> write;
    };
    // Each writer turns pixel 1 of the sprite (a key pixel) into 0x00ABCD.
    const Writer writers[] = {
        {"lock", [](auto* s, auto*) { set_pixel(s, 1, 0, 0x00ABCD); }},
        {"device context",
         [](auto* s, auto*) {
             HDC dc = nullptr;
             ASSERT_EQ(s->GetDC(&dc), DD_OK);
             // RGB puts red in the lowest byte, so this color is 0x00CDAB00 as a number, yet it is
             // stored in the surface as 0x00ABCD.
             SetPixelV(dc, 1, 0, RGB(0x00, 0xAB, 0xCD));
             ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
         }},
        {"blit onto it",
         [](auto* s, auto* paint) {
             RECT to{1, 0, 2, 1}, from{0, 0, 1, 1};
             ASSERT_EQ(s->Blt(&to, paint, &from, DDBLT_WAIT, nullptr), DD_OK);
         }},
        {"fast blit onto it",
         [](auto* s, auto* paint) {
             RECT from{0, 0, 1, 1};
             ASSERT_EQ(s->BltFast(1, 0, paint, &from, DDBLTFAST_WAIT), DD_OK);
         }},
        {"color fill",
         [](auto* s, auto*) {
             RECT area{1, 0, 2, 1};
             ASSERT_EQ(fill(s, 0x00ABCD, &area), DD_OK);
         }},
    };
    // The sprite is drawn whole, or as a rectangle cut from a wider sheet (which keeps the
    // runs of each rectangle apart), by a fast blit or by Blt.
    struct Source {
        const char* name;
        int sheet_width;
        bool by_blt;
    };
    // The drawn piece is 64 wide each time, so it is the whole surface in the first case and a
    // part of the sheet in the others.
    const Source sources[] = {{"whole", 64, false}, {"cut", 80, false}, {"cut, Blt", 80, true}};
    for (const Writer& writer : writers)
        for (const Source& source : sources) {
            SCOPED_TRACE(std::string(writer.name) + ", " + source.name);
            // New surfaces for each pairing, so that neither uses nor runs from an earlier one
            // carry over.
            IDirectDrawSurface7* sprite = offscreen(source.sheet_width, 1);
            IDirectDrawSurface7* paint = offscreen(1, 1);
            IDirectDrawSurface7* dst = offscreen(64, 1);
            set_pixel(paint, 0, 0, 0x00ABCD);
            ASSERT_EQ(fill(sprite, 0xFF00FF), DD_OK);
            set_pixel(sprite, 0, 0, 0x111111);
            ASSERT_EQ(set_key(sprite, 0xFF00FF), DD_OK);
            RECT piece{0, 0, 64, 1};
            auto draw = [&] {
                if (source.by_blt) return dst->Blt(&piece, sprite, &piece, DDBLT_KEYSRC, nullptr);
                return dst->BltFast(0, 0, sprite, &piece, DDBLTFAST_SRCCOLORKEY);
            };
            for (int i = 0; i < 3; ++i) // the description is made on the second keyed use
                ASSERT_EQ(draw(), DD_OK);
            writer.write(sprite, paint);
            // The earlier draws left their picture here. Clearing it makes pixel 1 prove that the
            // last draw wrote it.
            ASSERT_EQ(fill(dst, 0), DD_OK);
            ASSERT_EQ(draw(), DD_OK);
            EXPECT_EQ(pixel(dst, 0, 0), 0x111111u);
            // With the old description this pixel would still count as key and stay 0. The checks
            // beside it show that the old opaque pixel is still drawn and that an untouched key
            // pixel is still left out.
            EXPECT_EQ(pixel(dst, 1, 0), 0x00ABCDu);
            EXPECT_EQ(pixel(dst, 2, 0), 0u);
        }
}

TEST_F(Blits, ChangingTheKeyDropsTheKeyRunDescription) {
    IDirectDrawSurface7* sprite = offscreen(32, 1);
    IDirectDrawSurface7* dst = offscreen(32, 1);
    ASSERT_EQ(fill(sprite, 0xFF00FF), DD_OK);
    set_pixel(sprite, 5, 0, 0x00FF00);
    ASSERT_EQ(set_key(sprite, 0xFF00FF), DD_OK);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(dst->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    // No pixel changes here, so setting the key must drop the description by itself. An old one
    // would draw pixel 5 and leave out pixel 0, the reverse of what is expected below.
    ASSERT_EQ(set_key(sprite, 0x00FF00), DD_OK);
    ASSERT_EQ(fill(dst, 0), DD_OK);
    ASSERT_EQ(dst->BltFast(0, 0, sprite, nullptr, DDBLTFAST_SRCCOLORKEY), DD_OK);
    EXPECT_EQ(pixel(dst, 0, 0), 0xFF00FFu);
    EXPECT_EQ(pixel(dst, 5, 0), 0u);
}

} // namespace
