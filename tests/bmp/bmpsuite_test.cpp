// The decoder against the public BMP test images.
//
// Good files must give exactly the pixels of their reference rendering. Where the page allows
// alternatives, the rendering of the decoder's own rules must be among them, and the one
// compared is the one of the decoded size:
//   -e / -v  (non-square pixels): a DIB keeps the file's pixel grid, so the unstretched "-e";
//   -0 / -b  (RLE pixels never written): they stay index 0, so "-0" (or the main rendering
//            where it agrees).
// Alpha is compared only when the decoded image and the reference both carry it.
#include <sstream>

#include <gtest/gtest.h>

#include "bmpsuite.h"
#include "core/bmp/bmp_decoder.h"
#include "rgba_image.h"

namespace kivo::bmp::testing {
namespace {

std::string describe_first_difference(const RgbaImage& decoded, const RgbaImage& reference,
                                      bool alpha) {
    int differing = 0;
    std::string first;
    for (int y = 0; y < reference.height; ++y)
        for (int x = 0; x < reference.width; ++x) {
            Rgba want = reference.at(x, y), got = decoded.at(x, y);
            if (!alpha) want.a = got.a = 255;
            if (want == got) continue;
            if (differing++ == 0) {
                std::ostringstream out;
                out << "first at (" << x << "," << y << "): got " << got << ", want " << want;
                first = out.str();
            }
        }
    return differing == 0 ? std::string() : std::to_string(differing) + " pixels differ; " + first;
}

class GoodFile : public ::testing::TestWithParam<std::string> {};

TEST_P(GoodFile, DecodesToItsReferenceRendering) {
    const std::string file = "g/" + GetParam();
    auto references = reference_renderings();
    auto found = references.find(file);
    ASSERT_NE(found, references.end()) << "the suite's page has no reference for " << file;

    DecodeResult result = decode_bmp(read_file(bmpsuite_dir() + "/" + file));
    ASSERT_TRUE(result.ok()) << to_string(result.error);
    RgbaImage decoded = to_rgba(result.image);

    std::vector<std::string> mismatches;
    for (const std::string& png : found->second) {
        RgbaImage reference;
        ASSERT_TRUE(read_png(bmpsuite_dir() + "/reference/" + png, reference)) << png;
        if (reference.width != decoded.width || reference.height != decoded.height) {
            mismatches.push_back(png + ": size " + std::to_string(reference.width) + "x" +
                                 std::to_string(reference.height));
            continue;
        }
        std::string difference =
            describe_first_difference(decoded, reference, decoded.has_alpha && reference.has_alpha);
        if (difference.empty()) return;
        mismatches.push_back(png + ": " + difference);
    }
    std::string report;
    for (const auto& m : mismatches)
        report += "\n  " + m;
    ADD_FAILURE() << "decoded " << decoded.width << "x" << decoded.height
                  << " matches no reference:" << report;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, GoodFile, ::testing::ValuesIn(bmp_files("g")),
                         [](const auto& param_info) { return test_name(param_info.param); });

// Bad and questionable files: refused, or decoded into an image whose every part is
// consistent and readable (the sanitizer builds catch any read or write outside a buffer).
class UnsoundFile : public ::testing::TestWithParam<std::string> {};

TEST_P(UnsoundFile, IsRefusedOrReadAsFarAsSound) {
    DecodeResult result = decode_bmp(read_file(bmpsuite_dir() + "/" + GetParam()));
    if (!result.ok()) {
        SUCCEED() << "refused: " << to_string(result.error);
        return;
    }
    const DecodedBitmap& image = result.image;
    ASSERT_GT(image.width, 0);
    ASSERT_GT(image.height, 0);
    EXPECT_EQ(image.row_bytes % 4, 0u);
    ASSERT_EQ(image.bits.size(), image.row_bytes * static_cast<std::size_t>(image.height));
    if (image.format.is_indexed()) {
        EXPECT_EQ(image.palette.size(), std::size_t{1} << image.format.bits_per_pixel);
    }
    RgbaImage pixels = to_rgba(image); // every index must have its palette entry
    EXPECT_EQ(pixels.pixels.size(), static_cast<std::size_t>(image.width) * image.height);
}

std::vector<std::string> unsound_files() {
    std::vector<std::string> files;
    for (const char* folder : {"b", "q"})
        for (const std::string& name : bmp_files(folder))
            files.push_back(std::string(folder) + "/" + name);
    return files;
}

INSTANTIATE_TEST_SUITE_P(Bmpsuite, UnsoundFile, ::testing::ValuesIn(unsound_files()),
                         [](const auto& param_info) { return test_name(param_info.param); });

TEST(Bmpsuite, FoldersArePresent) {
    EXPECT_FALSE(bmp_files("g").empty()) << "no good files under " << bmpsuite_dir();
    EXPECT_FALSE(bmp_files("b").empty()) << "no bad files under " << bmpsuite_dir();
}

} // namespace
} // namespace kivo::bmp::testing
