/*
 * Checks how the requested height, width and weight turn into the metrics and glyph sizes of a
 * realized font. A positive height sets the whole cell, a negative one the em, and zero selects a
 * default cell height. Most tests build their font through font_of(); the bold tests fill in a
 * description themselves, because they vary its weight.
 */
#include "core/base/cp932.h"
#include "core/text/font_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kivo::text {
namespace {

// A width of 0 leaves the glyphs at their natural proportions, which the stretching test uses as
// its baseline.
std::shared_ptr<const Font> font_of(const std::string& face_utf8, int height, int width = 0) {
    FontDescription description;
    description.height = height;
    description.width = width;
    description.face_cp932 = cp932::from_utf8(face_utf8);
    return realize(description);
}

const std::vector<std::string> face_names = {"ＭＳ 明朝", "ＭＳ ゴシック", "ＭＳ Ｐゴシック",
                                             "MS UI Gothic", "Arial Black"};

TEST(FontMetrics, PositiveHeightIsTheCellHeight) {
    for (const std::string& face : face_names)
        for (int height : {1, 9, 12, 16, 17, 24, 32, 48, 100}) {
            SCOPED_TRACE(face + " at " + std::to_string(height));
            const auto font = font_of(face, height);
            ASSERT_NE(font, nullptr);
            const FontMetrics& m = font->metrics();
            EXPECT_EQ(m.height, height);
            EXPECT_EQ(m.ascent + m.descent, height);
            // The em may exceed the requested cell by at most one pixel.
            EXPECT_LE(m.em_pixels, height + 1);
            EXPECT_GE(m.internal_leading, 0);
        }
}

TEST(FontMetrics, NegativeHeightIsTheEmSize) {
    for (const std::string& face : face_names)
        for (int height : {-1, -9, -12, -16, -32, -100}) {
            SCOPED_TRACE(face + " at " + std::to_string(height));
            const auto font = font_of(face, height);
            ASSERT_NE(font, nullptr);
            const FontMetrics& m = font->metrics();
            EXPECT_EQ(m.em_pixels, -height);
            EXPECT_GE(m.height, -height);
            // Internal leading is the part of the cell beyond the em: a 16 pixel em in a 19 pixel
            // cell must report 3.
            EXPECT_EQ(m.internal_leading, m.height - m.em_pixels);
        }
}

// The same font at a cell height of 32 has a smaller em than at a character height of 32.
TEST(FontMetrics, CellHeightAndCharacterHeightDiffer) {
    const auto cell = font_of("ＭＳ ゴシック", 32);
    const auto character = font_of("ＭＳ ゴシック", -32);
    EXPECT_LT(cell->metrics().em_pixels, character->metrics().em_pixels);
    EXPECT_LT(cell->metrics().height, character->metrics().height);
    EXPECT_LT(cell->glyph(U'S').height, character->glyph(U'S').height);
}

TEST(FontMetrics, ZeroHeightIsTheDefaultSize) {
    EXPECT_EQ(font_of("ＭＳ 明朝", 0)->metrics().height, default_cell_height);
}

TEST(FontMetrics, WildSizesAreLimited) {
    // The last value is the smallest int, whose negation does not fit in an int. It is written as
    // a subtraction because 2147483648 is not an int literal.
    for (int height : {1 << 30, -(1 << 30), -2147483647 - 1}) {
        SCOPED_TRACE(height);
        const auto font = font_of("", height, 1 << 30);
        ASSERT_NE(font, nullptr);
        EXPECT_LE(font->metrics().em_pixels, max_pixel_size);
        EXPECT_LE(font->metrics().average_char_width, 2 * max_pixel_size);
    }
}

TEST(FontMetrics, WidthStretchesTheGlyphs) {
    const auto normal = font_of("ＭＳ ゴシック", 32);
    // The width is given as an average character width, so doubling the measured one should double
    // the glyphs while the height stays 32.
    const auto wide = font_of("ＭＳ ゴシック", 32, 2 * normal->metrics().average_char_width);
    EXPECT_EQ(wide->metrics().height, 32);
    EXPECT_NEAR(wide->metrics().average_char_width, 2 * normal->metrics().average_char_width, 1);
    // The bound is looser than a doubling: an advance of 16 must grow beyond 24.
    EXPECT_GT(wide->glyph(U'M').advance, normal->glyph(U'M').advance * 3 / 2);
}

TEST(FontMetrics, SyntheticBoldWidensEveryGlyph) {
    FontDescription description;
    description.height = 32;
    description.face_cp932 = cp932::from_utf8("ＭＳ ゴシック");
    const auto regular = realize(description);
    description.weight = weights::bold;
    const auto bold = realize(description);
    for (char32_t c : U"SCORE警") {
        // Iterating over the literal also visits its terminating zero, which is not part of the
        // text.
        if (c == 0) continue;
        EXPECT_GT(bold->glyph(c).advance, regular->glyph(c).advance);
    }
}

// A face without a bold file is emboldened at every weight from semi-bold up; each weight
// is still its own font, and reports the weight it was asked for.
TEST(FontMetrics, EachSyntheticBoldWeightReportsItsOwn) {
    FontDescription description;
    description.height = 32;
    description.face_cp932 = cp932::from_utf8("ＭＳ ゴシック");
    // Bold comes again after heavy, so a cache that let one weight replace the other would show
    // up.
    for (int weight : {weights::bold, weights::heavy, weights::bold}) {
        SCOPED_TRACE(weight);
        description.weight = weight;
        EXPECT_EQ(realize(description)->metrics().weight, weight);
    }
}

} // namespace
} // namespace kivo::text
