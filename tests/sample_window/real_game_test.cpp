// The sample program in a real window on an X display, started from its pictures' folder
// as scripts/run-sample starts it: its window with the menu bar and the running game, the
// real pointer walking the alien about, F1 to the full screen and back, and Esc ending the
// process with exit code 0. Each test leaves its screenshots in pictures/ for a person.
#include <unistd.h>

#include <memory>

#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

constexpr int kClientWidth = 640;
constexpr int kClientHeight = 480;

struct Rgb {
    int r, g, b;
};
Rgb At(const XServer::Picture& picture, int x, int y) {
    const std::uint32_t v = picture.at(x, y);
    return {static_cast<int>(v >> 16 & 0xFF), static_cast<int>(v >> 8 & 0xFF),
            static_cast<int>(v & 0xFF)};
}

// Counts the pixels of a screen rectangle that `is` picks.
template <typename Test>
int Count(const XServer::Picture& picture, int left, int top, int width, int height, Test is) {
    int count = 0;
    for (int y = std::max(0, top); y < std::min(picture.height, top + height); ++y)
        for (int x = std::max(0, left); x < std::min(picture.width, left + width); ++x)
            count += is(At(picture, x, y));
    return count;
}

bool StarYellow(Rgb p) {
    return p.r > 200 && p.g > 140 && p.b < 160;
}
bool AlienGreen(Rgb p) {
    return p.g > 140 && p.r < 190 && p.b < 140 && p.g > p.r;
}
bool White(Rgb p) {
    return p.r > 200 && p.g > 200 && p.b > 200;
}

class RealGame : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        ASSERT_EQ(chdir(KIVO_SAMPLE_FOLDER), 0);
        m_game = std::make_unique<Child>(KIVO_SAMPLE_PROGRAM, x().display());
        auto id = x().find_window("KivoScript", 10s);
        ASSERT_TRUE(id) << "the game's window never appeared: " << m_game->error_output();
        m_id = *id;
        auto geometry = x().window_geometry(m_id);
        ASSERT_TRUE(geometry);
        m_window = *geometry;
        // The frame is as wide on every side; the caption and the menu bar are above.
        const int frame = (m_window.width - kClientWidth) / 2;
        m_clientX = m_window.x + frame;
        m_clientY = m_window.y + m_window.height - frame - kClientHeight;
    }

    Child& game() { return *m_game; }

    void PointAt(int clientX, int clientY) {
        ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(m_clientX + clientX),
                                 std::to_string(m_clientY + clientY)}));
    }

    std::optional<XServer::Picture> Screenshot(const std::string& name) {
        return x().screenshot(picture_directory() + "/" + name + ".png");
    }

    std::unique_ptr<Child> m_game;
    std::string m_id;
    XServer::Geometry m_window;
    int m_clientX = 0;
    int m_clientY = 0;
};

// The window: a 640 × 480 client area under the menu bar, the stars, the score line and the
// fixed star; two screenshots apart the stars have moved on.
TEST_F(RealGame, ShowsItsMenuBarAndTheRunningGame) {
    EXPECT_GT(m_window.width, kClientWidth);
    EXPECT_GT(m_window.height, kClientHeight);
    PointAt(600, 440);
    std::this_thread::sleep_for(500ms);
    auto first = Screenshot("sample_window");
    ASSERT_TRUE(first);
    EXPECT_GT(Count(*first, m_clientX, m_clientY, kClientWidth, kClientHeight, StarYellow), 25 * 20)
        << "the stars";
    EXPECT_GT(Count(*first, m_clientX + 100, m_clientY, 80, 32, White), 40) << "SCORE";
    EXPECT_GT(Count(*first, m_clientX + 100, m_clientY + 100, 16, 16, StarYellow), 20)
        << "the fixed star";
    // The menu bar: light, with dark text, right above the client area.
    EXPECT_GT(Count(*first, m_clientX, m_clientY - 12, 200, 1,
                    [](Rgb p) { return p.r > 180 && p.g > 180; }),
              100);
    EXPECT_GT(Count(*first, m_clientX, m_clientY - 18, 200, 14,
                    [](Rgb p) { return p.r < 80 && p.g < 80; }),
              20);

    std::this_thread::sleep_for(300ms);
    auto later = Screenshot("sample_window_later");
    ASSERT_TRUE(later);
    int moved = 0;
    for (int y = m_clientY + 40; y < m_clientY + kClientHeight; ++y)
        for (int x_at = m_clientX; x_at < m_clientX + kClientWidth; ++x_at)
            moved += first->at(x_at, y) != later->at(x_at, y);
    EXPECT_GT(moved, 200) << "the stars stood still";
}

