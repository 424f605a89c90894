// Pictures that cannot be read: missing, empty, cut short, with a corrupt header, or a
// folder or a FIFO in the file's place. The picture stays empty and draws nothing, the rest
// of the frame is drawn as usual, nothing blocks, and the game ends as always.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include "sample_run.h"

using namespace sample_test;
namespace panel = kivo::panel;
namespace fs = std::filesystem;

namespace {

TestedSample game;

enum class Damage { missing, empty, cut_short, corrupt_header, folder, fifo };

struct Case {
    const char* name;
    const char* file;
    Damage damage;
};

void PrintTo(const Case& c, std::ostream* out) {
    *out << c.name;
}

// A folder of the game's pictures with `c.file` damaged.
fs::path FolderWith(const Case& c) {
    const fs::path folder = fs::temp_directory_path() /
                            ("kivo_sample_" + std::string(c.name) + "_" + std::to_string(getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    for (const char* name : {"s01.bmp", "s02.bmp", "star2.bmp"})
        fs::copy_file(fs::path(KIVO_SAMPLE_PICTURES_DIR) / name, folder / name);
    const fs::path damaged = folder / c.file;
    std::string bytes;
    {
        std::ifstream in(damaged, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    fs::remove(damaged);
    switch (c.damage) {
    case Damage::missing:
        break;
    case Damage::empty:
        std::ofstream(damaged, std::ios::binary);
        break;
    case Damage::cut_short:
        std::ofstream(damaged, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
        break;
    case Damage::corrupt_header:
        // The width becomes 0x7FFFFFFF: a picture no memory holds.
        bytes[18] = '\xFF', bytes[19] = '\xFF', bytes[20] = '\xFF', bytes[21] = '\x7F';
        std::ofstream(damaged, std::ios::binary) << bytes;
        break;
    case Damage::folder:
        fs::create_directory(damaged);
        break;
    case Damage::fifo:
        EXPECT_EQ(mkfifo(damaged.c_str(), 0600), 0);
        break;
    }
    return folder;
}

// How many pixels of the part are lit (not black).
int Lit(const panel::RgbaImage& frame, const RECT& part) {
    int lit = 0;
    for (int y = part.top; y < part.bottom; ++y)
        for (int x = part.left; x < part.right; ++x) {
            const panel::Rgba p = frame.at(x, y);
            lit += (p.r | p.g | p.b) != 0;
        }
    return lit;
}

class BadPicture : public testing::TestWithParam<Case> {};

} // namespace

TEST_P(BadPicture, StaysEmptyWhileTheGameRunsOnAndEnds) {
    const Case& c = GetParam();
    const fs::path folder = FolderWith(c);
    EnterPicturesFolder(folder.string());
    game.afterInit = [] { MoveMouseToClient(CSystem::GetHwnd(), 150, 200); };
    game.gate.HoldAt(1);
    const int result = RunWithPlayer(game, [&c] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        // Frame 4 shows s01.bmp at the mouse, frame 12 s02.bmp; the fixed star is in both.
        for (int64_t frame : {4, 12}) {
            ASSERT_TRUE(game.gate.HoldAt(frame + 1));
            ASSERT_TRUE(game.gate.WaitHeld());
            const panel::RgbaImage shown = ReadClient(window);
            const bool alienMissing = (frame == 4 && std::string(c.file) == "s01.bmp") ||
                                      (frame == 12 && std::string(c.file) == "s02.bmp");
            const bool starMissing = std::string(c.file) == "star2.bmp";
            SCOPED_TRACE(frame);
            EXPECT_EQ(Lit(shown, {150, 200, 182, 232}) == 0, alienMissing);
            EXPECT_EQ(Lit(shown, {100, 100, 116, 116}) == 0, starMissing);
            EXPECT_GT(Lit(shown, {100, 0, 180, 32}), 0) << "SCORE is written";
        }
        EXPECT_EQ(PostMessageA(window, WM_CLOSE, 0, 0), TRUE);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(panel::message_boxes().empty());
    fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(Sample, BadPicture,
                         testing::Values(Case{"StarMissing", "star2.bmp", Damage::missing},
                                         Case{"FirstFrameEmpty", "s01.bmp", Damage::empty},
                                         Case{"SecondFrameCutShort", "s02.bmp", Damage::cut_short},
                                         Case{"StarWithACorruptHeader", "star2.bmp",
                                              Damage::corrupt_header},
                                         Case{"FirstFrameAFolder", "s01.bmp", Damage::folder},
                                         Case{"StarAFifo", "star2.bmp", Damage::fifo}),
                         [](const testing::TestParamInfo<Case>& case_info) {
                             return std::string(case_info.param.name);
                         });
