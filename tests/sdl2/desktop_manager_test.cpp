// With a desktop window manager on the display (openbox, where it is installed): dragging
// the caption drawn by our window manager moves the real window, and dragging its sizing
// frame resizes it, both through the desktop's own move and resize, and the program hears
// of each as WM_MOVE and WM_SIZE with its frame drawn again, also when the desktop resized
// the window while it was minimised.
#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

class UnderADesktopManager : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        m_manager = start_desktop_manager();
        if (!m_manager) GTEST_SKIP() << "openbox is not installed or did not start";
        m_probe = std::make_unique<Child>(KIVO_PROBE_WINDOW, x().display());
        ASSERT_TRUE(m_probe->wait_for_line("ready")) << m_probe->error_output();
        auto id = x().find_window("Probe");
        ASSERT_TRUE(id);
        m_id = *id;
        // The manager may place the window anew when it maps it; take it where it is.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        auto geometry = x().window_geometry(m_id);
        ASSERT_TRUE(geometry);
        m_frame = *geometry;
        const auto client = numbers(*m_probe->wait_for_line("client "));
        const auto window = numbers(*m_probe->wait_for_line("window "));
        m_client_dx = client[0] - window[0];
        m_client_dy = client[1] - window[1];
        m_frame_extra_w = window[2] - client[2];
        m_frame_extra_h = window[3] - client[3];
    }

    // Presses the left button at a point, moves by (dx, dy) in steps as a hand does, lets go.
    void drag(int from_x, int from_y, int dx, int dy) {
        ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(from_x), std::to_string(from_y)}));
        ASSERT_TRUE(x().xdotool({"mousedown", "1"}));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (int step = 1; step <= 4; ++step) {
            ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(from_x + dx * step / 4),
                                     std::to_string(from_y + dy * step / 4)}));
            std::this_thread::sleep_for(std::chrono::milliseconds(80));
        }
        ASSERT_TRUE(x().xdotool({"mouseup", "1"}));
    }

    std::unique_ptr<Child> m_manager, m_probe;
    std::string m_id;
    XServer::Geometry m_frame;
    int m_client_dx = 0, m_client_dy = 0, m_frame_extra_w = 0, m_frame_extra_h = 0;
};

TEST_F(UnderADesktopManager, DraggingTheCaptionMovesTheWindow) {
    drag(m_frame.x + 100, m_frame.y + m_client_dy / 4, -100, -60);
    const int x_after = m_frame.x - 100, y_after = m_frame.y - 60;
    EXPECT_TRUE(m_probe->wait_for_line("move " + std::to_string(x_after + m_client_dx) + " " +
                                       std::to_string(y_after + m_client_dy)))
        << "no WM_MOVE for the new place";
    auto geometry = x().window_geometry(m_id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, x_after);
    EXPECT_EQ(geometry->y, y_after);
    EXPECT_EQ(geometry->width, m_frame.width);
}

// A press and release on the caption in a moment is a click, not a drag: the desktop is
// not left moving the window with no button held, and the next click in the window is
// heard as one (so is a click after a real drag).
TEST_F(UnderADesktopManager, AQuickClickOnTheCaptionLeavesNothingMoving) {
    const int caption_x = m_frame.x + 100, caption_y = m_frame.y + m_client_dy / 4;
    ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(caption_x), std::to_string(caption_y),
                             "mousedown", "1", "mouseup", "1"}));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    ASSERT_TRUE(x().xdotool(
        {"mousemove", std::to_string(caption_x + 150), std::to_string(caption_y + 100)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    auto geometry = x().window_geometry(m_id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, m_frame.x) << "the desktop went on moving the window";
    EXPECT_EQ(geometry->y, m_frame.y);

    auto heard_click_at = [&](int client_x, int client_y) {
        click(m_frame.x + m_client_dx + client_x, m_frame.y + m_client_dy + client_y);
        return m_probe
            ->wait_for_line(
                "mouse " + std::to_string(client_x) + " " + std::to_string(client_y) + " 1 0", 3s)
            .has_value();
    };
    EXPECT_TRUE(heard_click_at(30, 40)) << "a click after the caption's click";
    drag(caption_x, caption_y, 60, 40);
    m_frame.x += 60;
    m_frame.y += 40;
    ASSERT_TRUE(m_probe->wait_for_line("move " + std::to_string(m_frame.x + m_client_dx) + " " +
                                       std::to_string(m_frame.y + m_client_dy)));
    EXPECT_TRUE(heard_click_at(50, 60)) << "a click after a drag of the caption";
}

TEST_F(UnderADesktopManager, DraggingTheSizingFrameResizesTheWindow) {
    drag(m_frame.x + m_frame.width - 1, m_frame.y + m_frame.height - 1, 40, 32);
    const int width = m_frame.width + 40, height = m_frame.height + 32;
    EXPECT_TRUE(m_probe->wait_for_line("move " + std::to_string(width - m_frame_extra_w) + " " +
                                       std::to_string(height - m_frame_extra_h)))
        << "no WM_SIZE for the new size";
    auto geometry = x().window_geometry(m_id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, width);
    EXPECT_EQ(geometry->height, height);
    // The frame is drawn again at the new size: caption blue where the buttons of the old,
    // narrower caption were.
    if (!have_program("import")) return;
    const std::string path = picture_directory() + "/resized.png";
    std::optional<XServer::Picture> picture;
    for (int attempt = 0; attempt < 20; ++attempt) {
        picture = x().screenshot(path);
        if (picture && picture->at(geometry->x + width - 70, geometry->y + 8) == 0x000080) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->at(geometry->x + width - 70, geometry->y + 8), 0x000080u) << "see " << path;
}

TEST_F(UnderADesktopManager, AMinimisedWindowResizedByTheDesktopComesBackWhole) {
    ASSERT_TRUE(x().xdotool({"windowminimize", "--sync", m_id}));
    ASSERT_TRUE(m_probe->wait_for_line("move 0 0")) << "no WM_SIZE for the minimising";
    const int width = m_frame.width + 120, height = m_frame.height + 90;
    ASSERT_TRUE(x().xdotool({"windowsize", m_id, std::to_string(width), std::to_string(height)}));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    ASSERT_TRUE(x().xdotool({"windowactivate", m_id}));
    EXPECT_TRUE(m_probe->wait_for_line("move " + std::to_string(width - m_frame_extra_w) + " " +
                                       std::to_string(height - m_frame_extra_h)))
        << "the restored window does not know its new size";
    auto geometry = x().window_geometry(m_id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->width, width);
    EXPECT_EQ(geometry->height, height);
    // Its frame is drawn whole at the new size: the caption runs on where the buttons of
    // the old, narrower caption were, and the close box is there to be clicked.
    if (!have_program("import")) return;
    const std::string path = picture_directory() + "/restored_resized.png";
    std::optional<XServer::Picture> picture;
    for (int attempt = 0; attempt < 20; ++attempt) {
        picture = x().screenshot(path);
        if (picture && picture->at(geometry->x + width - 70, geometry->y + 8) == 0x000080) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->at(geometry->x + width - 70, geometry->y + 8), 0x000080u) << "see " << path;
    EXPECT_NE(picture->at(geometry->x + width / 2, geometry->y + height - 2), 0xFFFFFFu)
        << "the bottom frame is drawn; see " << path;
}

} // namespace
