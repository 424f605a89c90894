// The working-directory rule: a program started in its DEBUG or RELEASE build folder moves
// to the folder above and shows that folder's path as its title.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "test_program.h"

namespace {

namespace fs = std::filesystem;

std::string CurrentDirectory() {
    // Larger than the longest path these tests build, so the comparison is never made against a
    // cut string.
    char directory[1024] = {};
    GetCurrentDirectoryA(sizeof directory, directory);
    return directory;
}

// A fresh folder under the system's temporary folder, removed again at the end.
class WorkingDirectoryTest : public testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "kivo-fw-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, which is why it needs a writable string;
        // base_ is taken only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        base_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The run leaves the process inside the folder, so it steps out before removing it. The
        // error_code overloads keep a failed cleanup from throwing.
        fs::current_path(fs::temp_directory_path(), ignored);
        fs::remove_all(base_, ignored);
    }

    // Runs a program started in `start`; returns its directory and title during OnInit.
    std::pair<std::string, std::string> RunFrom(const fs::path& start) {
        fs::create_directories(start);
        EXPECT_TRUE(SetCurrentDirectoryA(start.c_str()));
        fwtest::ScriptedApp app;
        // A known title set before the run makes "left alone" visible, and replaces whatever an
        // earlier test left behind.
        CSystem::SetTitle("Before");
        std::pair<std::string, std::string> seen;
        app.init = [&](fwtest::ScriptedApp&) {
            // Both are read during OnInit, by which time the move and the title change have
            // already happened.
            seen = {CurrentDirectory(), fwtest::WindowText(CSystem::GetHwnd())};
        };
        fwtest::RunProgram();
        return seen;
    }

    fs::path base_;
};

struct FolderCase {
    const char* folder;
    bool moves;
};

class BuildFolderTest : public WorkingDirectoryTest,
                        public testing::WithParamInterface<FolderCase> {};

TEST_P(BuildFolderTest, OnlyALastComponentOfDebugOrReleaseMovesUp) {
    const FolderCase c = GetParam();
    const fs::path start = base_ / c.folder;
    const auto [directory, title] = RunFrom(start);
    if (c.moves) {
        EXPECT_EQ(directory, base_.string());
        EXPECT_EQ(title, base_.string()); // replaces the title set before the run
    } else {
        EXPECT_EQ(directory, start.string());
        EXPECT_EQ(title, "Before");
    }
}

INSTANTIATE_TEST_SUITE_P(Folders, BuildFolderTest,
                         testing::Values(FolderCase{"Debug", true}, FolderCase{"release", true},
                                         FolderCase{"DEBUG", true}, FolderCase{"ReLeAsE", true},
                                         FolderCase{"Debug2", false},
                                         FolderCase{"MyRelease", false},
                                         FolderCase{"Debug/inner", false}),
                         [](const testing::TestParamInfo<FolderCase>& param) {
                             std::string name;
                             // Test names can't contain a slash, so Debug/inner becomes
                             // Debuginner.
                             for (const char* p = param.param.folder; *p; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p))) name += *p;
                             return name;
                         });

TEST_F(WorkingDirectoryTest, OnlyTheLastComponentIsExaminedAndOnlyOnce) {
    // Moving up from release/Debug lands in release, which is not examined again.
    const fs::path start = base_ / "release" / "Debug";
    const auto [directory, title] = RunFrom(start);
    EXPECT_EQ(directory, (base_ / "release").string());
    EXPECT_EQ(title, (base_ / "release").string());
}

TEST_F(WorkingDirectoryTest, TheRootChangesNothing) {
    // The root has no last component to compare and nothing above it to move to.
    const auto [directory, title] = RunFrom("/");
    EXPECT_EQ(directory, "/");
    EXPECT_EQ(title, "Before");
}

TEST_F(WorkingDirectoryTest, ALongParentPathBecomesACutTitle) {
    const fs::path parent = base_ / std::string(120, 'p');
    const auto [directory, title] = RunFrom(parent / "Debug");
    EXPECT_EQ(directory, parent.string());
    // The parent path is over 120 characters long. The title keeps the first 99, while the
    // directory itself is changed to in full.
    EXPECT_EQ(title, parent.string().substr(0, 99));
}

TEST_F(WorkingDirectoryTest, ADirectoryTooLongForTheBufferIsLeftAlone) {
    fs::path start = base_;
    while (start.string().size() < 260)
        start /= std::string(60, 'd');
    start /= "Debug";
    const auto [directory, title] = RunFrom(start);
    EXPECT_EQ(directory, start.string());
    EXPECT_EQ(title, "Before");
}

} // namespace
