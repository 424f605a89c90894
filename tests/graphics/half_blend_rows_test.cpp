// The half blend's vector row kernels against their plain twins, on random rows of random
// lengths and alignments with keys sprinkled in.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "half_blend_rows.h"

namespace {

namespace blend = kivo::graphics::blend;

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
        const uint32_t pair = key16 * 0x10001u;
        std::vector<uint32_t> source32 = RandomRow<uint32_t>(random, length + offset, pair);
        std::vector<uint32_t> vector32 = RandomRow<uint32_t>(random, length + offset, pair);
        std::vector<uint32_t> plain32 = vector32;
        blend::Rgb565Pairs(vector32.data() + offset, source32.data() + offset, length, key16);
        blend::Rgb565PairsPlain(plain32.data() + offset, source32.data() + offset, length, key16);
        EXPECT_EQ(vector32, plain32) << "565 pairs";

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

TEST(HalfBlendRows, TheFormulas) {
    uint32_t pair = 0xFFFF0000;
    const uint32_t source = 0xF800F800;
    blend::Rgb565PairsPlain(&pair, &source, 1, 0xF81F);
    EXPECT_EQ(pair, 0xF3EF7800u);
    uint32_t pixel = 0xAAFFFFFF;
    const uint32_t red = 0x11FF0000;
    blend::Pixels32Plain(&pixel, &red, 1, 0xFF00FF);
    EXPECT_EQ(pixel, 0x00FE7F7Fu); // the fourth byte becomes 0
    uint8_t three[3] = {255, 255, 255};
    const uint8_t blue[3] = {255, 0, 0};
    blend::Pixels24(three, blue, 1, 0xFF00FF);
    EXPECT_EQ(three[0], 255);
    EXPECT_EQ(three[1], 127);
    uint8_t keyed[3] = {1, 2, 3};
    const uint8_t magenta[3] = {255, 0, 255};
    blend::Pixels24(keyed, magenta, 1, 0xFF00FF);
    EXPECT_EQ(keyed[0], 1);
}

} // namespace
