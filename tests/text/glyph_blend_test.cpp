// The vector glyph blends against the plain ones: every coverage over every RGB565 pixel,
// XRGB8888 pixels with their top byte, and rows of every length made of empty, full and
// partial coverage in runs, so that the vector steps that skip or fill meet the ones that
// mix.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/text/glyph_blend.h"

namespace kivo::text {
namespace {

TEST(GlyphBlends, EveryCoverageOverEveryRgb565PixelMatchesPlain) {
    auto sets = available_glyph_blends();
    // The first set serves as the plain reference. The loops below run over it too, so its own
    // turn compares it with itself.
    const GlyphBlends& plain = *sets.front();
    std::vector<std::uint8_t> coverage(65536);
    // 37 is odd, so each block of 256 pixels gets all 256 coverages once, scattered: 0, 37, 74 and
    // so on. The added i / 256 starts each block one higher, so pixel 256 gets 1 where pixel 0 got
    // 0.
    for (std::size_t i = 0; i < coverage.size(); ++i)
        coverage[i] = static_cast<std::uint8_t>(i * 37 + i / 256);
    for (const GlyphBlends* blends : sets)
        for (int color : {0x0000, 0xFFFF, 0xF81F, 0x07E0, 0x8A51}) {
            SCOPED_TRACE(std::string(blends->name) + " color " + std::to_string(color));
            // Six shifts, 0 to 255 in steps of 51, give each pixel value six coverages: pixel 1
            // gets 37, 88, 139, 190, 241 and, wrapped, 36.
            for (int shift = 0; shift < 256; shift += 51) {
                // The blends write in place, so both rows are filled afresh for each shift; the
                // index is the pixel value.
                std::vector<std::uint16_t> fast(65536), expected(65536);
                for (std::size_t i = 0; i < fast.size(); ++i)
                    fast[i] = expected[i] = static_cast<std::uint16_t>(i);
                std::vector<std::uint8_t> c(coverage);
                for (auto& v : c)
                    v = static_cast<std::uint8_t>(v + shift);
                blends->rgb565(fast.data(), c.data(), 65536, static_cast<std::uint16_t>(color));
                plain.rgb565(expected.data(), c.data(), 65536, static_cast<std::uint16_t>(color));
                ASSERT_EQ(fast, expected);
            }
        }
}

TEST(GlyphBlends, Xrgb8888MatchesPlainAndKeepsTheTopByte) {
    auto sets = available_glyph_blends();
    const GlyphBlends& plain = *sets.front();
    std::mt19937 rng(3);
    for (const GlyphBlends* blends : sets)
        for (std::uint32_t color : {0x000000u, 0xFFFFFFu, 0x12AB7Fu}) {
            SCOPED_TRACE(std::string(blends->name) + " color " + std::to_string(color));
            std::vector<std::uint32_t> fast(256 * 64), expected(256 * 64);
            std::vector<std::uint8_t> c(fast.size());
            for (std::size_t i = 0; i < fast.size(); ++i) {
                fast[i] = expected[i] = static_cast<std::uint32_t>(rng());
                // Coverage climbs by one along each block of 256, and each block starts one higher
                // than the last: pixel 255 gets 255, pixel 256 gets 1, pixel 511 wraps to 0.
                c[i] = static_cast<std::uint8_t>(i % 256 + i / 256);
            }
            blends->xrgb8888(fast.data(), c.data(), static_cast<int>(fast.size()), color);
            plain.xrgb8888(expected.data(), c.data(), static_cast<int>(expected.size()), color);
            ASSERT_EQ(fast, expected);
            for (std::size_t i = 0; i < fast.size(); i += 97)
                EXPECT_EQ(fast[i] >> 24, expected[i] >> 24);
        }
}

// Rows like a glyph's: runs of empty, full and partial coverage of random lengths; each
// row from every offset and of every length, with the pixels past its end left alone.
TEST(GlyphBlends, GlyphLikeRowsOfEveryLengthMatchPlain) {
    auto sets = available_glyph_blends();
    const GlyphBlends& plain = *sets.front();
    std::mt19937 rng(11);
    for (int round = 0; round < 40; ++round) {
        std::vector<std::uint8_t> coverage;
        // Runs are at most 12 long, so the row ends with 80 to 91 bytes, enough for the longest
        // count of 70.
        while (coverage.size() < 80) {
            // Two separate draws, the kind before the length. Kind 2 draws a new byte for each
            // pixel, which can also happen to be 0 or 255.
            const int kind = static_cast<int>(rng() % 3), length = 1 + static_cast<int>(rng() % 12);
            for (int j = 0; j < length; ++j)
                coverage.push_back(kind == 0   ? 0
                                   : kind == 1 ? 255
                                               : static_cast<std::uint8_t>(rng()));
        }
        // The furthest pixel a call may touch is at index 2 + 70 - 1 = 71, so at least 18 pixels
        // stay behind it to show a write past the end.
        std::vector<std::uint16_t> under16(90);
        std::vector<std::uint32_t> under32(90);
        for (auto& p : under16)
            p = static_cast<std::uint16_t>(rng());
        for (auto& p : under32)
            p = static_cast<std::uint32_t>(rng());
        for (const GlyphBlends* blends : sets)
            for (int offset = 0; offset < 3; ++offset)
                for (int count = 0; count <= 70; ++count) {
                    SCOPED_TRACE(std::string(blends->name) + " round " + std::to_string(round) +
                                 " offset " + std::to_string(offset) + " count " +
                                 std::to_string(count));
                    auto a16 = under16, b16 = under16;
                    auto a32 = under32, b32 = under32;
                    // Only the pixel pointer moves with the offset while the coverage starts at 0,
                    // so their alignment relative to each other changes from one offset to the
                    // next.
                    blends->rgb565(&a16[static_cast<std::size_t>(offset)], &coverage[0], count,
                                   0xFFE0);
                    plain.rgb565(&b16[static_cast<std::size_t>(offset)], &coverage[0], count,
                                 0xFFE0);
                    blends->xrgb8888(&a32[static_cast<std::size_t>(offset)], &coverage[0], count,
                                     0x40C0FF);
                    plain.xrgb8888(&b32[static_cast<std::size_t>(offset)], &coverage[0], count,
                                   0x40C0FF);
                    ASSERT_EQ(a16, b16);
                    ASSERT_EQ(a32, b32);
                }
    }
}

} // namespace
} // namespace kivo::text
