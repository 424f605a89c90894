// DIB sections: every depth and orientation, the descriptions GetObject gives, and the
// headers that are refused.
#include <gtest/gtest.h>

#include "gdi_fixture.h"

namespace kivo::test {
namespace {

// Checks section creation from two sides. The depth cases build a section at each listed bit
// depth, compare what GetObject reports with the request, then write straight into the returned
// memory and read it back through a context. The refusal cases start from a header that would be
// accepted, spoil it through a small function, and expect neither a bitmap nor a bits pointer. The
// separate tests at the end cover null input, the 16-bit default format and the two kinds of color
// table.
struct DepthCase {
    int bits;
    DWORD compression;
    int width;
    LONG row_bytes;
};

class DibDepths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DibDepths, RowsAreDwordAlignedInBothOrientations) {
    const DepthCase& c = GetParam();
    // A negative height asks for a top-down bitmap, a positive one for bottom-up.
    for (LONG height : {-3, 3}) {
        SCOPED_TRACE(height);
        DibInfo info = dib_info(c.width, height, c.bits, c.compression);
        // Entry 0 stays black and the rest become white, so a zero pixel reads as 0 and a pixel of
        // all one bits does not. The depth is tested before the shift, which keeps 1 << 32 from
        // being evaluated for the deep formats.
        for (int i = 1; c.bits <= 8 && i < (1 << c.bits); ++i)
            info.colors[i] = 0xFFFFFF;
        // With BI_BITFIELDS the three masks sit where the color table would start, in the order
        // red, green, blue.
        if (c.compression == BI_BITFIELDS) {
            info.colors[0] = c.bits == 16 ? 0xF800 : 0xFF0000;
            info.colors[1] = c.bits == 16 ? 0x07E0 : 0x00FF00;
            info.colors[2] = c.bits == 16 ? 0x001F : 0x0000FF;
        }
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bitmap, nullptr);
        ASSERT_NE(bits, nullptr);
        BITMAP bm{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof bm, &bm), static_cast<int>(sizeof(BITMAP)));
        EXPECT_EQ(bm.bmType, 0);
        EXPECT_EQ(bm.bmWidth, c.width);
        // BITMAP gives the height without its sign, so both orientations report 3; the sign
        // survives only in the DIBSECTION header read below.
        EXPECT_EQ(bm.bmHeight, 3);
        EXPECT_EQ(bm.bmWidthBytes, c.row_bytes);
        EXPECT_EQ(bm.bmPlanes, 1);
        EXPECT_EQ(bm.bmBitsPixel, c.bits);
        EXPECT_EQ(bm.bmBits, bits);

        // The buffer size selects the answer: the same handle that filled a BITMAP above fills the
        // longer DIBSECTION here.
        DIBSECTION ds{};
        ASSERT_EQ(GetObjectA(bitmap, sizeof ds, &ds), static_cast<int>(sizeof(DIBSECTION)));
        EXPECT_EQ(ds.dsBmih.biSize, 40u);
        EXPECT_EQ(ds.dsBmih.biHeight, height);
        // dib_info leaves biSizeImage at 0, so this value is worked out during creation: 8 bytes
        // times 3 rows gives 24 for the 1-bit case.
        EXPECT_EQ(ds.dsBmih.biSizeImage, static_cast<DWORD>(c.row_bytes * 3));
        EXPECT_EQ(ds.dsBmih.biCompression, c.compression);
        if (c.compression == BI_BITFIELDS) {
            EXPECT_EQ(ds.dsBitfields[1], info.colors[1]);
        }

        // The memory is the bitmap: the first row in memory is the top row of a top-down
        // bitmap and the bottom row of a bottom-up one.
        HDC dc = CreateCompatibleDC(nullptr);
        // The replaced bitmap is kept because the section must be deselected before DeleteObject
        // will accept it.
        HGDIOBJ old = SelectObject(dc, bitmap);
        // Sets one whole row, padding included, to one bits. For indexed depths that is the last
        // palette entry, which the loop above made white.
        std::memset(bits, 0xFF, static_cast<std::size_t>(c.row_bytes));
        EXPECT_NE(GetPixel(dc, 0, height < 0 ? 0 : 2), 0u);
        // The middle row is row 1 in either orientation, so it must still hold the zeros the
        // section started with.
        EXPECT_EQ(GetPixel(dc, 0, 1), 0u);
        SelectObject(dc, old);
        DeleteDC(dc);
        EXPECT_TRUE(DeleteObject(bitmap));
    }
}

