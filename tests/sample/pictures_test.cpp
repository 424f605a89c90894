// The game's three pictures as the system's image loader reads them: their sizes, their
// transparent key color around the shapes, and no shape pixel that a 16-bit surface would
// turn into the key and so punch a hole in the picture.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include <platform/windows.h>

namespace {

constexpr COLORREF kKey = 0xFF00FF;

struct Loaded {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels; // top row first, as COLORREF (0x00BBGGRR)
};

Loaded Load(const char* name) {
    const std::string path = std::string(KIVO_SAMPLE_PICTURES_DIR) + "/" + name;
    HANDLE image = LoadImageA(nullptr, path.c_str(), IMAGE_BITMAP, 0, 0,
                              LR_LOADFROMFILE | LR_CREATEDIBSECTION);
    Loaded loaded;
    if (!image) return loaded;
    HBITMAP bitmap = static_cast<HBITMAP>(image);
    BITMAP info{};
    GetObjectA(bitmap, sizeof info, &info);
    loaded.width = info.bmWidth;
    loaded.height = info.bmHeight;
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ previous = SelectObject(dc, bitmap);
    for (int y = 0; y < loaded.height; ++y)
        for (int x = 0; x < loaded.width; ++x)
            loaded.pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, previous);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return loaded;
}

// The pixel as a 16-bit surface keeps it: 5-6-5 and 5-5-5 drop the low bits.
bool LooksLikeKeyAt16Bits(COLORREF color, int greenBits) {
    const int r = GetRValue(color) >> 3;
    const int g = GetGValue(color) >> (8 - greenBits);
    const int b = GetBValue(color) >> 3;
    return r == 0x1F && g == 0 && b == 0x1F;
}

struct Expected {
    const char* name;
    int width;
    int height;
};

// Names the case in test listings.
void PrintTo(const Expected& expected, std::ostream* out) {
    *out << expected.name;
}

class Picture : public testing::TestWithParam<Expected> {};

TEST_P(Picture, HasItsSizeAKeyedBorderAndNoShapePixelThatTurnsIntoTheKey) {
    const Expected& expected = GetParam();
    const Loaded picture = Load(expected.name);
    ASSERT_EQ(picture.width, expected.width);
    ASSERT_EQ(picture.height, expected.height);

    // The corners are transparent, and the shape covers a good part of the picture.
    const int w = picture.width;
    for (std::size_t corner : {std::size_t{0}, std::size_t(w - 1),
                               picture.pixels.size() - std::size_t(w), picture.pixels.size() - 1})
        EXPECT_EQ(picture.pixels[corner], kKey) << "corner " << corner;
    std::size_t opaque = 0;
    for (COLORREF pixel : picture.pixels) {
        if (pixel == kKey) continue;
        ++opaque;
        EXPECT_FALSE(LooksLikeKeyAt16Bits(pixel, 6)) << std::hex << pixel;
        EXPECT_FALSE(LooksLikeKeyAt16Bits(pixel, 5)) << std::hex << pixel;
    }
    EXPECT_GT(opaque, picture.pixels.size() / 4);
    EXPECT_LT(opaque, picture.pixels.size());
}

INSTANTIATE_TEST_SUITE_P(Sample, Picture,
                         testing::Values(Expected{"s01.bmp", 32, 32}, Expected{"s02.bmp", 32, 32},
                                         Expected{"star2.bmp", 16, 16}),
                         [](const testing::TestParamInfo<Expected>& case_info) {
                             std::string name = case_info.param.name;
                             return name.substr(0, name.find('.'));
                         });

// The two frames of the walk differ, or the alien would stand still.
TEST(Pictures, TheTwoFramesOfTheWalkDiffer) {
    const Loaded first = Load("s01.bmp");
    const Loaded second = Load("s02.bmp");
    ASSERT_EQ(first.pixels.size(), second.pixels.size());
    EXPECT_NE(first.pixels, second.pixels);
}

} // namespace
