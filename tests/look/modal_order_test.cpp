// Modal windows in the order a person can always answer them: a box opened while a menu is
// open ends the menu, nested boxes hand the activation back along their chain, a box
// opened over a minimised window waits for it and comes back with it, and what the desktop
// does to a window (moving it with a menu open, moving or resizing it while minimised)
// reaches the program. Every box is answered by a click on its button.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "look_program.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

constexpr const char* box_class = "#32770";
constexpr const char* drop_down_class = "#32768";

// The window as shown on the screen; nullopt when it is not there (a minimised window
// waits off the screen).
std::optional<panel::WindowShown> shown_window(HWND window) {
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (auto& shown : panel::windows_shown())
        if (shown.window == window && shown.frame.right > screen.left &&
            shown.frame.left < screen.right && shown.frame.bottom > screen.top &&
            shown.frame.top < screen.bottom)
            return shown;
    return std::nullopt;
}

std::optional<panel::WindowShown> shown_of_class(const std::string& class_name,
                                                 const std::string& title = {}) {
    for (auto& shown : panel::windows_shown())
        if (shown.class_name == class_name && (title.empty() || shown.title == title)) return shown;
    return std::nullopt;
}

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

class ModalOrder : public ::testing::Test {
  protected:
    ModalOrder() : program(options()) {}
    static ProgramOptions options() {
        ProgramOptions o;
        o.japanese_menu = true;
        return o;
    }
    void SetUp() override { panel::hold_message_boxes(true); }

    // The box with this caption once it is shown and active.
    std::optional<panel::WindowShown> active_box(const std::string& caption) {
        std::optional<panel::WindowShown> found;
        panel::wait_until(
            [&] {
                found = shown_of_class(box_class, caption);
                return found && found->active;
            },
            patience);
        return found && found->active ? found : std::nullopt;
    }
    void click_button(HWND box, int id) {
        auto rect = panel::dialog_control_rect(box, id);
        ASSERT_TRUE(rect);
        panel::click((rect->left + rect->right) / 2, (rect->top + rect->bottom) / 2);
    }
    void open_drop_down() {
        auto point = panel::menu_bar_item_point(program.window(), 0);
        ASSERT_TRUE(point);
        panel::click(point->x, point->y);
        ASSERT_TRUE(panel::wait_until([] { return shown_of_class(drop_down_class).has_value(); },
                                      patience));
    }
    bool drop_down_closed() {
        return panel::wait_until([] { return !shown_of_class(drop_down_class).has_value(); },
                                 patience);
    }
    bool answered(const std::atomic<int>& answer) {
        return panel::wait_until([&] { return answer.load() != 0; }, patience);
    }
    void minimize() {
        const POINT box = panel::minimize_box_point(program.window());
        panel::click(box.x, box.y);
        ASSERT_TRUE(panel::wait_until([&] { return !shown_window(program.window()); }, patience));
    }

    Program program;
};

std::atomic<int> timer_answer{0};

void box_from_timer(HWND window, UINT, UINT_PTR id, DWORD) {
    KillTimer(window, id);
    timer_answer = MessageBoxA(window, "from a timer", "Timer", MB_OKCANCEL);
}

} // namespace

TEST_F(ModalOrder, ABoxOpenedWhileADropDownIsOpenEndsTheMenuAndTakesTheClick) {
    enum class From { timer, script_thread, script_thread_after_another_program };
    for (From from :
         {From::timer, From::script_thread, From::script_thread_after_another_program}) {
        SCOPED_TRACE(static_cast<int>(from));
        program.clear_log();
        open_drop_down();
        std::atomic<int> answer{0};
        std::thread script;
        if (from == From::timer) {
            timer_answer = 0;
            // The menu's own loop dispatches the timer, so the box opens inside it.
            program.post([this] { SetTimer(program.window(), 77, 10, box_from_timer); });
        } else {
            if (from == From::script_thread_after_another_program)
                panel::activate_other_application();
            script = std::thread([&] {
                answer = MessageBoxA(program.window(), "from the script", "Script", MB_OKCANCEL);
            });
        }
        auto box = active_box(from == From::timer ? "Timer" : "Script");
        ASSERT_TRUE(box);
        EXPECT_TRUE(drop_down_closed()) << "no drop-down stays above the box";
        click_button(box->window, IDOK);
        const std::atomic<int>& result = from == From::timer ? timer_answer : answer;
        ASSERT_TRUE(answered(result));
        EXPECT_EQ(result.load(), IDOK);
        if (script.joinable()) script.join();
        // A box opened inside the menu's loop ends it once the box is answered.
        EXPECT_TRUE(program.wait_for(WM_EXITMENULOOP)) << "the menu loop ended";
        EXPECT_TRUE(program.settle());
        EXPECT_TRUE(program.received(WM_COMMAND).empty()) << "the ended menu chose nothing";
        EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(box->window); }, patience));
    }
}