// The alien's top-left corner follows the real pointer.
TEST_F(RealGame, TheRealPointerWalksTheAlienAbout) {
    const struct { int x, y; } places[] = {{200, 300}, {420, 120}, {60, 400}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        PointAt(place.x, place.y);
        std::this_thread::sleep_for(300ms);
        auto shot = Screenshot("sample_alien_" + std::to_string(place.x));
        ASSERT_TRUE(shot);
        EXPECT_GT(Count(*shot, m_clientX + place.x, m_clientY + place.y, 32, 32, AlienGreen), 150);
        EXPECT_LT(Count(*shot, m_clientX + place.x - 40, m_clientY + place.y, 32, 32, AlienGreen),
                  10);
    }
}

// F1 fills the screen with the game, enlarged twice with its shape kept (bands of 32 rows
// above and below on a 1280 × 1024 screen); F1 again gives back the window at its size,
// with the game running in it, at the top-left corner it had in full screen (the window
// covered the program's screen there).
TEST_F(RealGame, F1GoesToTheFullScreenAndBack) {
    PointAt(320, 240);
    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    auto fullScreen = [](const XServer::Picture& shot) {
        return Count(shot, 0, 0, 1280, 30, [](Rgb p) { return p.r + p.g + p.b > 0; }) == 0 &&
               Count(shot, 640, 32, 640, 960, StarYellow) > 2 * 12 * 4 * 20;
    };
    std::optional<XServer::Picture> shot;
    for (int tries = 0; tries < 50 && !(shot && fullScreen(*shot)); ++tries) {
        std::this_thread::sleep_for(100ms);
        shot = Screenshot("sample_full_screen");
    }
    ASSERT_TRUE(shot);
    EXPECT_TRUE(fullScreen(*shot)) << "the game never filled the screen";
    // The fixed star at 100, 100 is at 200, 232 and four times its size.
    EXPECT_GT(Count(*shot, 200, 232, 32, 32, StarYellow), 4 * 20);

    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    std::optional<XServer::Picture> again;
    for (int tries = 0; tries < 50 && !(again && !fullScreen(*again)); ++tries) {
        std::this_thread::sleep_for(100ms);
        again = Screenshot("sample_window_again");
    }
    ASSERT_TRUE(again);
    std::this_thread::sleep_for(300ms);
    again = Screenshot("sample_window_again");
    ASSERT_TRUE(again);
    auto back = x().window_geometry_once(m_id, {0, 0, m_window.width, m_window.height});
    ASSERT_TRUE(back);
    EXPECT_EQ(back->x, 0);
    EXPECT_EQ(back->y, 0);
    EXPECT_EQ(back->width, m_window.width);
    EXPECT_EQ(back->height, m_window.height);
    const int clientX = m_clientX - m_window.x;
    const int clientY = m_clientY - m_window.y;
    EXPECT_GT(Count(*again, clientX, clientY, kClientWidth, kClientHeight, StarYellow), 25 * 20);
    EXPECT_EQ(Count(*again, clientX + kClientWidth + 40, clientY, 200, 400, StarYellow), 0)
        << "the full screen is gone";
}

// In full screen the alien follows the real pointer over the enlarged picture: a pointer at
// screen point (x, y) is at mode point (x / 2, (y - 32) / 2), and the alien is drawn a few
// mode pixels up and left of it (the position the game reads has the popup window's frame
// and border taken off), so at twice the size on the screen.
TEST_F(RealGame, InFullScreenTheAlienFollowsThePointer) {
    PointAt(320, 240);
    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    auto fullScreen = [](const XServer::Picture& shot) {
        return Count(shot, 0, 0, 1280, 30, [](Rgb p) { return p.r + p.g + p.b > 0; }) == 0 &&
               Count(shot, 640, 32, 640, 960, StarYellow) > 2 * 12 * 4 * 20;
    };
    std::optional<XServer::Picture> shot;
    for (int tries = 0; tries < 50 && !(shot && fullScreen(*shot)); ++tries) {
        std::this_thread::sleep_for(100ms);
        shot = Screenshot("sample_full_screen_alien");
    }
    ASSERT_TRUE(shot);
    ASSERT_TRUE(fullScreen(*shot)) << "the game never filled the screen";
    const struct { int x, y; } places[] = {{400, 600}, {840, 232}, {120, 800}};
    for (const auto& place : places) {
        SCOPED_TRACE(std::to_string(place.x) + "," + std::to_string(place.y));
        ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(place.x), std::to_string(place.y)}));
        std::this_thread::sleep_for(300ms);
        shot = Screenshot("sample_full_screen_alien_" + std::to_string(place.x));
        ASSERT_TRUE(shot);
        // The alien, 64 x 64 on the screen, lies within 16 screen pixels up and left.
        EXPECT_GT(Count(*shot, place.x - 16, place.y - 16, 80, 80, AlienGreen), 4 * 150);
        EXPECT_LT(Count(*shot, 0, 32, 80, 80, AlienGreen), 10) << "an alien at the corner";
    }
}

TEST_F(RealGame, EscEndsTheProcessWithExitCode0) {
    PointAt(320, 240);
    std::this_thread::sleep_for(200ms);
    ASSERT_TRUE(x().xdotool({"key", "Escape"}));
    EXPECT_EQ(game().wait_for_exit(10s), 0) << game().error_output();
}

} // namespace
