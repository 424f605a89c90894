#include "core/base/cp932.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kivo::cp932 {
namespace {

struct RoundTrip {
    const char* name;
    std::string utf8;
    std::string bytes; // the code page 932 encoding
};

// Encodings as the code page defines them, so that both directions are checked against
// known bytes rather than against each other.
const std::vector<RoundTrip> round_trips = {
    {"ascii", "SCORE 0060[fps] \\~", "SCORE 0060[fps] \\~"},
    {"half_width_katakana", "ｱｲｳｰﾟ", "\xB1\xB2\xB3\xB0\xDF"},
    {"caption", "警告", "\x8C\x78\x8D\x90"},
    {"menu_fullscreen", "フルスクリーン(F1)",
     "\x83\x74\x83\x8B\x83\x58\x83\x4E\x83\x8A\x81\x5B\x83\x93(F1)"},
    {"menu_screen", "画面(&S)", "\x89\xE6\x96\xCA(&S)"},
    {"menu_frame_rate", "フレームレート",
     "\x83\x74\x83\x8C\x81\x5B\x83\x80\x83\x8C\x81\x5B\x83\x67"},
    {"ideographic_space", "バージョン　0.01",
     "\x83\x6F\x81\x5B\x83\x57\x83\x87\x83\x93\x81\x40"
     "0.01"},
    {"face_name", "ＭＳ Ｐゴシック",
     "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E"},
    {"trail_byte_backslash", "表", "\x95\x5C"},
    {"embedded_nul", std::string("a\0b", 3), std::string("a\0b", 3)},
    {"empty", "", ""},
};

class Cp932RoundTrip : public testing::TestWithParam<RoundTrip> {};

TEST_P(Cp932RoundTrip, DecodesAndEncodesTheKnownBytes) {
    const RoundTrip& c = GetParam();
    EXPECT_EQ(to_utf8(c.bytes), c.utf8);
    EXPECT_EQ(from_utf8(c.utf8), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Texts, Cp932RoundTrip, testing::ValuesIn(round_trips),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(Cp932, TheCLibraryConverterIsUsed) {
    EXPECT_TRUE(has_full_mapping());
}

TEST(Cp932, TwoByteCharactersGiveOneCodePointEach) {
    EXPECT_EQ(to_code_points("\x8C\x78\x8D\x90"), U"警告");
    EXPECT_EQ(to_code_points("\x81\x40"), U"\u3000");
}

// Every well-formed pair that decodes to a character encodes back to a pair that decodes
// to the same character (duplicates may pick another of their codes).
TEST(Cp932, EveryAssignedPairSurvivesARoundTrip) {
    int assigned = 0;
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        if (!is_lead_byte(static_cast<std::uint8_t>(lead))) continue;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            if (!is_trail_byte(static_cast<std::uint8_t>(trail))) continue;
            const std::string pair = {static_cast<char>(lead), static_cast<char>(trail)};
            const std::u32string decoded = to_code_points(pair);
            ASSERT_EQ(decoded.size(), 1u);
            if (decoded[0] == replacement_character) continue;
            ++assigned;
            const std::string back = from_utf8(to_utf8(pair));
            ASSERT_EQ(to_code_points(back), decoded) << std::hex << lead << ' ' << trail;
        }
    }
    // JIS X 0208 alone has 6879 characters; the extensions add more.
    EXPECT_GT(assigned, 7000);
}

struct Malformed {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

const std::vector<Malformed> malformed = {
    {"lead_at_end", "A\x82", U"A\uFFFD"},
    {"lead_alone", "\x8C", U"\uFFFD"},
    {"lead_before_control",
     "\x82\x0A"
     "B",
     U"\uFFFD\nB"},
    {"lead_before_0x7f", "\x82\x7F", U"\uFFFD\x7F"},
    {"lead_before_0xfd",
     "\x82\xFD"
     "C",
     U"\uFFFD\uFFFDC"},
    {"lead_bytes_are_trail_bytes_too", "\x82\x82\xA0", U"\uFF42\uFFFD"},
    {"not_a_character", "\x80\xA0\xFD\xFE\xFF", U"\uFFFD\uFFFD\uFFFD\uFFFD\uFFFD"},
    {"unassigned_pair",
     "\x85\x40"
     "D",
     U"\uFFFDD"},
};

class Cp932Malformed : public testing::TestWithParam<Malformed> {};

TEST_P(Cp932Malformed, YieldsReplacementAndGoesOn) {
    const Malformed& c = GetParam();
    EXPECT_EQ(to_code_points(c.bytes), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Bytes, Cp932Malformed, testing::ValuesIn(malformed),
                         [](const auto& test) { return std::string(test.param.name); });

// The text ends in a lead byte and sits at the very end of its own allocation, so that a
// read of the byte after it is caught by the address sanitizer.
TEST(Cp932, TruncatedTextIsNotReadPastItsLength) {
    const auto bytes = std::make_unique<char[]>(3);
    bytes[0] = '\x83';
    bytes[1] = '\x4E';
    bytes[2] = '\x83';
    const std::string_view text(bytes.get(), 3);
    EXPECT_EQ(to_code_points(text.substr(0, 1)), U"\uFFFD");
    EXPECT_EQ(to_code_points(text), U"\u30AF\uFFFD");
    const Decoded last = decode_next(text.substr(2));
    EXPECT_EQ(last.code_point, replacement_character);
    EXPECT_EQ(last.length, 1u);
}

TEST(Cp932, EncodingWritesQuestionMarksForWhatItCannotExpress) {
    EXPECT_EQ(from_utf8("a\xF0\x9F\x98\x80"
                        "b"),
              "a?b");                            // outside the code page
    EXPECT_EQ(from_utf8("\xC3\xA9"), "?");       // e acute: not in the code page
    EXPECT_EQ(from_utf8("x\xE3\x81"), "x??");    // truncated UTF-8
    EXPECT_EQ(from_utf8("\xC0\xAF"), "??");      // overlong form
    EXPECT_EQ(from_utf8("\xED\xA0\x80"), "???"); // surrogate
}

TEST(Cp932, Utf8WriterReplacesWhatIsNoCodePoint) {
    std::string out;
    append_utf8(out, 0xD800);
    append_utf8(out, 0x110000);
    append_utf8(out, 0x1F600);
    EXPECT_EQ(out, "\xEF\xBF\xBD\xEF\xBF\xBD\xF0\x9F\x98\x80");
}

} // namespace
} // namespace kivo::cp932