TEST_F(ModalOrder, NestedBoxesAnsweredInnerFirstHandTheActivationBackAlongTheChain) {
    std::atomic<int> outer_answer{0}, inner_answer{0};
    program.post([&] { outer_answer = MessageBoxA(program.window(), "outer", "Outer", MB_OK); });
    auto outer = active_box("Outer");
    ASSERT_TRUE(outer);
    // Opened on the same thread, inside the outer box's loop, owned by the same window.
    program.post([&] { inner_answer = MessageBoxA(program.window(), "inner", "Inner", MB_OK); });
    auto inner = active_box("Inner");
    ASSERT_TRUE(inner);
    click_button(inner->window, IDOK);
    ASSERT_TRUE(answered(inner_answer));
    EXPECT_EQ(inner_answer.load(), IDOK);
    EXPECT_EQ(outer_answer.load(), 0);

    // The outer box is active again, in front of its still disabled owner.
    ASSERT_TRUE(panel::wait_until(
        [&] {
            auto o = shown_window(outer->window);
            return o && o->active;
        },
        patience));
    EXPECT_FALSE(IsWindowEnabled(program.window()));
    auto main_window = shown_window(program.window());
    ASSERT_TRUE(main_window);
    EXPECT_FALSE(main_window->active);
    EXPECT_LT(shown_window(outer->window)->z, main_window->z) << "the box stays above its owner";

    // A click on the disabled owner only brings its box forward.
    const POINT inside = panel::client_point(program.window(), 5, 5);
    panel::click(inside.x, inside.y);
    EXPECT_TRUE(program.settle());
    EXPECT_TRUE(shown_window(outer->window)->active);

    click_button(outer->window, IDOK);
    ASSERT_TRUE(answered(outer_answer));
    EXPECT_EQ(outer_answer.load(), IDOK);
    EXPECT_TRUE(panel::wait_until(
        [&] {
            auto m = shown_window(program.window());
            return m && m->active;
        },
        patience));
    EXPECT_TRUE(IsWindowEnabled(program.window()));
}

TEST_F(ModalOrder, ABoxOpenedWhileItsOwnerIsMinimisedComesBackWithItOverItsPlace) {
    const RECT restored = shown_window(program.window())->frame;
    minimize();
    std::atomic<int> answer{0};
    program.post([&] { answer = MessageBoxA(program.window(), "while away", "Away", MB_OK); });
    ASSERT_TRUE(panel::wait_for_message_boxes(1, patience));
    EXPECT_TRUE(program.settle());
    EXPECT_FALSE(shown_of_class(box_class)) << "the box waits out of sight with its owner";

    panel::restore_minimized(program.window());
    auto box = active_box("Away");
    ASSERT_TRUE(box);
    EXPECT_NEAR((box->frame.left + box->frame.right) / 2, (restored.left + restored.right) / 2, 1);
    EXPECT_NEAR((box->frame.top + box->frame.bottom) / 2, (restored.top + restored.bottom) / 2, 1);
    auto main_window = shown_window(program.window());
    ASSERT_TRUE(main_window);
    EXPECT_FALSE(main_window->active);
    EXPECT_LT(box->z, main_window->z);
    click_button(box->window, IDOK);
    ASSERT_TRUE(answered(answer));
    EXPECT_EQ(answer.load(), IDOK);
}

TEST_F(ModalOrder, AnOpenBoxHidesWithItsMinimisedOwnerAndReturnsWithIt) {
    std::atomic<int> answer{0};
    program.post([&] { answer = MessageBoxA(program.window(), "stays", "Stays", MB_OK); });
    ASSERT_TRUE(active_box("Stays"));
    // The desktop minimises the disabled owner (its caption buttons cannot be clicked).
    PostMessageA(program.window(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
    ASSERT_TRUE(panel::wait_until(
        [&] { return !shown_of_class(box_class) && !shown_window(program.window()); }, patience));
    panel::restore_minimized(program.window());
    auto box = active_box("Stays");
    ASSERT_TRUE(box);
    EXPECT_LT(box->z, shown_window(program.window())->z);
    click_button(box->window, IDOK);
    ASSERT_TRUE(answered(answer));
    EXPECT_EQ(answer.load(), IDOK);
}

TEST_F(ModalOrder, ADesktopMoveWithAMenuOpenClosesTheMenu) {
    open_drop_down();
    RECT frame = shown_window(program.window())->frame;
    frame = {frame.left + 40, frame.top + 30, frame.right + 40, frame.bottom + 30};
    panel::desktop_places_window(program.window(), frame);
    EXPECT_TRUE(drop_down_closed());
    EXPECT_TRUE(program.wait_for(WM_EXITMENULOOP));
    EXPECT_TRUE(program.wait_for(WM_MOVE));
    EXPECT_TRUE(same_rect(shown_window(program.window())->frame, frame));
}

TEST_F(ModalOrder, WhatTheDesktopDidWhileMinimisedReachesTheProgramOnRestore) {
    const RECT before = shown_window(program.window())->frame;
    const struct {
        const char* name;
        RECT frame;
    } cases[] = {
        {"moved", {before.left + 50, before.top + 20, before.right + 50, before.bottom + 20}},
        {"resized", {before.left, before.top, before.right + 80, before.bottom + 60}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        minimize();
        program.clear_log();
        panel::desktop_places_window(program.window(), c.frame);
        panel::restore_minimized(program.window());
        ASSERT_TRUE(panel::wait_until([&] { return shown_window(program.window()).has_value(); },
                                      patience));
        EXPECT_TRUE(program.settle());
        EXPECT_TRUE(same_rect(shown_window(program.window())->frame, c.frame));
        RECT client;
        GetClientRect(program.window(), &client);
        const auto sizes = program.received(WM_SIZE);
        ASSERT_FALSE(sizes.empty());
        EXPECT_EQ(sizes.back().wparam, static_cast<WPARAM>(SIZE_RESTORED));
        EXPECT_EQ(LOWORD(sizes.back().lparam), client.right);
        EXPECT_EQ(HIWORD(sizes.back().lparam), client.bottom);
        // The frame is drawn whole at the new size: the active caption runs to where its
        // buttons begin, and the client area ends above the bottom frame.
        const auto picture = program.desktop();
        EXPECT_EQ(xrgb_at(picture, c.frame.right - 70, c.frame.top + 8), 0x000080u);
        EXPECT_NE(xrgb_at(picture, c.frame.left + 20, c.frame.bottom - 2),
                  client_color & 0xFFFFFFu);
    }
}
