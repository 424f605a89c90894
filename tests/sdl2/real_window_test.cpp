// A framework program in real windows on an X display: where its window appears, and what
// reaches it from the keyboard, the mouse, its close box, its menu bar and the desktop.
#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

class ProbeWindow : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        m_probe = std::make_unique<Child>(KIVO_PROBE_WINDOW, x().display());
        ASSERT_TRUE(probe().wait_for_line("ready")) << probe().error_output();
        m_window = numbers(*probe().wait_for_line("window "));
        m_client = numbers(*probe().wait_for_line("client "));
        auto id = x().find_window("Probe");
        ASSERT_TRUE(id) << "the program's window never appeared on the display";
        m_id = *id;
    }

    Child& probe() { return *m_probe; }
    // Moves the pointer into the client area, where the keys go on a desktop without a
    // window manager to give the keyboard to a window.
    void point_into_client() {
        ASSERT_TRUE(x().xdotool(
            {"mousemove", std::to_string(m_client[0] + 20), std::to_string(m_client[1] + 20)}));
    }

    std::unique_ptr<Child> m_probe;
    std::vector<int> m_window, m_client; // x, y, width, height
    std::string m_id;
};

// The client area is the 320 × 240 the program asked for, and the desktop window is the
// whole window (frame, caption and menu bar around it) at the place the program has.
TEST_F(ProbeWindow, AppearsAtItsOwnPlaceWithItsClientSizePlusTheFrame) {
    ASSERT_EQ(m_client.size(), 4u);
    EXPECT_EQ(m_client[2], 320);
    EXPECT_EQ(m_client[3], 240);
    auto geometry = x().window_geometry(m_id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->x, m_window[0]);
    EXPECT_EQ(geometry->y, m_window[1]);
    EXPECT_EQ(geometry->width, m_window[2]);
    EXPECT_EQ(geometry->height, m_window[3]);
    EXPECT_GT(m_window[2], 320);
    EXPECT_GT(m_window[3], 240);
}

TEST_F(ProbeWindow, KeysArriveWithTheirVirtualKeyCodesAndCharacters) {
    point_into_client();
    struct Case {
        const char* xdotool_key;
        int virtual_key;
    };
    const Case cases[] = {
        {"a", 'A'},    {"z", 'Z'},          {"7", '7'},       {"Left", 0x25},
        {"Up", 0x26},  {"Right", 0x27},     {"Down", 0x28},   {"F1", 0x70},
        {"F12", 0x7B}, {"Escape", 0x1B},    {"Return", 0x0D}, {"space", 0x20},
        {"Tab", 0x09}, {"BackSpace", 0x08}, {"shift", 0x10},  {"ctrl", 0x11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.xdotool_key);
        ASSERT_TRUE(x().xdotool({"key", c.xdotool_key}));
        const std::string down = "keydown " + std::to_string(c.virtual_key);
        EXPECT_TRUE(probe().wait_for_line(down, std::chrono::seconds(3)));
        EXPECT_TRUE(probe().wait_for_line("keyup " + std::to_string(c.virtual_key),
                                          std::chrono::seconds(3)));
    }
    // Through TranslateMessage: the letter's character, and Shift makes it a capital.
    EXPECT_TRUE(probe().wait_for_line("char 97"));
    ASSERT_TRUE(x().xdotool({"key", "shift+b"}));
    EXPECT_TRUE(probe().wait_for_line("char 66"));
}

TEST_F(ProbeWindow, ClicksArriveInClientCoordinates) {
    click(m_client[0] + 37, m_client[1] + 51);
    EXPECT_TRUE(probe().wait_for_line("mouse 37 51 1 0")) << "press";
    EXPECT_TRUE(probe().wait_for_line("mouse 37 51 0 0")) << "release";
}

TEST_F(ProbeWindow, TheCloseBoxEndsTheRunWithExitCodeZero) {
    auto close_box = probe().wait_for_line("closebox ");
    ASSERT_TRUE(close_box);
    const auto at = numbers(*close_box);
    click(at[0], at[1]);
    EXPECT_TRUE(probe().wait_for_line("close"));
    EXPECT_EQ(probe().wait_for_exit(), 0);
}

