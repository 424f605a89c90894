/*
 * Asks for fonts by face name, height and weight and checks which font comes out and how long it
 * lives. A face name is converted from UTF-8 to CP932, put in a FontDescription and handed to
 * realize, and the font's family and metrics are compared with a table. The cache tests compare
 * font addresses and watch weak pointers, so what they see depends on the order in which earlier
 * lines asked for fonts.
 */
#include "core/base/cp932.h"
#include "core/text/font_cache.h"
#include "core/text/font_matcher.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace kivo::text {
namespace {

struct FaceCase {
    // Becomes the last part of the test's name, so it has to be unique and made of letters, digits
    // and underscores.
    const char* name;
    std::string face_utf8;
    int weight;
    std::string family; // the family that must come out
    bool heavy;         // drawn bold or heavier (a bold face or synthetic bold)
};

// The weight asked for is not the only source of heaviness: the Arial Black row asks for none and
// must still come out heavy. An unknown name and an empty one both end at IPAGothic.
const std::vector<FaceCase> faces = {
    {"mincho", "ＭＳ 明朝", weights::dont_care, "IPAMincho", false},
    {"gothic", "ＭＳ ゴシック", weights::dont_care, "IPAGothic", false},
    {"p_gothic", "ＭＳ Ｐゴシック", weights::normal, "IPAPGothic", false},
    {"ui_gothic", "MS UI Gothic", weights::dont_care, "IPAPGothic", false},
    {"arial_black", "Arial Black", weights::dont_care, "DejaVu Sans", true},
    {"latin_spelling", "ms gothic", weights::dont_care, "IPAGothic", false},
    {"installed_family", "DejaVu Serif", weights::dont_care, "DejaVu Serif", false},
    {"unknown", "No Such Face", weights::dont_care, "IPAGothic", false},
    {"empty", "", weights::dont_care, "IPAGothic", false},
    {"bold_gothic", "ＭＳ ゴシック", weights::bold, "IPAGothic", true},
    {"stock_system", "System", weights::bold, "IPAGothic", true},
    {"stock_fixed", "FixedSys", weights::normal, "IPAGothic", false},
    {"stock_courier", "Courier", weights::normal, "DejaVu Sans Mono", false},
    {"stock_sans_serif", "MS Sans Serif", weights::normal, "DejaVu Sans", false},
};

class FontMatching : public testing::TestWithParam<FaceCase> {};

TEST_P(FontMatching, FaceNameGivesItsStandIn) {
    const FaceCase& c = GetParam();
    FontDescription description;
    description.height = -16;
    description.weight = c.weight;
    description.face_cp932 = cp932::from_utf8(c.face_utf8);
    const auto font = realize(description);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), c.family);
    // Compares two booleans, so a face heavier than bold passes as well as a bold one; the
    // streamed weight shows the real number when they differ.
    EXPECT_EQ(font->metrics().weight >= weights::bold, c.heavy) << font->metrics().weight;
    EXPECT_EQ(font->metrics().em_pixels, 16);
}

INSTANTIATE_TEST_SUITE_P(Faces, FontMatching, testing::ValuesIn(faces),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FontMatcher, FindsInstalledFilesAndCachesThem) {
    const FaceFile first = match_face("IPAGothic", weights::normal, false);
    ASSERT_FALSE(first.path.empty());
    EXPECT_TRUE(std::filesystem::exists(first.path));
    EXPECT_EQ(match_face("IPAGothic", weights::normal, false), first);
    EXPECT_EQ(match_face("No Such Face", weights::normal, false).family, "IPAGothic");
}

TEST(FontCache, EqualRequestsShareOneFont) {
    FontDescription description;
    description.height = 32;
    description.face_cp932 = cp932::from_utf8("ＭＳ 明朝");
    const auto first = realize(description);
    const auto second = realize(description);
    EXPECT_EQ(first.get(), second.get());
    description.height = 33;
    // first is still held here, so its address cannot be reused by the new font and a difference
    // proves two objects.
    EXPECT_NE(realize(description).get(), first.get());
}

// Fonts no one holds stay for reuse, but their glyphs only up to a budget, the font least
// recently asked for going first: a program that draws at ever new sizes would otherwise
// keep megabytes of glyphs per size.
TEST(FontCache, KeepsTheGlyphsOfUnheldFontsWithinABudget) {
    auto realize_at = [](int height) {
        FontDescription description;
        description.height = height;
        description.face_cp932 = cp932::from_utf8("ＭＳ ゴシック");
        return realize(description);
    };
    // 60 ideographs of the largest size: about half a megabyte each.
    auto render_large = [](const Font& font) {
        for (char32_t c = 0x4E00; c < 0x4E00 + 60 * 37; c += 37)
            font.glyph(c);
    };
    // Weak pointers watch the fonts without holding them: once a block below ends, it is the cache
    // that keeps them alive.
    std::weak_ptr<const Font> small, first_large, second_large;
    {
        const auto font = realize_at(21);
        ASSERT_TRUE(font);
        for (char32_t c : std::u32string_view(U"SCORE 0123456789"))
            font->glyph(c);
        small = font;
    }
    std::size_t large_bytes = 0;
    for (auto [height, kept] : {std::pair{1023, &first_large}, std::pair{1024, &second_large}}) {
        const auto font = realize_at(height);
        ASSERT_TRUE(font);
        render_large(*font);
        large_bytes += font->glyph_bytes();
        *kept = font;
    }
    ASSERT_GT(large_bytes, std::size_t{64} << 20) << "the two outgrow the budget";
    EXPECT_FALSE(small.expired() || first_large.expired() || second_large.expired())
        << "nothing is let go of before a new font is made";
    // The order of asking before this call is 21, 1023, 1024; after it 1023, 1024, 21, so 1023 is
    // the next to go.
    realize_at(21); // asked for again: now the most recently asked for

    // A size not asked for before, so a new font is made, and that is the moment the budget is
    // applied.
    realize_at(22);
    EXPECT_TRUE(first_large.expired()) << "the least recently asked for";
    EXPECT_FALSE(second_large.expired()) << "the rest fits the budget";
    EXPECT_FALSE(small.expired());
}

} // namespace
} // namespace kivo::text
