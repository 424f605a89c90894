// The current directory: the length rules of GetCurrentDirectoryA and changing directory.
#include <cstring>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/windows.h"

namespace {

// Checks the two meanings of GetCurrentDirectoryA's result, the copied length without the
// terminator or the needed size with it, and then which paths SetCurrentDirectoryA accepts. The
// current directory belongs to the whole process, so the second test changes it for whatever runs
// afterwards in the same process.
TEST(CurrentDirectory, CopiesOrReportsTheSizeNeededWithoutOverrunning) {
    const std::string cwd = std::filesystem::current_path().string();
    const DWORD length = static_cast<DWORD>(cwd.size());
    EXPECT_EQ(GetCurrentDirectoryA(0, nullptr), length + 1);
    struct Case {
        DWORD buffer_length;
        DWORD result;
        bool copied;
    } cases[] = {{1, length + 1, false},
                 {length, length + 1, false},
                 {length + 1, length, true},
                 {length + 10, length, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.buffer_length);
        // The buffer is larger than any length passed in, so a write past the stated length shows
        // up as a changed '#' instead of corrupting memory.
        std::string buffer(length + 16, '#');
        EXPECT_EQ(GetCurrentDirectoryA(c.buffer_length, buffer.data()), c.result);
        if (c.copied) {
            EXPECT_STREQ(buffer.c_str(), cwd.c_str());
        } else {
            EXPECT_EQ(buffer, std::string(length + 16, '#')) << "nothing written when too small";
        }
    }
}

TEST(CurrentDirectory, ChangesToAnExistingDirectoryAndRefusesOthers) {
    const auto temp = std::filesystem::temp_directory_path() / "kivo_directory_test";
    std::filesystem::create_directories(temp);
    ASSERT_TRUE(SetCurrentDirectoryA(temp.string().c_str()));
    char buffer[4096];
    ASSERT_GT(GetCurrentDirectoryA(sizeof buffer, buffer), 0u);
    // The temp path may run through symbolic links, so it is resolved before being compared with
    // the reported directory.
    EXPECT_EQ(std::filesystem::path(buffer), std::filesystem::canonical(temp));
    SetLastError(0);
    EXPECT_FALSE(SetCurrentDirectoryA("no/such/directory/here"));
    EXPECT_EQ(GetLastError(), ERROR_PATH_NOT_FOUND);
    EXPECT_FALSE(SetCurrentDirectoryA(nullptr));
    EXPECT_FALSE(SetCurrentDirectoryA(""));
    EXPECT_TRUE(SetCurrentDirectoryA(".."));
}

} // namespace
