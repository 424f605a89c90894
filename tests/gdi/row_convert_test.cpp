// The fast pixel converters against the per-pixel reference, on random pixels,
// rectangles, widths and alignments.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/pixels/color.h"
#include "core/pixels/pixel_codec.h"
#include "core/pixels/row_convert.h"

namespace kivo {
namespace {

// Checks conversions between pixel formats by running two implementations on the same input and
// requiring identical bytes. Image supplies random memory with a view into it; convert_pixels is
// held against convert_pixels_reference on random rectangles, then on all 65536 values of a 16-bit
// pixel. Row converters found for a pair of formats are compared with their portable counterparts,
// and PixelCodec is checked against known colors. The generators have fixed seeds, so a failing
// case comes back on the next run.
const PixelFormat bgr_fields32{32, 0x0000FF, 0x00FF00, 0xFF0000, 0};
const PixelFormat all_formats[] = {formats::rgb565,   formats::rgb555,  formats::bgr24,
                                   formats::xrgb8888, bgr_fields32,     formats::indexed8,
                                   formats::indexed4, formats::indexed1};

std::vector<PaletteEntry> random_palette(std::mt19937& random, int size) {
    std::vector<PaletteEntry> palette(static_cast<std::size_t>(size));
    for (auto& e : palette)
        e = {static_cast<std::uint8_t>(random()), static_cast<std::uint8_t>(random()),
             static_cast<std::uint8_t>(random()), 0};
    return palette;
}

// A block of random memory viewed in a format, top-down or bottom-up.
struct Image {
    // Rows are padded to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
    // words, so the stride is 16 bytes for 15 bytes of pixels.
    Image(const PixelFormat& format, int w, int h, bool bottom_up, std::mt19937& random)
        : stride(static_cast<std::ptrdiff_t>((w * format.bits_per_pixel + 31) / 32 * 4)),
          memory(static_cast<std::size_t>(stride * h)) {
        for (auto& byte : memory)
            byte = static_cast<std::uint8_t>(random());
        // One entry for every index the pixel bits can hold, 16 for 4 bits, so random pixels never
        // point past the palette.
        if (format.is_indexed()) palette = random_palette(random, 1 << format.bits_per_pixel);
        view.width = w;
        view.height = h;
        view.format = format;
        view.pitch = bottom_up ? -stride : stride;
        // Bottom-up, the view starts at the last row in memory and the negative pitch walks back:
        // with 3 rows of 16 bytes, rows 0, 1 and 2 lie at offsets 32, 16 and 0.
        view.bits = bottom_up ? memory.data() + stride * (h - 1) : memory.data();
        view.palette = palette.empty() ? nullptr : palette.data();
        view.palette_size = static_cast<int>(palette.size());
    }
    // Must stay ahead of memory: members are initialized in declaration order, and memory's size
    // is computed from stride.
    std::ptrdiff_t stride;
    std::vector<std::uint8_t> memory;
    std::vector<PaletteEntry> palette;
    PixelView view;
};

TEST(RowConvert, FastPathsEqualTheReferenceOnRandomRectangles) {
    std::mt19937 random(1234);
    for (const PixelFormat& from : all_formats)
        for (const PixelFormat& to : all_formats)
            for (int round = 0; round < 12; ++round) {
                const int sw = 1 + static_cast<int>(random() % 70),
                          sh = 1 + static_cast<int>(random() % 5);
                const int dw = 1 + static_cast<int>(random() % 70),
                          dh = 1 + static_cast<int>(random() % 5);
                Image source(from, sw, sh, random() % 2, random);
                Image fast(to, dw, dh, random() % 2, random);
                Image slow = fast;
                // Copying an Image copies its vectors, but the copied view still points into the
                // original; without re-pointing it, the reference would write into fast's memory.
                // The offset is carried over because a bottom-up view does not start at byte 0.
                slow.view.bits = slow.memory.data() + (fast.view.bits - fast.memory.data());
                slow.view.palette = slow.palette.empty() ? nullptr : slow.palette.data();
                // The block has to fit both pictures: widths 70 and 20 give w from 1 to 20, and
                // with w = 20 the source column runs from 0 to 50.
                const int w = 1 + static_cast<int>(random() % std::min(sw, dw));
                const int h = 1 + static_cast<int>(random() % std::min(sh, dh));
                const Point at{static_cast<int>(random() % (sw - w + 1)),
                               static_cast<int>(random() % (sh - h + 1))};
                const Rect dest{static_cast<int>(random() % (dw - w + 1)),
                                static_cast<int>(random() % (dh - h + 1)), w, h};
                SCOPED_TRACE(testing::Message()
                             << from.bits_per_pixel << "/" << from.red_mask << " -> "
                             << to.bits_per_pixel << "/" << to.red_mask << " " << dest);
                convert_pixels(source.view, at, fast.view, dest);
                convert_pixels_reference(source.view, at, slow.view, dest);
                // The whole memory is compared, row padding and neighboring pixels that share a
                // byte included, so a stray write fails as well as a wrong color.
                ASSERT_EQ(fast.memory, slow.memory);
            }
}

// The 16-bit formats unpack through tables of each byte; every one of their values comes
// out as the reference gives it.
TEST(RowConvert, EverySixteenBitValueUnpacksToThirtyTwoBitsAsTheReferenceDoes) {
    for (const PixelFormat& from : {formats::rgb565, formats::rgb555}) {
        SCOPED_TRACE(from.red_mask);
        std::vector<std::uint16_t> values(65536);
        for (std::size_t v = 0; v < values.size(); ++v)
            values[v] = static_cast<std::uint16_t>(v);
        // 256 pixels of 2 bytes make the pitch of 512; value v sits at column v % 256, row v /
        // 256.
        const PixelView source{reinterpret_cast<std::uint8_t*>(values.data()), 256, 256, 512, from};
        std::vector<std::uint32_t> fast(65536), slow(65536);
        const PixelView fast_view{reinterpret_cast<std::uint8_t*>(fast.data()), 256, 256, 1024,
                                  formats::xrgb8888};
        const PixelView slow_view{reinterpret_cast<std::uint8_t*>(slow.data()), 256, 256, 1024,
                                  formats::xrgb8888};
        convert_pixels(source, {0, 0}, fast_view, {0, 0, 256, 256});
        convert_pixels_reference(source, {0, 0}, slow_view, {0, 0, 256, 256});
        ASSERT_EQ(fast, slow);
    }
}

using Converter = void (*)(const std::uint8_t*, std::uint8_t*, int);

TEST(RowConvert, SimdConvertersEqualThePlainOnesAtEveryWidthAndAlignment) {
    const std::pair<PixelFormat, PixelFormat> pairs[] = {{formats::bgr24, formats::rgb565},
                                                         {formats::bgr24, formats::rgb555},
                                                         {formats::bgr24, formats::xrgb8888},
                                                         {formats::xrgb8888, formats::rgb565}};
    std::mt19937 random(99);
    for (auto [from, to] : pairs) {
        Converter fast = find_row_converter(from, to),
                  plain = find_portable_row_converter(from, to);
        ASSERT_NE(fast, nullptr);
        ASSERT_NE(plain, nullptr);
        // Count 0 is a valid call too. With offset 0 the vectors are then empty, and the
        // converters may be handed null pointers.
        for (int count = 0; count <= 100; ++count)
            for (int offset = 0; offset < 4; ++offset) {
                SCOPED_TRACE(testing::Message() << from.bits_per_pixel << "->" << to.bits_per_pixel
                                                << " count " << count << " offset " << offset);
                // Exactly the row's bytes: the sanitizers see any read or write past it.
                std::vector<std::uint8_t> source(
                    static_cast<std::size_t>(offset + count * from.bytes_per_pixel()));
                for (auto& byte : source)
                    byte = static_cast<std::uint8_t>(random());
                std::vector<std::uint8_t> a(
                    static_cast<std::size_t>(offset + count * to.bytes_per_pixel()), 0xAA),
                    b = a;
                fast(source.data() + offset, a.data() + offset, count);
                plain(source.data() + offset, b.data() + offset, count);
                ASSERT_EQ(a, b);
            }
    }
}

TEST(RowConvert, SixteenBitChannelsExpandByBitReplication) {
    PixelCodec c565(formats::rgb565, nullptr, 0), c555(formats::rgb555, nullptr, 0);
    EXPECT_EQ(c565.decode(0xFFFF), (Rgb{255, 255, 255}));
    EXPECT_EQ(c555.decode(0x7FFF), (Rgb{255, 255, 255}));
    EXPECT_EQ(c565.decode(0x0000), (Rgb{0, 0, 0}));
    // 0x8410 holds red 16, green 32 and blue 16. Repeating the top bits below turns 10000 into
    // 10000100, 0x84, and 100000 into 10000010, 0x82.
    EXPECT_EQ(c565.decode(0x8410), (Rgb{0x84, 0x82, 0x84}));
    // Every 16-bit value survives a trip through its color.
    for (std::uint32_t v = 0; v < 0x10000; ++v) {
        ASSERT_EQ(c565.encode(c565.decode(v)), v);
        // A 555 color carries 15 bits, so values with the top bit set cannot come back.
        if (v < 0x8000) {
            ASSERT_EQ(c555.encode(c555.decode(v)), v);
        }
    }
}

} // namespace
} // namespace kivo
