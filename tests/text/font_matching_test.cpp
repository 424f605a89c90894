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
    const char* name;
    std::string face_utf8;
    int weight;
    std::string family; // the family that must come out
    bool heavy;         // drawn bold or heavier (a bold face or synthetic bold)
};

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
    EXPECT_NE(realize(description).get(), first.get());
}

// Fonts no one holds stay for reuse, but not once their glyphs take much memory: a program
// that draws at ever new sizes would otherwise keep dozens of megabyte glyphs per size.
TEST(FontCache, LetsGoOfUnheldFontsWhoseGlyphsTakeTooMuchMemory) {
    auto describe = [](int height) {
        FontDescription description;
        description.height = height;
        description.face_cp932 = cp932::from_utf8("ＭＳ ゴシック");
        return description;
    };
    auto render = [](const std::shared_ptr<const Font>& font, std::u32string_view text) {
        for (char32_t c : text)
            font->glyph(c);
    };
    std::weak_ptr<const Font> small;
    {
        const auto font = realize(describe(21));
        ASSERT_TRUE(font);
        render(font, U"SCORE 0123456789");
        small = font;
    }
    realize(describe(22));
    EXPECT_FALSE(small.expired()) << "a few small glyphs are kept for the next request";

    std::weak_ptr<const Font> large;
    {
        const auto font = realize(describe(1024));
        ASSERT_TRUE(font);
        render(font, U"永遠の夢を見る星空の下で僕らは歩き続けた道春夏秋冬東西南北金銀銅鉄山川海森");
        EXPECT_GT(font->glyph_bytes(), std::size_t{16} << 20);
        large = font;
    }
    realize(describe(23));
    EXPECT_TRUE(large.expired());
    EXPECT_TRUE(small.expired()) << "every font no one holds goes with it";
}

} // namespace
} // namespace kivo::text
