// The menu bar as a person uses it: drop-downs opened, switched and dismissed with the
// mouse and the keys, commands chosen, grey items that cannot be chosen, and a window that
// keeps getting its other messages while a menu is open.
#include <gtest/gtest.h>

#include "look_program.h"
#include "reference_images.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

// Runs a window with the Japanese menu bar on its own thread and plays a person's input against it
// through the panel. The helpers turn zero-based bar and row indexes into screen points, which the
// tests feed back as clicks, moves and keys. Since the window lives on another thread, results are
// polled for up to `patience`. A test waits for the menu loop to end before it reads `commands()`,
// which works off the queue and then reads the log; that log keeps growing until `clear_log`. The
// last test builds its own nested menu on a plain window instead.
class MenuBar : public ::testing::Test {
  protected:
    MenuBar() : program(options()) {}
    // Static because it runs in the constructor's initialiser list, before `program` exists.
    static ProgramOptions options() {
        ProgramOptions o;
        o.japanese_menu = true;
        return o;
    }

    // A missing item is recorded as a failure but does not stop the test: the caller then gets (0,
    // 0) and goes on with that point.
    POINT bar_item(std::size_t index) {
        auto point = panel::menu_bar_item_point(program.window(), index);
        EXPECT_TRUE(point);
        return point.value_or(POINT{});
    }
    // Finds a drop-down by the window class the platform gives its menus, "#32768". It returns the
    // first match, so with a sub-menu open it cannot tell the two apart; the nested test counts
    // them with `drop_downs_shown` instead.
    std::optional<panel::WindowShown> drop_down() {
        for (auto& shown : panel::windows_shown())
            if (shown.class_name == "#32768") return shown;
        return std::nullopt;
    }
    bool drop_down_open() {
        return panel::wait_until([&] { return drop_down().has_value(); }, patience);
    }
    bool drop_down_closed() {
        return panel::wait_until([&] { return !drop_down().has_value(); }, patience);
    }
    // The row's point may not be there right after a click, so the predicate stores each try in
    // `point` and stops at the first one with a value. The wait's own result can be dropped
    // because the check below looks at `point` itself.
    POINT row(std::size_t index) {
        std::optional<POINT> point;
        panel::wait_until([&] { return (point = panel::drop_down_row_point(index)).has_value(); },
                          patience);
        EXPECT_TRUE(point);
        return point.value_or(POINT{});
    }
    // The ids of the commands that reached the window, once its queue has been worked off.
    std::vector<UINT> commands() {
        // Without this a command still waiting in the queue would be missed, and an empty list
        // would not show that nothing was chosen.
        EXPECT_TRUE(program.settle());
        std::vector<UINT> ids;
        for (const Received& r : program.received(WM_COMMAND)) {
            EXPECT_EQ(HIWORD(r.wparam), 0) << "a menu command's notification code is 0";
            EXPECT_EQ(r.lparam, 0);
            ids.push_back(LOWORD(r.wparam));
        }
        return ids;
    }
    // `times` counts the exits in the log, so a test that opens several menus either clears the
    // log before each one or passes a higher count.
    bool menu_loop_ended(std::size_t times = 1) { return program.wait_for(WM_EXITMENULOOP, times); }

    Program program;
};

} // namespace

TEST_F(MenuBar, ClickOpensTheDropDownBelowItsItemAndAClickOnAnItemChoosesIt) {
    const POINT file = bar_item(0);
    panel::click(file.x, file.y);
    ASSERT_TRUE(drop_down_open());
    auto shown = drop_down();
    ASSERT_TRUE(shown);
    POINT client_origin{0, 0};
    ClientToScreen(program.window(), &client_origin);
    // The client area starts where the menu bar ends, so its origin in screen coordinates is the
    // expected top edge of the drop-down.
    EXPECT_EQ(shown->frame.top, client_origin.y) << "the drop-down opens right below the bar";
    EXPECT_EQ(shown->z, 0) << "the drop-down is above every window";
    EXPECT_TRUE(program.wait_for(WM_INITMENU));
    EXPECT_TRUE(program.wait_for(WM_INITMENUPOPUP));

    // Separators count as rows: the first drop-down holds 1001, 1002, the separator 1003 and then
    // 1004, so row 3 is command 1004.
    const POINT exit_item = row(3);
    panel::click(exit_item.x, exit_item.y);
    ASSERT_TRUE(menu_loop_ended());
    EXPECT_TRUE(drop_down_closed());
    EXPECT_EQ(commands(), std::vector<UINT>{1004});
    EXPECT_EQ(program.received(WM_ENTERMENULOOP).size(), 1u);
}

