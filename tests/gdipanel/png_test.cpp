// PNG files: what is saved loads back exactly, and files that are missing, broken or
// claim an enormous size are refused without harm.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

#include "temp_folder.h"
#include "testing/gdi_png.h"

namespace {

using namespace kivo::panel;

std::vector<std::uint8_t> read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void put_be32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}

TEST(Png, SavedPicturesLoadBackExactly) {
    gdipanel_test::TempFolder folder;
    // Every channel value in some pixel, and alpha that is neither 0 nor 255 next to
    // colors under alpha 0, which a premultiplying path would lose.
    RgbaImage image = RgbaImage::filled(37, 11, {});
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const int i = y * image.width + x;
            image.at(x, y) = {
                static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i % 256),
                static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(y == 0 ? 0 : i * 13)};
        }
    const std::string path = folder.file("round_trip.png");
    ASSERT_TRUE(save_png(path, image));
    auto loaded = load_png(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, image);
}

TEST(Png, RefusesWhatCannotBeSaved) {
    gdipanel_test::TempFolder folder;
    EXPECT_FALSE(save_png(folder.file("empty.png"), RgbaImage{}));
    EXPECT_FALSE(save_png(folder.file("no_such_folder/x.png"), RgbaImage::filled(2, 2, {})));
    RgbaImage short_pixels = RgbaImage::filled(2, 2, {});
    short_pixels.pixels.pop_back();
    EXPECT_FALSE(save_png(folder.file("short.png"), short_pixels));
}

TEST(Png, RefusesMissingBrokenAndHugeFiles) {
    gdipanel_test::TempFolder folder;
    const std::string good = folder.file("good.png");
    ASSERT_TRUE(save_png(good, RgbaImage::filled(3, 2, {10, 20, 30, 255})));
    const std::vector<std::uint8_t> bytes = read_bytes(good);
    ASSERT_GT(bytes.size(), 33u);

    EXPECT_EQ(load_png(folder.file("missing.png")), std::nullopt);

    write_bytes(folder.file("not_png.png"), {'B', 'M', 0, 0, 0, 0});
    EXPECT_EQ(load_png(folder.file("not_png.png")), std::nullopt);

    std::vector<std::uint8_t> cut(bytes.begin(),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    write_bytes(folder.file("cut.png"), cut);
    EXPECT_EQ(load_png(folder.file("cut.png")), std::nullopt);

    // The header says 100000 × 100000 (which libpng itself accepts) with a valid checksum:
    // refused before any pixel memory is asked for.
    std::vector<std::uint8_t> huge = bytes;
    put_be32(&huge[16], 100000);               // IHDR width, after the signature, length and type
    put_be32(&huge[20], 100000);               // height
    put_be32(&huge[29], crc32(&huge[12], 17)); // over type and data
    write_bytes(folder.file("huge.png"), huge);
    EXPECT_EQ(load_png(folder.file("huge.png")), std::nullopt);
    ASSERT_TRUE(load_png(good)); // the same bytes unpatched still load
}

} // namespace
