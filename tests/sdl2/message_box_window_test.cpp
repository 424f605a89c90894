// Message boxes in real windows under a desktop window manager (openbox, where it is
// installed): a box the script thread opens is a window on the screen that waits for a
// person, and a real click on one of its buttons is the answer its caller gets.
#include <cstdlib>
#include <map>

#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

// The answers a box gives, as the program prints them.
constexpr int IDOK = 1, IDYES = 6, IDNO = 7;

class BoxOnTheDesktop : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        m_manager = start_desktop_manager();
        if (!m_manager) GTEST_SKIP() << "openbox is not installed or did not start";
        // The boxes are what is tested here, not the way pictures reach the screen: SDL's
        // own software renderer shows them on the window's shared-memory surface, without
        // the emulated OpenGL whose worker threads race among themselves under the thread
        // sanitizer.
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
    }

    // Starts the program asking with `type` ("ok" or "yesno") and waits for its box; the
    // button centres it reports, by id, relative to the box.
    std::map<int, std::pair<int, int>> ask(const char* type) {
        setenv("BOX_TYPE", type, 1);
        m_program = std::make_unique<Child>(KIVO_BOX_ANSWER, x().display());
        std::map<int, std::pair<int, int>> buttons;
        if (!m_program->wait_for_line("box shown")) return buttons;
        for (const std::string& line : m_program->lines())
            if (line.starts_with("button ")) {
                const auto values = numbers(line);
                if (values.size() == 3) buttons[values[0]] = {values[1], values[2]};
            }
        return buttons;
    }

    // Clicks a button of the box where the desktop shows it.
    void click_button(const std::pair<int, int>& centre) {
        auto id = x().find_window("Question");
        ASSERT_TRUE(id) << "the box is no window on the screen";
        auto box = x().window_geometry(*id);
        ASSERT_TRUE(box);
        click(box->x + centre.first, box->y + centre.second);
    }

    std::unique_ptr<Child> m_manager, m_program;
};

TEST_F(BoxOnTheDesktop, ABoxFromTheScriptThreadIsShownAndAnsweredByAClick) {
    auto buttons = ask("ok");
    ASSERT_EQ(buttons.count(IDOK), 1u) << m_program->error_output();
    // It waits for the person: no answer has come by itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    for (const std::string& line : m_program->lines())
        EXPECT_FALSE(line.starts_with("answer")) << line;

    auto id = x().find_window("Question");
    ASSERT_TRUE(id);
    auto box = x().window_geometry(*id);
    ASSERT_TRUE(box);
    if (have_program("import")) {
        // The box as drawn: the active caption, and the OK button's grey face.
        const std::string path = picture_directory() + "/message_box.png";
        std::optional<XServer::Picture> picture;
        const int button_x = box->x + buttons[IDOK].first, button_y = box->y + buttons[IDOK].second;
        for (int attempt = 0; attempt < 20; ++attempt) {
            picture = x().screenshot(path);
            if (picture && picture->at(box->x + box->width - 30, box->y + 8) == 0x000080 &&
                picture->at(button_x - 20, button_y) == 0xC0C0C0)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->at(box->x + box->width - 30, box->y + 8), 0x000080u) << "see " << path;
        EXPECT_EQ(picture->at(button_x - 20, button_y), 0xC0C0C0u) << "see " << path;
    }
    click_button(buttons[IDOK]);
    EXPECT_TRUE(m_program->wait_for_line("answer " + std::to_string(IDOK)));
    EXPECT_EQ(m_program->wait_for_exit(), 0) << m_program->error_output();
}

TEST_F(BoxOnTheDesktop, AYesNoBoxReturnsTheButtonClicked) {
    for (int choice : {IDYES, IDNO}) {
        SCOPED_TRACE(choice);
        auto buttons = ask("yesno");
        ASSERT_EQ(buttons.count(choice), 1u) << m_program->error_output();
        EXPECT_EQ(buttons.count(IDOK), 0u);
        click_button(buttons[choice]);
        EXPECT_TRUE(m_program->wait_for_line("answer " + std::to_string(choice)));
        EXPECT_EQ(m_program->wait_for_exit(), 0) << m_program->error_output();
        m_program.reset();
    }
}

} // namespace