// Rows round up to a multiple of 32 bits: 33 pixels of 1 bit take 64 bits, or 8 bytes, and 5
// pixels of 24 bits are 120 bits, rounded to 128, or 16 bytes. Only the 32-bit rows need no
// padding.
INSTANTIATE_TEST_SUITE_P(Depths, DibDepths,
                         ::testing::Values(DepthCase{1, BI_RGB, 33, 8}, DepthCase{4, BI_RGB, 9, 8},
                                           DepthCase{8, BI_RGB, 5, 8}, DepthCase{16, BI_RGB, 3, 8},
                                           DepthCase{16, BI_BITFIELDS, 3, 8},
                                           DepthCase{24, BI_RGB, 5, 16},
                                           DepthCase{32, BI_RGB, 3, 12},
                                           DepthCase{32, BI_BITFIELDS, 3, 12}));

struct BadHeader {
    const char* name;
    // The usage is passed along with the header so that a case can spoil the argument and leave
    // the header valid. Lambdas without captures convert to this plain pointer.
    void (*spoil)(DibInfo&, UINT& usage);
};

class DibRefusals : public ::testing::TestWithParam<BadHeader> {};

TEST_P(DibRefusals, BadHeadersGiveNoBitmap) {
    // Valid as it stands: 16 by 16, top-down, 32 bits, no compression. A refusal therefore comes
    // from what spoil changed.
    DibInfo info = dib_info(16, -16, 32);
    UINT usage = DIB_RGB_COLORS;
    GetParam().spoil(info, usage);
    // Starts as a non-null value, so the null check at the end proves that a failed call clears
    // the pointer.
    void* bits = reinterpret_cast<void*>(1);
    EXPECT_EQ(CreateDIBSection(nullptr, info.get(), usage, &bits, nullptr, 0), nullptr);
    EXPECT_EQ(bits, nullptr);
}

// The names become test names, so they must be unique and hold only letters, digits and
// underscores. INT32_MIN has its own case because it has no positive counterpart to use as a row
// count.
INSTANTIATE_TEST_SUITE_P(
    Headers, DibRefusals,
    ::testing::Values(BadHeader{"short_header", [](DibInfo& i, UINT&) { i.header.biSize = 12; }},
                      BadHeader{"odd_header_size", [](DibInfo& i, UINT&) { i.header.biSize = 44; }},
                      BadHeader{"zero_width", [](DibInfo& i, UINT&) { i.header.biWidth = 0; }},
                      BadHeader{"negative_width", [](DibInfo& i, UINT&) { i.header.biWidth = -4; }},
                      BadHeader{"zero_height", [](DibInfo& i, UINT&) { i.header.biHeight = 0; }},
                      BadHeader{"most_negative_height",
                                [](DibInfo& i, UINT&) { i.header.biHeight = INT32_MIN; }},
                      BadHeader{"two_planes", [](DibInfo& i, UINT&) { i.header.biPlanes = 2; }},
                      BadHeader{"bit_count_7", [](DibInfo& i, UINT&) { i.header.biBitCount = 7; }},
                      BadHeader{"bit_count_0", [](DibInfo& i, UINT&) { i.header.biBitCount = 0; }},
                      BadHeader{"rle8",
                                [](DibInfo& i, UINT&) {
                                    // The depth is set to the one RLE8 belongs to, so the refusal
                                    // is about the compression and not a mismatch.
                                    i.header.biBitCount = 8;
                                    i.header.biCompression = BI_RLE8;
                                }},
                      BadHeader{"rle4",
                                [](DibInfo& i, UINT&) {
                                    i.header.biBitCount = 4;
                                    i.header.biCompression = BI_RLE4;
                                }},
                      BadHeader{"png", [](DibInfo& i, UINT&) { i.header.biCompression = BI_PNG; }},
                      BadHeader{"bitfields_at_24",
                                [](DibInfo& i, UINT&) {
                                    i.header.biBitCount = 24;
                                    i.header.biCompression = BI_BITFIELDS;
                                }},
                      BadHeader{"bitfields_no_masks",
                                [](DibInfo& i, UINT&) { i.header.biCompression = BI_BITFIELDS; }},
                      BadHeader{"bitfields_overlap",
                                [](DibInfo& i, UINT&) {
                                    i.header.biCompression = BI_BITFIELDS;
                                    // This mask and the next share bits 8 to 11: 0xFF00 & 0x0FF0
                                    // is 0x0F00.
                                    i.colors[0] = 0xFF00;
                                    i.colors[1] = 0x0FF0;
                                    i.colors[2] = 0xF;
                                }},
                      BadHeader{"bitfields_with_hole",
                                [](DibInfo& i, UINT&) {
                                    i.header.biCompression = BI_BITFIELDS;
                                    // Bits 20 to 23 and 28 to 31 are set with a gap between them;
                                    // the other two masks are contiguous and overlap nothing.
                                    i.colors[0] = 0xF0F00000;
                                    i.colors[1] = 0xFF00;
                                    i.colors[2] = 0xFF;
                                }},
                      BadHeader{"bitfields_past_16_bits",
                                [](DibInfo& i, UINT&) {
                                    i.header.biBitCount = 16;
                                    i.header.biCompression = BI_BITFIELDS;
                                    // Bits 16 to 20 lie above a 16-bit pixel, though the mask is
                                    // contiguous and clear of the others.
                                    i.colors[0] = 0x1F0000;
                                    i.colors[1] = 0x7E0;
                                    i.colors[2] = 0x1F;
                                }},
                      BadHeader{"image_too_large",
                                [](DibInfo& i, UINT&) {
                                    // A row takes 0x1FFFFFFFC bytes, and 0x7FFFFFFF rows of that
                                    // come to just under 2^64, more than a signed 64-bit size can
                                    // hold.
                                    i.header.biWidth = 0x7FFFFFFF;
                                    i.header.biHeight = -0x7FFFFFFF;
                                }},
                      BadHeader{"row_overflows_32_bits",
                                [](DibInfo& i, UINT&) {
                                    // One row alone needs 0x1FFFFFFFC bytes; cut to 32 bits that
                                    // would be 0xFFFFFFFC, so the size has to be computed in a
                                    // wider type.
                                    i.header.biWidth = 0x7FFFFFFF;
                                    i.header.biHeight = -1;
                                }},
                      BadHeader{"bad_usage", [](DibInfo&, UINT& u) { u = 2; }}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DibSection, NullInfoAndFileSectionsAreRefused) {
    EXPECT_EQ(CreateDIBSection(nullptr, nullptr, DIB_RGB_COLORS, nullptr, nullptr, 0), nullptr);
    DibInfo info = dib_info(4, 4, 24);
    // Its address serves only as a non-null section handle; the header is valid, so the handle is
    // what gets refused.
    int mapping = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, &mapping, 0), nullptr);
}

