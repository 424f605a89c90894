// Debugger output: lines to stderr in UTF-8, kept for the test panel as written.
#include <gtest/gtest.h>

#include "platform/windows.h"
#include "testing/wm_panel.h"

namespace {

TEST(DebugOutput, EachLineGoesToStderrInUtf8AndIsKeptInCodePage932) {
    ::testing::internal::CaptureStderr();
    // "画面" in code page 932, then a second line.
    OutputDebugStringA("mode \x89\xE6\x96\xCA 640x480\r\nsecond\n");
    // Text without a line break still ends its line on stderr and is kept as an entry of its own.
    OutputDebugStringA("no line break");
    // A null pointer adds neither an empty line to stderr nor an entry to the panel.
    OutputDebugStringA(nullptr);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "mode \xE7\x94\xBB\xE9\x9D\xA2 640x480\nsecond\nno line break\n");
    EXPECT_EQ(
        kivo::panel::debug_output(),
        (std::vector<std::string>{"mode \x89\xE6\x96\xCA 640x480", "second", "no line break"}));
}

TEST(DebugOutput, ABrokenByteBecomesAReplacementCharacter) {
    ::testing::internal::CaptureStderr();
    // 0x89 opens a two-byte character in code page 932 and its second byte is missing, so U+FFFD
    // is written, EF BF BD in UTF-8.
    OutputDebugStringA("cut \x89");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "cut \xEF\xBF\xBD\n");
}

TEST(ModuleHandle, IsTheProgramsInstanceForNoName) {
    HMODULE instance = GetModuleHandleA(nullptr);
    EXPECT_NE(instance, nullptr);
    EXPECT_EQ(GetModuleHandleA(nullptr), instance);
    // Cleared first, so that the code read below must come from the failed lookup.
    SetLastError(0);
    EXPECT_EQ(GetModuleHandleA("other.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);
}

} // namespace
