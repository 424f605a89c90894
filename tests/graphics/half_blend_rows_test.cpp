// The half blend's vector row kernels against their plain twins, on random rows of random
// lengths and alignments with keys sprinkled in.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "half_blend_rows.h"

namespace {

namespace blend = kivo::graphics::blend;

// About one pixel in four is the key, so skipped and blended pixels lie mixed within the stretch a
// vector kernel takes at once. Destination rows are made the same way, since a key there must not
// be treated differently by the two kernels.
template <typename Pixel>
std::vector<Pixel> RandomRow(std::mt19937& random, size_t size, Pixel key) {
    std::vector<Pixel> row(size);
    for (Pixel& p : row)
        p = random() % 4 == 0 ? key : static_cast<Pixel>(random());
    return row;
}

TEST(HalfBlendRows, VectorKernelsMatchThePlainOnes) {
    std::mt19937 random(1234);
    for (int round = 0; round < 400; ++round) {
        const size_t length = random() % 1032;
        const size_t offset = random() % 9;
        SCOPED_TRACE(testing::Message() << "length " << length << " offset " << offset);

        const auto key16 = static_cast<uint16_t>(random());
        // The multiplication repeats the key in both halves of the word: 0xF81F becomes
        // 0xF81FF81F. The sprinkled pairs are therefore keyed as a whole.
        const uint32_t pair = key16 * 0x10001u;
        std::vector<uint32_t> source32 = RandomRow<uint32_t>(random, length + offset, pair);
        std::vector<uint32_t> vector32 = RandomRow<uint32_t>(random, length + offset, pair);
        // The blend reads its destination as well as writing it, so the plain twin needs a copy
        // taken before the first kernel runs.
        std::vector<uint32_t> plain32 = vector32;
        blend::Rgb565Pairs(vector32.data() + offset, source32.data() + offset, length, key16);
        blend::Rgb565PairsPlain(plain32.data() + offset, source32.data() + offset, length, key16);
        EXPECT_EQ(vector32, plain32) << "565 pairs";

        // 0x7BEF has the top bit of each 565 field clear and 0x3DEF that of each 555 field, along
        // with the unused bit. After a shift right by one this drops the bits that fell in from
        // the field above.
        for (uint16_t mask : {uint16_t{0x7BEF}, uint16_t{0x3DEF}}) {
            std::vector<uint16_t> source16 = RandomRow<uint16_t>(random, length + offset, key16);
            std::vector<uint16_t> vector16 = RandomRow<uint16_t>(random, length + offset, key16);
            std::vector<uint16_t> plain16 = vector16;
            blend::Pixels16(vector16.data() + offset, source16.data() + offset, length, key16,
                            mask);
            blend::Pixels16Plain(plain16.data() + offset, source16.data() + offset, length, key16,
                                 mask);
            EXPECT_EQ(vector16, plain16) << "16-bit mask " << mask;
        }

        // The key is compared with the low 24 bits; the top byte of a key pixel may be set.
        const auto key24 = static_cast<uint32_t>(random() & 0xFFFFFF);
        std::vector<uint32_t> source = RandomRow<uint32_t>(random, length + offset, key24);
        // The sprinkled keys have a top byte of 0, so they are given a random one here; a kernel
        // that compared all 32 bits would blend them.
        for (uint32_t& p : source) {
            if ((p & 0xFFFFFF) == key24) p |= static_cast<uint32_t>(random() & 0xFFu) << 24;
        }
        std::vector<uint32_t> vector = RandomRow<uint32_t>(random, length + offset, key24);
        std::vector<uint32_t> plain = vector;
        blend::Pixels32(vector.data() + offset, source.data() + offset, length, key24);
        blend::Pixels32Plain(plain.data() + offset, source.data() + offset, length, key24);
        EXPECT_EQ(vector, plain) << "32-bit";
    }
}

// Rectangles of random size and place inside two surfaces of their own pitches.
TEST(HalfBlendRows, RectanglesMatchThePlainRowsOnRandomRectangles) {
    std::mt19937 random(77);
    constexpr long kPitch = 1288; // a row of 640 16-bit pixels and some padding
    constexpr long kSourcePitch = 2600;
    for (int round = 0; round < 200; ++round) {
        // The 2 stands twice in the list, so about half of the rounds use 16-bit pixels, which
        // have the pair form to check as well.
        const int bytesPerPixel = std::array{2, 2, 3, 4}[random() % 4];
        // A row is at most 640 bytes wide: 320, 213 or 160 pixels of 2, 3 or 4 bytes. With x at
        // most 15, which adds up to 60 bytes, it stays inside the 1288-byte pitch. A count of 0 is
        // possible, as is a height of 0.
        const size_t count = random() % (1280 / static_cast<size_t>(bytesPerPixel) / 2 + 1);
        const int rows = static_cast<int>(random() % 20);
        const size_t x = random() % 16;
        // The key is cut to the bits that are compared, 16 for 2-byte pixels and 24 for the wider
        // ones.
        const auto key = static_cast<uint32_t>(random() & (bytesPerPixel == 2 ? 0xFFFF : 0xFFFFFF));
        std::vector<uint8_t> source(static_cast<size_t>(kSourcePitch * 20));
        for (uint8_t& b : source)
            b = static_cast<uint8_t>(random());
        for (int row = 0; row < rows; ++row) { // sprinkle keys
            // Every third pixel becomes the key. The copy takes the key's low bytes, which come
            // first in memory on this platform.
            for (size_t i = 0; i < count; i += 3) {
                std::memcpy(&source[static_cast<size_t>(row * kSourcePitch) +
                                    (x + i) * static_cast<size_t>(bytesPerPixel)],
                            &key, static_cast<size_t>(bytesPerPixel));
            }
        }
        // The destination is random outside the rectangle as well, and whole buffers are compared
        // below, so a write into the padding or past the last row shows up as a difference.
        std::vector<uint8_t> vector(static_cast<size_t>(kPitch * 20));
        for (uint8_t& b : vector)
            b = static_cast<uint8_t>(random());
        std::vector<uint8_t> plain = vector;
        const size_t at = x * static_cast<size_t>(bytesPerPixel);
        // In order: destination and its pitch, source and its pitch, pixels in a row, number of
        // rows. Pitches are in bytes, the width is in pixels.
        const blend::Rows rect{vector.data() + at, kPitch, source.data() + at,
                               kSourcePitch,       count,  rows};
        // The expected picture is built row by row with the single-row kernels, each row start
        // being found from the pitch.
        for (int row = 0; row < rows; ++row) {
            uint8_t* to = plain.data() + at + static_cast<size_t>(row * kPitch);
            const uint8_t* from = source.data() + at + static_cast<size_t>(row * kSourcePitch);
            if (bytesPerPixel == 2) {
                blend::Pixels16Plain(reinterpret_cast<uint16_t*>(to),
                                     reinterpret_cast<const uint16_t*>(from), count,
                                     static_cast<uint16_t>(key), 0x7BEF);
            } else if (bytesPerPixel == 3) {
                // The 24-bit rectangle is held against the ordinary row function, whose values
                // TheFormulas checks.
                blend::Pixels24(to, from, count, key);
            } else {
                blend::Pixels32Plain(reinterpret_cast<uint32_t*>(to),
                                     reinterpret_cast<const uint32_t*>(from), count, key);
            }
        }
        if (bytesPerPixel == 2) blend::Pixels16Rows(rect, static_cast<uint16_t>(key), 0x7BEF);
        if (bytesPerPixel == 3) blend::Pixels24Rows(rect, key);
        if (bytesPerPixel == 4) blend::Pixels32Rows(rect, key);
        EXPECT_EQ(vector, plain) << "round " << round << ", " << bytesPerPixel << " bytes";

        // The same rectangle as pixel pairs.
        if (bytesPerPixel == 2 && count % 2 == 0) {
            std::vector<uint8_t> pairs(static_cast<size_t>(kPitch * 20), 0x5A);
            std::vector<uint8_t> pairsPlain = pairs;
            // A pair starts at a multiple of 4 bytes, so x is rounded down to an even pixel: x = 5
            // starts at byte 8, not 10. As keys were put on every third pixel, the keyed pairs
            // here mostly have the key in one half only, unlike those of the row test.
            const size_t wordAt = (x / 2) * 4;
            blend::Rgb565PairsRows(blend::Rows{pairs.data() + wordAt, kPitch,
                                               source.data() + wordAt, kSourcePitch, count / 2,
                                               rows},
                                   static_cast<uint16_t>(key));
            for (int row = 0; row < rows; ++row) {
                blend::Rgb565PairsPlain(
                    reinterpret_cast<uint32_t*>(pairsPlain.data() + wordAt +
                                                static_cast<size_t>(row * kPitch)),
                    reinterpret_cast<const uint32_t*>(source.data() + wordAt +
                                                      static_cast<size_t>(row * kSourcePitch)),
                    count / 2, static_cast<uint16_t>(key));
            }
            EXPECT_EQ(pairs, pairsPlain) << "round " << round << ", pairs";
        }
    }
}

TEST(HalfBlendRows, TheFormulas) {
    // Each half is blended by itself. The source 0xF800 halves to 0x7800; the upper half adds
    // 0x7BEF from 0xFFFF and gives 0xF3EF, the lower adds 0 and stays 0x7800.
    uint32_t pair = 0xFFFF0000;
    const uint32_t source = 0xF800F800;
    blend::Rgb565PairsPlain(&pair, &source, 1, 0xF81F);
    EXPECT_EQ(pair, 0xF3EF7800u);
    // Both values are halved before they are added, so 255 with 255 gives 127 + 127 = 254 (0xFE)
    // in red, while green and blue get 127 + 0 = 0x7F.
    uint32_t pixel = 0xAAFFFFFF;
    const uint32_t red = 0x11FF0000;
    blend::Pixels32Plain(&pixel, &red, 1, 0xFF00FF);
    EXPECT_EQ(pixel, 0x00FE7F7Fu); // the fourth byte becomes 0
    // The bytes run blue, green, red. Here 255 with 255 stays 255, where the 32-bit form gives
    // 254, so the two formulas cannot stand in for each other.
    uint8_t three[3] = {255, 255, 255};
    const uint8_t blue[3] = {255, 0, 0};
    blend::Pixels24(three, blue, 1, 0xFF00FF);
    EXPECT_EQ(three[0], 255);
    EXPECT_EQ(three[1], 127);
    // A source pixel equal to the key leaves the destination as it was.
    uint8_t keyed[3] = {1, 2, 3};
    const uint8_t magenta[3] = {255, 0, 255};
    blend::Pixels24(keyed, magenta, 1, 0xFF00FF);
    EXPECT_EQ(keyed[0], 1);
}

} // namespace