TEST_F(MenuBar, PressDragAndReleaseOnAnItemChoosesIt) {
    const POINT screen = bar_item(1);
    panel::move_mouse(screen.x, screen.y);
    // The button stays down from the bar to the row, so one press and one release do the work of
    // the two clicks in the test above.
    panel::mouse_down();
    ASSERT_TRUE(drop_down_open());
    const POINT full_screen = row(0);
    panel::move_mouse(full_screen.x, full_screen.y);
    panel::mouse_up();
    ASSERT_TRUE(menu_loop_ended());
    EXPECT_EQ(commands(), std::vector<UINT>{1011});
}

TEST_F(MenuBar, GreyItemsAreShownButCannotBeChosen) {
    // In order these are the ids 1001, 1002, 1012 and 1022.
    const struct { std::size_t bar, row; } grey_items[] = {{0, 0}, {0, 1}, {1, 1}, {2, 1}};
    for (const auto& item : grey_items) {
        SCOPED_TRACE(testing::Message() << "bar " << item.bar << " row " << item.row);
        const POINT title = bar_item(item.bar);
        panel::click(title.x, title.y);
        ASSERT_TRUE(drop_down_open());
        const POINT grey = row(item.row);
        panel::click(grey.x, grey.y);
        // The separator of the first drop-down cannot be chosen either.
        if (item.bar == 0) {
            const POINT separator = row(2);
            panel::click(separator.x, separator.y);
        }
        // The clicks have to be handled before the next check; otherwise it could find the
        // drop-down open just because nothing had happened yet.
        EXPECT_TRUE(program.settle());
        EXPECT_TRUE(drop_down().has_value()) << "the drop-down stays open";
        // The first Esc closes the drop-down and leaves the bar active, the second leaves the bar.
        // With one Esc the next round would start inside the menu loop.
        panel::press_key(VK_ESCAPE);
        panel::press_key(VK_ESCAPE);
        ASSERT_TRUE(drop_down_closed());
    }
    // The log is not cleared between rounds, so this one check covers all four grey items and the
    // separator.
    EXPECT_TRUE(commands().empty());
}

TEST_F(MenuBar, MovingAlongTheBarSwitchesDropDownsAndAClickElsewhereDismisses) {
    const POINT file = bar_item(0), screen = bar_item(1), settings = bar_item(2);
    panel::click(file.x, file.y);
    ASSERT_TRUE(drop_down_open());
    // The left edge tells which drop-down is open, as each one hangs under its own bar item.
    const LONG file_left = drop_down()->frame.left;
    panel::move_mouse(settings.x, settings.y);
    ASSERT_TRUE(panel::wait_until(
        [&] {
            // While the menu switches there may be a moment with no drop-down on the screen, so an
            // empty result means try again.
            auto d = drop_down();
            return d && d->frame.left > file_left;
        },
        patience));
    const LONG settings_left = drop_down()->frame.left;
    panel::move_mouse(screen.x, screen.y);
    ASSERT_TRUE(panel::wait_until(
        [&] {
            auto d = drop_down();
            // The middle item's drop-down must lie strictly between the other two, which rules out
            // both the one just left and the first one.
            return d && d->frame.left > file_left && d->frame.left < settings_left;
        },
        patience));

    const POINT inside = panel::client_point(program.window(), 200, 150);
    // Cleared right before the click, so the exit and the absence of a button message below are
    // about this click and not the earlier ones.
    program.clear_log();
    panel::click(inside.x, inside.y);
    ASSERT_TRUE(menu_loop_ended());
    EXPECT_TRUE(drop_down_closed());
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(program.received(WM_LBUTTONDOWN).empty()) << "the dismissing click is the menu's";
}

