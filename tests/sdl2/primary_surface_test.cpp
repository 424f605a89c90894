// DirectDraw's pictures on a real X screen: a blit onto the primary surface shows in the
// window's client area, exclusive full screen shows the flipping chain scaled up with its
// aspect kept, and leaving it puts the window back where it was. Each test leaves its
// screenshots in pictures/ beside the test for a person to look at.
#include "x_fixture.h"

#include <functional>

namespace {

using namespace kivo::sdl2_test;

constexpr std::uint32_t red = 0xFF0000, blue = 0x0000FF, green = 0x00FF00, black = 0x000000;

class PrimaryBlit : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        if (!have_program("import")) GTEST_SKIP() << "import (ImageMagick) is not installed";
        m_program = std::make_unique<Child>(KIVO_PRIMARY_BLIT, x().display());
        auto shown = program().wait_for_line("shown windowed 0 ");
        ASSERT_TRUE(shown) << program().error_output();
        const auto values = numbers(*shown);
        m_client_x = values[1];
        m_client_y = values[2];
        auto id = x().find_window("Blit");
        ASSERT_TRUE(id);
        m_id = *id;
    }

    Child& program() { return *m_program; }

    // Takes screenshots until `check` holds of one (the display shows a frame at its own
    // pace), at most for a few seconds; the last one is kept as `name`.png.
    void
    expect_picture(const std::string& name,
                   const std::function<std::vector<std::string>(const XServer::Picture&)>& check) {
        std::vector<std::string> wrong{"no screenshot could be taken"};
        const std::string path = picture_directory() + "/" + name + ".png";
        for (int attempt = 0; attempt < 30 && !wrong.empty(); ++attempt) {
            if (attempt) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            auto picture = x().screenshot(path);
            if (picture) wrong = check(*picture);
        }
        for (const auto& problem : wrong)
            ADD_FAILURE() << problem << " (see " << path << ")";
    }

    // Expected colors at screen points.
    struct Probe {
        const char* where;
        int x, y;
        std::uint32_t color;
    };
    static std::vector<std::string> compare(const XServer::Picture& picture,
                                            const std::vector<Probe>& probes) {
        std::vector<std::string> wrong;
        for (const Probe& p : probes) {
            const std::uint32_t seen = picture.at(p.x, p.y);
            if (seen != p.color) {
                char text[160];
                std::snprintf(text, sizeof text, "%s (%d,%d): 0x%06X, expected 0x%06X", p.where,
                              p.x, p.y, seen, p.color);
                wrong.emplace_back(text);
            }
        }
        return wrong;
    }

    std::vector<Probe> windowed_probes() const {
        const int cx = m_client_x, cy = m_client_y;
        return {
            {"client top-left, red half", cx, cy, red},
            {"red half", cx + 100, cy + 200, red},
            {"last column of the red half", cx + 159, cy + 5, red},
            {"first column of the blue half", cx + 160, cy + 5, blue},
            {"client bottom-right, blue half", cx + 319, cy + 239, blue},
            {"green square", cx + 160, cy + 120, green},
            {"below the window: the bare screen", cx + 100, cy + 300, black},
        };
    }

    std::unique_ptr<Child> m_program;
    int m_client_x = 0, m_client_y = 0;
    std::string m_id;
};

TEST_F(PrimaryBlit, TheBlittedPixelsShowInTheClientArea) {
    expect_picture("windowed",
                   [&](const XServer::Picture& p) { return compare(p, windowed_probes()); });
}