// With no desktop window manager nothing can minimise a window: the minimise box's
// minimise is undone, and the window stays on the screen, restored, drawn and in use.
TEST_F(ProbeWindow, AMinimiseTheDesktopCannotCarryOutLeavesTheWindowInUse) {
    auto minimize_box = probe().wait_for_line("minbox ");
    ASSERT_TRUE(minimize_box);
    const auto at = numbers(*minimize_box);
    click(at[0], at[1]);
    // Whether `line` has come after the minimising's WM_SIZE.
    auto after_minimising = [&](const std::string& line) {
        bool minimised = false;
        for (const auto& said : probe().lines()) {
            if (minimised && said == line) return true;
            minimised |= said == "move 0 0";
        }
        return false;
    };
    const std::string restored =
        "move " + std::to_string(m_client[2]) + " " + std::to_string(m_client[3]);
    bool back = false;
    for (int attempt = 0; attempt < 100 && !back; ++attempt) {
        back = after_minimising(restored);
        if (!back) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(back) << "the window was not restored";
    // In use again, at its place: a click reaches it, and GetWindowRect gives its place.
    click(m_client[0] + 20, m_client[1] + 20);
    point_into_client();
    ASSERT_TRUE(x().xdotool({"key", "g"}));
    const std::string place = "window " + std::to_string(m_window[0]) + " " +
                              std::to_string(m_window[1]) + " " + std::to_string(m_window[2]) +
                              " " + std::to_string(m_window[3]);
    bool in_use = false;
    for (int attempt = 0; attempt < 50 && !in_use; ++attempt) {
        in_use = after_minimising("mouse 20 20 1 0") && after_minimising(place);
        if (!in_use) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(in_use) << "no click or key was heard after the restore";
}

// A click on the menu bar opens the drop-down as a desktop window of its own, and a click
// on its first item sends that item's command; the window stays the active one meanwhile.
TEST_F(ProbeWindow, AMenuOpenedWithTheMouseSendsItsCommand) {
    auto bar = probe().wait_for_line("menubar ");
    ASSERT_TRUE(bar);
    const auto at = numbers(*bar);
    click(at[0], at[1]);
    std::optional<XServer::Geometry> drop_down;
    for (int attempt = 0; attempt < 50 && !drop_down; ++attempt) {
        auto found =
            x().run({"xdotool", "search", "--onlyvisible", "--class", "sdl2_probe_window"});
        std::istringstream ids(found.out);
        for (std::string id; std::getline(ids, id);)
            if (!id.empty() && id != m_id) drop_down = x().window_geometry(id);
        if (!drop_down) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(drop_down) << "no drop-down appeared";
    EXPECT_EQ(drop_down->x, m_client[0]) << "the drop-down opens below its bar item";
    EXPECT_EQ(drop_down->y, m_client[1]);
    click(drop_down->x + drop_down->width / 2, drop_down->y + 8);
    EXPECT_TRUE(probe().wait_for_line("command 1001"));
}

// The desktop moving the window (here xdotool, where a person would drag the caption
// with the desktop's window manager) reaches the program as a move of its client area,
// and the window manager's rectangle follows.
TEST_F(ProbeWindow, AMoveByTheDesktopReachesTheProgram) {
    ASSERT_TRUE(x().xdotool({"windowmove", m_id, "100", "120"}));
    const int client_dx = m_client[0] - m_window[0], client_dy = m_client[1] - m_window[1];
    EXPECT_TRUE(probe().wait_for_line("move " + std::to_string(100 + client_dx) + " " +
                                      std::to_string(120 + client_dy)));
    point_into_client();
    ASSERT_TRUE(x().xdotool({"mousemove", "130", "170"}));
    ASSERT_TRUE(x().xdotool({"key", "g"}));
    bool reported = false;
    for (int attempt = 0; attempt < 50 && !reported; ++attempt) {
        for (const auto& line : probe().lines())
            if (line ==
                "window 100 120 " + std::to_string(m_window[2]) + " " + std::to_string(m_window[3]))
                reported = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(reported) << "GetWindowRect did not follow the desktop's move";
}

// A program started where no display can be opened says so in one line and fails,
// instead of running with nobody to see it.
TEST(NoDisplay, TheProgramSaysSoAndEndsWithAFailure) {
    Child minimal(KIVO_MINIMAL, std::nullopt);
    auto code = minimal.wait_for_exit();
    ASSERT_TRUE(code);
    EXPECT_NE(*code, 0);
    EXPECT_NE(minimal.error_output().find("kivo: no display to show the program's windows on"),
              std::string::npos)
        << minimal.error_output();
    EXPECT_TRUE(minimal.lines().empty()) << "the program ran without a display";
}

} // namespace