TEST_F(MenuBar, KeyboardSelectsOpensMovesChoosesAndBacksOut) {
    // One key press; `alt` means the key is pressed with Alt held, while a lone Alt is `VK_MENU`
    // with `alt` false.
    struct Step {
        int key;
        bool alt;
    };
    // A drop-down opened by key starts on its first row, grey or not. So Alt+C starts on 1021, one
    // Down reaches the grey 1022 and the second 1023, and Enter chooses it. Up from the first row
    // wraps to the last: Alt+F, Up lands on 1004. With F10 the first Enter opens the drop-down and
    // the second falls on the grey 1001, so the menu stays open and needs two Escs. A lone Alt
    // leaves the whole menu at once.
    const struct {
        const char* keys;
        std::vector<Step> steps;
        std::vector<UINT> chosen;
    } cases[] = {
        {"Alt+F X", {{'F', true}, {'X', false}}, {1004}},
        {"Alt Right Down Enter",
         {{VK_MENU, false}, {VK_RIGHT, false}, {VK_DOWN, false}, {VK_RETURN, false}},
         {1011}},
        {"Alt+S Enter", {{'S', true}, {VK_RETURN, false}}, {1011}},
        {"Alt+C Down Down Enter",
         {{'C', true}, {VK_DOWN, false}, {VK_DOWN, false}, {VK_RETURN, false}},
         {1023}},
        {"Alt+F Up Enter", {{'F', true}, {VK_UP, false}, {VK_RETURN, false}}, {1004}},
        {"F10 Enter Enter Esc Esc",
         {{VK_F10, false},
          {VK_RETURN, false},
          {VK_RETURN, false},
          {VK_ESCAPE, false},
          {VK_ESCAPE, false}},
         {}},
        {"Alt+F S Esc Esc",
         {{'F', true}, {'S', false}, {VK_ESCAPE, false}, {VK_ESCAPE, false}},
         {}},
        {"Alt+F Alt", {{'F', true}, {VK_MENU, false}}, {}},
    };
    std::size_t loops = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        // Each case waits for the first menu exit in the log, so an exit left from the case before
        // would end that wait too early.
        program.clear_log();
        for (const Step& step : c.steps) {
            if (step.alt)
                panel::press_with_alt(step.key);
            else
                panel::press_key(step.key);
        }
        ASSERT_TRUE(menu_loop_ended()) << "the menu loop ran and ended";
        EXPECT_TRUE(drop_down_closed());
        EXPECT_EQ(commands(), c.chosen);
        ++loops;
    }
    EXPECT_EQ(loops, std::size(cases));
}

TEST_F(MenuBar, TheWindowKeepsGettingItsMessagesWhileADropDownIsOpen) {
    const POINT file = bar_item(0);
    panel::click(file.x, file.y);
    ASSERT_TRUE(drop_down_open());
    // Numbers from `WM_USER` up are private to a window class, so the system does not send this
    // one by itself.
    constexpr UINT from_another_thread = WM_USER + 7;
    std::thread other([&] { PostMessageA(program.window(), from_another_thread, 1, 2); });
    other.join();
    // The program's thread is inside the menu's own loop at this point, so the message can only
    // arrive if that loop dispatches messages for other windows too.
    EXPECT_TRUE(program.wait_for(from_another_thread));
    EXPECT_TRUE(drop_down().has_value()) << "the menu is still open";
    panel::press_key(VK_ESCAPE);
    panel::press_key(VK_ESCAPE);
    EXPECT_TRUE(menu_loop_ended());
    EXPECT_TRUE(commands().empty());
}

namespace {

// View → Zoom → In / Out, and View → Reset: a sub-menu inside a drop-down.
HMENU nested_menu() {
    // Built from the inside out, because a parent row needs the handle of its finished sub-menu.
    // Destroying a menu destroys its sub-menus, and a window destroys the menu attached to it, so
    // nothing here is freed by hand.
    HMENU zoom = CreatePopupMenu();
    AppendMenuA(zoom, MF_STRING, 2001, "&In");
    AppendMenuA(zoom, MF_STRING, 2002, "&Out");
    HMENU view = CreatePopupMenu();
    AppendMenuA(view, MF_POPUP, reinterpret_cast<UINT_PTR>(zoom), "&Zoom");
    AppendMenuA(view, MF_STRING, 2003, "&Reset");
    HMENU bar = CreateMenu();
    AppendMenuA(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(view), "&View");
    return bar;
}

std::size_t drop_downs_shown() {
    std::size_t count = 0;
    for (const auto& shown : panel::windows_shown())
        count += shown.class_name == "#32768";
    return count;
}

} // namespace

