// The installed programs on a private X display: the example game, built against the
// installed package, opens its window, says where its ball is, and the ball follows the
// arrow keys; the installed sample, started through its launcher from another folder,
// finds its pictures beside it and ends on Esc.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

// The x of a "ball at x,y" line.
std::optional<int> ball_x(const std::string& line) {
    int x = 0, y = 0;
    if (std::sscanf(line.c_str(), "ball at %d,%d", &x, &y) != 2) return std::nullopt;
    return x;
}

class InstalledExample : public RealDesktop {};

TEST_F(InstalledExample, TheArrowKeysMoveTheBall) {
    Child example(KIVO_INSTALLED_EXAMPLE, x().display());
    const auto start = example.wait_for_line("ball at");
    ASSERT_TRUE(start) << example.error_output();
    const std::optional<int> start_x = ball_x(*start);
    ASSERT_TRUE(start_x) << *start;
    const auto window = x().find_window("Moving sprite");
    ASSERT_TRUE(window) << "no window titled \"Moving sprite\"";

    // The window is in front of an empty desktop, so the keys go to it.
    ASSERT_TRUE(x().xdotool({"keydown", "Right"}));
    std::optional<int> moved_x;
    for (int attempt = 0; attempt < 100 && !(moved_x && *moved_x > *start_x); ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto lines = example.lines();
        if (!lines.empty()) moved_x = ball_x(lines.back());
    }
    ASSERT_TRUE(x().xdotool({"keyup", "Right"}));
    ASSERT_TRUE(moved_x) << "the example wrote no place after the key";
    EXPECT_GT(*moved_x, *start_x);
}

#ifdef KIVO_INSTALLED_SAMPLE
class InstalledSample : public RealDesktop {};

TEST_F(InstalledSample, RunsFromWhereItWasInstalledWithItsPictures) {
    Child sample(KIVO_INSTALLED_SAMPLE, x().display());
    const auto window = x().find_window("KivoScript", 10s);
    ASSERT_TRUE(window) << "the sample's window never appeared: " << sample.error_output();
    const auto place = x().window_geometry(*window);
    ASSERT_TRUE(place);

    // The walking alien is s01.bmp and s02.bmp: its green in the window means the pictures
    // beside the program were found.
    int green = 0;
    for (int attempt = 0; attempt < 50 && green == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const auto shot = x().screenshot(picture_directory() + "/installed_sample.png");
        ASSERT_TRUE(shot);
        for (int y = std::max(0, place->y); y < std::min(shot->height, place->y + place->height);
             ++y)
            for (int x_at = std::max(0, place->x);
                 x_at < std::min(shot->width, place->x + place->width); ++x_at) {
                const std::uint32_t p = shot->at(x_at, y);
                const std::uint32_t r = p >> 16 & 0xFF, g = p >> 8 & 0xFF, b = p & 0xFF;
                green += g > 140 && r < 190 && b < 140 && g > r;
            }
    }
    EXPECT_GT(green, 0) << "no alien: the sample did not find its pictures";
    ASSERT_TRUE(x().xdotool({"key", "Escape"}));
    EXPECT_EQ(sample.wait_for_exit(10s), 0) << sample.error_output();
}
#endif

} // namespace