TEST(DibSection, SixteenBitsWithoutMasksIs555AndMemoryStartsBlack) {
    DibDc dib(dib_info(2, -2, 16));
    std::uint16_t first;
    std::memcpy(&first, dib.bits(), 2);
    EXPECT_EQ(first, 0);
    SetPixelV(dib.dc(), 0, 0, RGB(255, 0, 0));
    std::memcpy(&first, dib.bits(), 2);
    // Full red is 31 << 10 in 5-5-5, which is 0x7C00; with 5-6-5 it would be 0xF800.
    EXPECT_EQ(first, 0x7C00);
}

TEST(DibSection, PaletteIndicesNameColorsOfTheDefaultPalette) {
    struct {
        BITMAPINFOHEADER header;
        // With DIB_PAL_COLORS the table holds 16-bit palette indices in place of colors. Entries
        // 0, 13 and 19 are black, red and white, and 300 lies past the end.
        WORD indices[4];
    } info{dib_info(4, -1, 8).header, {0, 13, 19, 300}};
    // Limits the table to the four indices present; 0 would mean 256 entries at this depth and
    // reach past the struct.
    info.header.biClrUsed = 4;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                      DIB_PAL_COLORS, &bits, nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    auto* pixels = static_cast<std::uint8_t*>(bits);
    for (int i = 0; i < 4; ++i)
        pixels[i] = static_cast<std::uint8_t>(i);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 0, 0)); // an index past the palette
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}

TEST(DibSection, ShortPaletteKeepsOnlyItsEntries) {
    DibInfo info = dib_info(2, -1, 8);
    info.header.biClrUsed = 2;
    info.colors[0] = 0x00FF00;
    info.colors[1] = 0x0000FF;
    DibDc dib(info);
    // No pixel was written, so this one holds index 0 and shows the first entry.
    EXPECT_EQ(GetPixel(dib.dc(), 0, 0), RGB(0, 255, 0));
    DIBSECTION ds{};
    GetObjectA(dib.bitmap(), sizeof ds, &ds);
    EXPECT_EQ(ds.dsBmih.biClrUsed, 2u);
}

} // namespace
} // namespace kivo::test
