// The fast span fill against the pixel-by-pixel one, on random values, starts and lengths
// in every byte-sized format, and never a byte outside the span.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/gdi/span_fill.h"

namespace kivo::gdi {
namespace {

TEST(SpanFill, MatchesThePlainFillOnRandomSpans) {
    std::mt19937 random(12);
    constexpr int row_pixels = 700;
    for (int bpp : {8, 16, 24, 32}) {
        const int pixel_bytes = bpp / 8;
        for (int round = 0; round < 2000; ++round) {
            // Values whose bytes are all equal take the memset path; make them common.
            std::uint32_t raw = static_cast<std::uint32_t>(random());
            if (round % 4 == 0) raw = (raw & 0xFF) * 0x01010101u;
            const int start = static_cast<int>(random() % row_pixels);
            const int count =
                static_cast<int>(random() % static_cast<unsigned>(row_pixels - start + 1));
            std::vector<std::uint8_t> fast(static_cast<std::size_t>(row_pixels * pixel_bytes));
            for (auto& byte : fast)
                byte = static_cast<std::uint8_t>(random());
            std::vector<std::uint8_t> plain = fast;
            fill_span(fast.data() + start * pixel_bytes, count, bpp, raw);
            fill_span_plain(plain.data() + start * pixel_bytes, count, bpp, raw);
            ASSERT_EQ(fast, plain)
                << bpp << " bits, value " << raw << ", pixels " << start << " + " << count;
        }
    }
}

TEST(SpanFill, WritesTheValueInEachPixelOfTheSpanOnly) {
    struct Case {
        int bpp;
        std::uint32_t raw;
        std::vector<std::uint8_t> pixel;
    };
    const Case cases[] = {
        {8, 0x1234, {0x34}},
        {16, 0xF81F, {0x1F, 0xF8}},
        {24, 0x00ABCDEF, {0xEF, 0xCD, 0xAB}},
        {32, 0x00FF8040, {0x40, 0x80, 0xFF, 0x00}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> row(5 * c.pixel.size(), 0x55);
        fill_span(row.data(), 3, c.bpp, c.raw);
        for (std::size_t i = 0; i < row.size(); ++i) {
            const bool inside = i < 3 * c.pixel.size();
            EXPECT_EQ(row[i], inside ? c.pixel[i % c.pixel.size()] : 0x55)
                << c.bpp << " bits, byte " << i;
        }
    }
}

} // namespace
} // namespace kivo::gdi