TEST(NestedMenus, SubMenusOpenBesideTheirRowByMouseAndByKeys) {
    Program program;
    // The menu is both built and attached on the window's own thread, and `run` returns after
    // that, so the bar is in place when its item is looked up below.
    program.run([&] { SetMenu(program.window(), nested_menu()); });
    auto commands = [&] {
        EXPECT_TRUE(program.settle());
        std::vector<UINT> ids;
        for (const Received& r : program.received(WM_COMMAND))
            ids.push_back(LOWORD(r.wparam));
        return ids;
    };

    // Mouse: View, point at Zoom (its sub-menu opens to the right), click Out.
    auto view = panel::menu_bar_item_point(program.window(), 0);
    ASSERT_TRUE(view);
    panel::click(view->x, view->y);
    std::optional<POINT> zoom;
    ASSERT_TRUE(panel::wait_until(
        [&] { return (zoom = panel::drop_down_row_point(0)).has_value(); }, patience));
    panel::move_mouse(zoom->x, zoom->y);
    ASSERT_TRUE(panel::wait_until([&] { return drop_downs_shown() == 2; }, patience));
    // Row 1 exists in both drop-downs, Reset in the first and Out in the second. Requiring a point
    // to the right of Zoom makes sure it is the sub-menu's.
    std::optional<POINT> out;
    ASSERT_TRUE(panel::wait_until(
        [&] { return (out = panel::drop_down_row_point(1)).has_value() && out->x > zoom->x; },
        patience));
    panel::move_mouse(out->x, out->y);
    // Waits for the dark blue of the selected row, so the picture below is not taken before the
    // highlight is drawn.
    ASSERT_TRUE(panel::wait_until(
        [&] { return xrgb_at(program.desktop(), out->x - 20, out->y) == 0x000080; }, patience));
    // The picture starts as the window's frame and grows right and down to take in drop-downs that
    // stick out. If the window ends at x 420 and a sub-menu at 450, `area.right` becomes 450.
    RECT area;
    GetWindowRect(program.window(), &area);
    for (const auto& shown : panel::windows_shown()) {
        area.right = std::max(area.right, shown.frame.right);
        area.bottom = std::max(area.bottom, shown.frame.bottom);
    }
    const std::string mismatch =
        compare_with_reference(program.desktop().cropped(area), "nested_menu");
    EXPECT_TRUE(mismatch.empty()) << mismatch;
    panel::click(out->x, out->y);
    ASSERT_TRUE(program.wait_for(WM_EXITMENULOOP));
    EXPECT_EQ(commands(), std::vector<UINT>{2002});
    EXPECT_TRUE(panel::wait_until([&] { return drop_downs_shown() == 0; }, patience));

    // Alt+V opens View with Zoom selected. Right enters the sub-menu on In, so Down, Enter gives
    // Out, 2002. Left goes back to Zoom, from where Down reaches Reset, 2003. Esc backs out one
    // level at a time: sub-menu, drop-down, bar, hence three of them.
    const struct {
        const char* keys;
        std::vector<int> after_alt_v;
        std::vector<UINT> chosen;
    } cases[] = {
        {"Right Down Enter", {VK_RIGHT, VK_DOWN, VK_RETURN}, {2002}},
        {"Z I", {'Z', 'I'}, {2001}},
        {"Right Left Down Enter", {VK_RIGHT, VK_LEFT, VK_DOWN, VK_RETURN}, {2003}},
        {"Right Esc Esc Esc", {VK_RIGHT, VK_ESCAPE, VK_ESCAPE, VK_ESCAPE}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        program.clear_log();
        panel::press_with_alt('V');
        for (int key : c.after_alt_v)
            panel::press_key(key);
        ASSERT_TRUE(program.wait_for(WM_EXITMENULOOP));
        EXPECT_EQ(commands(), c.chosen);
        EXPECT_TRUE(panel::wait_until([&] { return drop_downs_shown() == 0; }, patience));
    }
}