// Drawing flat out is held to the display's pace (blits with DDBLT_WAIT run at most one
// frame ahead of the display), while the window thread goes on answering at once and the
// picture is the newest one.
TEST_F(PrimaryBlit, DrawingFlatOutIsHeldToTheDisplaysPace) {
    ASSERT_TRUE(x().xdotool(
        {"mousemove", std::to_string(m_client_x + 10), std::to_string(m_client_y + 10)}));
    ASSERT_TRUE(x().xdotool({"key", "f"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(x().xdotool({"key", "g"}));
    auto answer = program().wait_for_line("window ", std::chrono::milliseconds(700));
    auto frames = program().wait_for_line("fast frames ");
    ASSERT_TRUE(frames);
    EXPECT_TRUE(answer) << "the window thread did not answer a key while frames were drawn";
    // About the 60 a second the display shows (the second is counted by the tick count, so
    // it may hold one refresh more or less); never a run of frames the display cannot show.
    const int drawn = numbers(*frames).at(0);
    EXPECT_LE(drawn, 62) << "the drawing thread ran ahead of the display";
    EXPECT_GE(drawn, least_frames_of_60 - 9)
        << "the drawing thread waited longer than the display's pace";
    expect_picture("after_flat_out",
                   [&](const XServer::Picture& p) { return compare(p, windowed_probes()); });
}

TEST_F(PrimaryBlit, FullScreenIsLetterboxedAndLeavingItPutsTheWindowBack) {
    auto before = x().window_geometry(m_id);
    ASSERT_TRUE(before);
    ASSERT_TRUE(x().xdotool(
        {"mousemove", std::to_string(m_client_x + 10), std::to_string(m_client_y + 10)}));
    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    ASSERT_TRUE(program().wait_for_line("shown fullscreen 1")) << program().error_output();

    // 640 × 480 on the 1280 × 1024 screen: twice the size, 32 rows of black above and below.
    expect_picture("fullscreen", [&](const XServer::Picture& p) {
        return compare(p, {
                              {"bar above", 640, 31, black},
                              {"first row of the picture", 10, 32, red},
                              {"red half", 100, 500, red},
                              {"last column of the red half", 639, 100, red},
                              {"first column of the blue half", 640, 100, blue},
                              {"last row of the picture", 1279, 991, blue},
                              {"green square", 640, 512, green},
                              {"bar below", 640, 992, black},
                          });
    });

    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    auto back = program().wait_for_line("shown windowed 2 ");
    ASSERT_TRUE(back);
    auto after = x().window_geometry_once(m_id, *before);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->x, before->x);
    EXPECT_EQ(after->y, before->y);
    EXPECT_EQ(after->width, before->width);
    EXPECT_EQ(after->height, before->height);
    const auto values = numbers(*back);
    EXPECT_EQ(values[1], m_client_x);
    EXPECT_EQ(values[2], m_client_y);
    expect_picture("windowed_again",
                   [&](const XServer::Picture& p) { return compare(p, windowed_probes()); });
}

// Where the program finds the real pointer: in the window, the screen point itself; in full
// screen, the point of the 640 × 480 mode under it (the picture is twice the size, 32 rows
// down), kept on the mode over the black bands. A click's message names the same point
// (where the window's client area lies: this window keeps its caption in full screen).
TEST_F(PrimaryBlit, ThePointerIsReadAtThePointOfTheProgramsScreenUnderIt) {
    int report = 0;
    auto expect_reads = [&](int screen_x, int screen_y, int want_x, int want_y, bool click) {
        SCOPED_TRACE("pointer at " + std::to_string(screen_x) + "," + std::to_string(screen_y));
        ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(screen_x), std::to_string(screen_y)}));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_TRUE(x().xdotool({"key", "p"}));
        auto cursor = program().wait_for_line("cursor " + std::to_string(report++) + " ");
        ASSERT_TRUE(cursor) << program().error_output();
        EXPECT_EQ(numbers(*cursor)[1], want_x);
        EXPECT_EQ(numbers(*cursor)[2], want_y);
        if (!click) return;
        ASSERT_TRUE(x().xdotool({"click", "1"}));
        auto clicked = program().wait_for_line("click " + std::to_string(report++) + " ");
        ASSERT_TRUE(clicked) << program().error_output();
        EXPECT_EQ(numbers(*clicked)[1], want_x);
        EXPECT_EQ(numbers(*clicked)[2], want_y);
    };
    expect_reads(m_client_x + 10, m_client_y + 7, m_client_x + 10, m_client_y + 7, true);
    expect_reads(m_client_x + 319, m_client_y + 239, m_client_x + 319, m_client_y + 239, true);

    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    ASSERT_TRUE(program().wait_for_line("shown fullscreen 1")) << program().error_output();
    const struct {
        int screen_x, screen_y, x, y;
        bool click;
    } full_screen[] = {
        {640, 512, 320, 240, true},    // the centre
        {641, 513, 320, 240, true},    // a mode pixel is two screen pixels wide and high
        {1261, 971, 630, 469, true},   // near the bottom-right, inside the client area
        {1279, 991, 639, 479, false},  // the picture's bottom-right corner
        {0, 32, 0, 0, false},          // its top-left corner
        {300, 10, 150, 0, false},      // in the band above
        {1000, 1020, 500, 479, false}, // in the band below
    };
    for (const auto& point : full_screen)
        expect_reads(point.screen_x, point.screen_y, point.x, point.y, point.click);
}

} // namespace
