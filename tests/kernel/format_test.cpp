// wsprintfA: the formats programs use, and the 1024-byte limit.
#include <string>

#include <gtest/gtest.h>

#include "platform/windows.h"

namespace {

// Checks wsprintfA's conversions, padding and cut-off at 1024 bytes. Each row compares the
// returned count as well as the text, so a wrong length fails even when the characters are right.
TEST(Format, Conversions) {
    char buffer[1024];
    // The wsprintfA call is an argument of check, so buffer is already filled when this body reads
    // it.
    auto check = [&](const std::string& expected, int length) {
        EXPECT_EQ(length, static_cast<int>(expected.size()));
        EXPECT_EQ(std::string(buffer), expected);
    };
    check("Window0", wsprintfA(buffer, "Window%d", 0));
    check("-42|42|4294967295", wsprintfA(buffer, "%d|%i|%u", -42, 42, -1));
    check("ff|FF|0x00ab", wsprintfA(buffer, "%x|%X|0x%04x", 255, 255, 0xAB));
    // The sign counts towards the width: -42 padded with zeros to four characters is -042.
    check("0042|  42|42  |-042", wsprintfA(buffer, "%04d|%4d|%-4d|%04d", 42, 42, 42, -42));
    check("a|%|(null)", wsprintfA(buffer, "%c|%%|%s", 'a', static_cast<const char*>(nullptr)));
    check("  ab|ab  |abc", wsprintfA(buffer, "%4s|%-4s|%.3s", "ab", "ab", "abcdef"));
    check("-2147483648", wsprintfA(buffer, "%d", static_cast<int>(0x80000000u)));
    check("12|34", wsprintfA(buffer, "%ld|%hd", 12, 34));
    check("fps 60 \x82\xA0", wsprintfA(buffer, "fps %d %s", 60, "\x82\xA0"));
    // A lone percent sign at the end of the format prints nothing.
    check("trailing", wsprintfA(buffer, "trailing%"));
}

TEST(Format, OutputStopsAt1023CharactersAndIsTerminated) {
    std::string long_text(3000, 'x');
    std::string buffer(2000, '#');
    // 3000 + 4 characters are cut to 1023, and the terminator at index 1023 makes up the 1024
    // bytes.
    EXPECT_EQ(wsprintfA(buffer.data(), "%s%s", long_text.c_str(), "tail"), 1023);
    EXPECT_EQ(buffer[1023], '\0');
    EXPECT_EQ(buffer[1024], '#') << "nothing past the 1024-byte buffer";
    EXPECT_EQ(wsprintfA(buffer.data(), "%2000d", 1), 1023) << "widths are cut too";
    EXPECT_EQ(buffer[1024], '#');
}

} // namespace
