// The example game, built against the installed package, played on a private X display:
// it opens its window, says where its ball is, and the ball follows the arrow keys.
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

} // namespace
