// The brightness pass's vector row kernels against their plain twins, at every level, on
// random rows of random lengths and alignments.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

#include "brightness_rows.h"

namespace {

namespace brightness = kivo::graphics::brightness;

// Each pixel keeps the low bits of a 32-bit draw, so every pixel value can turn up, the bit that
// 555 leaves unused included.
template <typename Pixel> std::vector<Pixel> RandomRow(std::mt19937& random, size_t size) {
    std::vector<Pixel> row(size);
    for (Pixel& p : row)
        p = static_cast<Pixel>(random());
    return row;
}

TEST(BrightnessRows, VectorKernelsMatchThePlainOnes) {
    // The seed is fixed and the generator's sequence is set by the C++ standard, so a failing
    // level comes back with the same length, offset and pixels on the next run.
    std::mt19937 random(99);
    for (int level = 0; level <= 256; ++level) {
        const size_t length = random() % 1100;
        // The offset counts elements, not bytes: up to 16 of them shift the start by 0 to 32 bytes
        // for 16-bit pixels and by 0 to 16 for byte rows.
        const size_t offset = random() % 17;
        SCOPED_TRACE(testing::Message() << "level " << level << " length " << length);
        const std::vector<uint16_t> source16 = RandomRow<uint16_t>(random, length + offset);
        // Both outputs start from the same filler and are compared whole, so a kernel that writes
        // into the elements before the offset fails the test too.
        std::vector<uint16_t> vector16(length + offset, 0x5555);
        std::vector<uint16_t> plain16 = vector16;
        brightness::Rgb565(vector16.data() + offset, source16.data() + offset, length, level);
        brightness::Rgb565Plain(plain16.data() + offset, source16.data() + offset, length, level);
        EXPECT_EQ(vector16, plain16) << "565";
        brightness::Rgb555(vector16.data() + offset, source16.data() + offset, length, level);
        brightness::Rgb555Plain(plain16.data() + offset, source16.data() + offset, length, level);
        EXPECT_EQ(vector16, plain16) << "555";

        // The byte kernel takes a count of bytes, so a row of 3-byte pixels is passed as 3 *
        // length; 1099 pixels make 3297 bytes.
        const std::vector<uint8_t> bytes = RandomRow<uint8_t>(random, 3 * length + offset);
        std::vector<uint8_t> vector8(bytes.size(), 7);
        std::vector<uint8_t> plain8 = vector8;
        brightness::Bytes(vector8.data() + offset, bytes.data() + offset, 3 * length, level);
        brightness::BytesPlain(plain8.data() + offset, bytes.data() + offset, 3 * length, level);
        EXPECT_EQ(vector8, plain8) << "bytes";
    }
}

// The pass's own form scales a row in place and keeps what it was: the same as copying the
// row out and scaling the copy back onto it with the plain kernel.
TEST(BrightnessRows, ScalingInPlaceKeepsTheRowAsItWas) {
    std::mt19937 random(31);
    for (int level = 0; level <= 256; ++level) {
        const size_t length = random() % 1100;
        const size_t offset = random() % 17;
        // The kept row has an offset of its own, so the two rows a kernel writes are often aligned
        // differently from each other.
        const size_t keptOffset = random() % 17;
        SCOPED_TRACE(testing::Message() << "level " << level << " length " << length << " offsets "
                                        << offset << ", " << keptOffset);

        using Kept16 = void (*)(uint16_t*, uint16_t*, size_t, int);
        using Plain16 = void (*)(uint16_t*, const uint16_t*, size_t, int);
        // Each pair holds the in-place form and the plain kernel that gives its expected result.
        // The in-place form takes the row first and the place for the old pixels second.
        const std::pair<Kept16, Plain16> forms16[] = {
            {brightness::Rgb565Kept, brightness::Rgb565Plain},
            {brightness::Rgb555Kept, brightness::Rgb555Plain}};
        for (const auto& [kept, plain] : forms16) {
            std::vector<uint16_t> row = RandomRow<uint16_t>(random, length + offset);
            std::vector<uint16_t> expected = row;
            std::vector<uint16_t> keptRow(length + keptOffset, 0x5555);
            std::vector<uint16_t> expectedKept = keptRow;
            kept(row.data() + offset, keptRow.data() + keptOffset, length, level);
            // The copy has to come before the plain kernel, which then reads the copy and
            // overwrites the row it was taken from.
            std::copy_n(expected.begin() + static_cast<long>(offset), length,
                        expectedKept.begin() + static_cast<long>(keptOffset));
            plain(expected.data() + offset, expectedKept.data() + keptOffset, length, level);
            EXPECT_EQ(row, expected);
            EXPECT_EQ(keptRow, expectedKept);
        }

        std::vector<uint8_t> bytes = RandomRow<uint8_t>(random, 4 * length + offset);
        std::vector<uint8_t> expected = bytes;
        std::vector<uint8_t> keptBytes(4 * length + keptOffset, 7);
        std::vector<uint8_t> expectedKept = keptBytes;
        brightness::BytesKept(bytes.data() + offset, keptBytes.data() + keptOffset, 4 * length,
                              level);
        std::copy_n(expected.begin() + static_cast<long>(offset), 4 * length,
                    expectedKept.begin() + static_cast<long>(keptOffset));
        brightness::BytesPlain(expected.data() + offset, expectedKept.data() + keptOffset,
                               4 * length, level);
        EXPECT_EQ(bytes, expected) << "bytes";
        EXPECT_EQ(keptBytes, expectedKept) << "bytes kept";
    }
}

// The expected values follow from field * level / 256, rounded down. For 565 white at level 128,
// red and blue go from 31 to 15 and green from 63 to 31, which packs to 0x7BEF; in 555 all three
// fields become 15, giving 0x3DEF.
TEST(BrightnessRows, TheLevelsAtTheEnds) {
    const uint16_t white565 = 0xFFFF;
    uint16_t out = 0;
    brightness::Rgb565Plain(&out, &white565, 1, 256);
    EXPECT_EQ(out, 0xFFFF);
    brightness::Rgb565Plain(&out, &white565, 1, 128);
    EXPECT_EQ(out, 0x7BEF);
    const uint16_t white555 = 0x7FFF;
    brightness::Rgb555Plain(&out, &white555, 1, 128);
    EXPECT_EQ(out, 0x3DEF);
    // The pixel still holds 0x3DEF from the call before, so the 0 must have been written by this
    // one.
    brightness::Rgb555Plain(&out, &white555, 1, 0);
    EXPECT_EQ(out, 0);
}

} // namespace
