// The mouse: exact client positions in the framework's main window with and without a menu
// bar, the buttons only inside the client area of the window in front, and screen
// coordinates when no window is set.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <framework/system.h>
#include <input/input.h>
#include <testing/wm_panel.h>

#include "input_window.h"

namespace {

namespace panel = kivo::panel;

struct Reading {
    int32_t x, y, left, right;
    friend bool operator==(const Reading&, const Reading&) = default;
    friend void PrintTo(const Reading& r, std::ostream* out) {
        *out << "(" << r.x << ", " << r.y << ") left " << r.left << " right " << r.right;
    }
};

Reading Read(const CMouseInput& mouse) {
    Reading r{};
    mouse.GetMouse(r.x, r.y, r.left, r.right);
    return r;
}

// A program with a 640 × 480 client area, with or without a menu bar, whose main script is
// the test's; the run ends when the script does.
class MouseApp : public CSystem {
  public:
    MouseApp(bool withMenu, std::function<void(MouseApp&)> script)
        : m_withMenu(withMenu), m_script(std::move(script)) {}

    void OnInit() override {
        if (m_withMenu) {
            static const MenuItem items[] = {{"Quit", 1001, nullptr, 0, MF_STRING}};
            static const MenuItem bar[] = {{"File", 1000, items, 1, 0}};
            SetMenuHandle(BuildMenu(bar, 1, 0));
        }
        SetClientSize(640, 480);
        mouse.SetHwnd(GetHwnd());
    }
    void Main() override {
        m_script(*this);
        Close();
    }

    CMouseInput mouse;

  private:
    bool m_withMenu;
    std::function<void(MouseApp&)> m_script;
};

int RunProgram() {
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}

class MainWindowMouse : public ::testing::TestWithParam<bool> {};

TEST_P(MainWindowMouse, GivesExactClientPositionsAndButtonsOnlyInsideTheClientArea) {
    struct Case {
        int32_t x, y;
        bool buttonsCount;
    };
    const Case cases[] = {
        {0, 0, true},    {17, 23, true},  {639, 479, true}, {640, 480, true},
        {700, 10, true}, {-1, 10, false}, {10, -1, false},  {-2, -2, false},
    };
    std::vector<Reading> seen;
    MouseApp app(GetParam(), [&](MouseApp& self) {
        panel::mouse_down(panel::Button::right);
        for (const Case& c : cases) {
            const POINT at = panel::client_point(CSystem::GetHwnd(), c.x, c.y);
            panel::move_mouse(at.x, at.y);
            seen.push_back(Read(self.mouse));
        }
        panel::mouse_up(panel::Button::right);
    });
    ASSERT_EQ(RunProgram(), 0);
    ASSERT_EQ(seen.size(), std::size(cases));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(::testing::Message() << "client point " << c.x << ", " << c.y);
        EXPECT_EQ(seen[i], (Reading{c.x, c.y, 0, c.buttonsCount ? 0x8000 : 0}));
    }
}

TEST_P(MainWindowMouse, WithAnotherProgramInFrontGivesThePositionWithBothButtonsUp) {
    Reading behind{};
    MouseApp app(GetParam(), [&](MouseApp& self) {
        // The button goes down on the other program, outside our window, so that no click
        // of ours brings the window back to the front; then the pointer moves in.
        panel::activate_other_application();
        panel::move_mouse(0, 0);
        panel::mouse_down(panel::Button::left);
        const POINT at = panel::client_point(CSystem::GetHwnd(), 320, 200);
        panel::move_mouse(at.x, at.y);
        behind = Read(self.mouse);
        panel::mouse_up(panel::Button::left);
    });
    ASSERT_EQ(RunProgram(), 0);
    EXPECT_EQ(behind, (Reading{320, 200, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(MenuBar, MainWindowMouse, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& menu) {
                             return menu.param ? "WithMenu" : "WithoutMenu";
                         });

TEST(ScreenMouse, WithoutAWindowGivesTheCursorLessTheCaptionAndButtonsUpBesideAWindowInFront) {
    CMouseInput mouse;
    input_test::MakeWindow();
    panel::move_mouse(300, 250);
    panel::mouse_down(panel::Button::left);
    EXPECT_EQ(Read(mouse), (Reading{300, 250 - GetSystemMetrics(SM_CYCAPTION), 0, 0}));
    panel::mouse_up(panel::Button::left);
}

TEST(ScreenMouse, TheEnableFlagIsNotConsulted) {
    CMouseInput mouse;
    SetInputEnabled(0);
    panel::move_mouse(40, 60);
    EXPECT_EQ(Read(mouse), (Reading{40, 60 - GetSystemMetrics(SM_CYCAPTION), 0, 0}));
}

} // namespace
