// A framework program built as the sample builds its window (a 640 × 480 client area, the
// Japanese menu bar from MenuItem tables, the About dialog from its template), used as a
// player would: the drawn menu opens the About dialog, the dialog closes with Esc, the
// OK button and its close box, grey items do nothing, and 終了 ends the run.
#include <gtest/gtest.h>

#include <atomic>

#include <framework/system.h>

#include "look_program.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

// Runs during static initialization, so template 101 is registered before OnCommand asks for it.
const ResourceScript resources([] {
    RegisterDialogResource(MAKEINTRESOURCEA(101), about_template());
});

// Atomic because OnCommand writes these while the player thread polls them.
std::atomic<int> about_closed{0};
std::atomic<int> commands_seen{0};
std::atomic<int> last_command{0};

// Esc reaches a dialog as WM_COMMAND with IDCANCEL, the OK button as IDOK and the close box as
// WM_CLOSE, so each way of closing has its branch here.
INT_PTR CALLBACK about_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM) {
    if (message == WM_CLOSE) EndDialog(dialog, 0);
    if (message == WM_COMMAND && (LOWORD(wparam) == IDOK || LOWORD(wparam) == IDCANCEL))
        EndDialog(dialog, 0);
    return 0;
}

class SampleLike : public CSystem {
  public:
    void OnInit() override {
        SetClientSize(640, 480);
        // Static, so the c_str() pointers in the tables stay valid after OnInit returns; the
        // tables themselves are locals.
        static const std::string texts[] = {
            sjis("画面保存(&S)"), sjis("環境設定"),   sjis("終了(&X)"), sjis("フルスクリーン(F1)"),
            sjis("ウェイト"),     sjis("バージョン"), sjis("ヘルプ"),   sjis("フレームレート"),
            sjis("ファイル(&F)"), sjis("画面(&S)"),   sjis("設定(&C)")};
        // The entry without text takes up a row too, which makes 1004 row 3 when counted from
        // zero.
        const MenuItem file[] = {{texts[0].c_str(), 1001, nullptr, 0, 3},
                                 {texts[1].c_str(), 1002, nullptr, 0, 3},
                                 {nullptr, 1003, nullptr, 0, 0x800},
                                 {texts[2].c_str(), 1004, nullptr, 0, 0}};
        const MenuItem screen[] = {{texts[3].c_str(), 1011, nullptr, 0, 0},
                                   {texts[4].c_str(), 1012, nullptr, 0, 3}};
        const MenuItem settings[] = {{texts[5].c_str(), 1021, nullptr, 0, 0},
                                     {texts[6].c_str(), 1022, nullptr, 0, 3},
                                     {texts[7].c_str(), 1023, nullptr, 0, 0}};
        // The fourth field repeats the length of the array before it, so adding an item means
        // changing both.
        const MenuItem bar[] = {{texts[8].c_str(), 1000, file, 4, 0},
                                {texts[9].c_str(), 1010, screen, 2, 0},
                                {texts[10].c_str(), 1020, settings, 3, 0}};
        SetMenuHandle(BuildMenu(bar, 3, 0));
    }
    void Main() override {
        while (IsRunning())
            Sleep(5);
    }
    void OnCommand(int, int id, HWND) override {
        last_command = id;
        ++commands_seen;
        if (id == 1004) Close();
        if (id == 1021) {
            // Modal: the call returns only once about_procedure has ended the dialog, so
            // about_closed counts finished dialogs, not opened ones.
            DialogBoxParamA(GetInstance(), MAKEINTRESOURCEA(101), GetHwnd(), about_procedure, 0);
            ++about_closed;
        }
    }
};

// Exists before the test calls WinMain, which is given no reference to it.
SampleLike application;

std::optional<panel::WindowShown> about_dialog() {
    std::optional<panel::WindowShown> found;
    // Waits for the dialog to be active as well as shown, since a key press goes to whichever
    // window has the focus.
    panel::wait_until(
        [&] {
            found = panel::wait_for_window("#32770", patience, "KIVO SCRIPT");
            return found && found->active;
        },
        patience);
    return found;
}

// Both indexes count from zero. The drop-down opens some time after the first click, so its row is
// polled for until it has a position.
void choose(HWND window, std::size_t bar_item, std::size_t row) {
    auto title = panel::menu_bar_item_point(window, bar_item);
    ASSERT_TRUE(title);
    panel::click(title->x, title->y);
    std::optional<POINT> item;
    ASSERT_TRUE(panel::wait_until(
        [&] { return (item = panel::drop_down_row_point(row)).has_value(); }, patience));
    panel::click(item->x, item->y);
}

} // namespace

TEST(SampleLikeProgram, MenusOpenTheAboutDialogWhichClosesThreeWaysAndExitEndsTheRun) {
    // WinMain occupies the test's own thread until the run ends, so the input has to come from a
    // second one.
    std::thread player([] {
        HWND window = nullptr;
        // Whatever fails below, the run ends: the window is closed on the way out.
        struct CloseOnExit {
            // A reference, because the handle is still null when the guard is built and is filled
            // in by the wait below.
            HWND& window;
            ~CloseOnExit() {
                if (window && IsWindow(window)) PostMessageA(window, WM_CLOSE, 0, 0);
            }
        } close_on_exit{window};
        // Set up once the menu bar is in and the client area refitted around it.
        ASSERT_TRUE(panel::wait_until(
            [&] {
                // Read again on every poll, as the window is created on the other thread.
                window = application.GetHwnd();
                RECT client{};
                return window && GetMenu(window) && GetClientRect(window, &client) &&
                       client.right == 640 && client.bottom == 480;
            },
            patience));

        const struct {
            const char* how;
            std::function<void(const panel::WindowShown&)> close;
        } ways[] = {
            {"Esc", [](const panel::WindowShown&) { panel::press_key(VK_ESCAPE); }},
            {"OK",
             [](const panel::WindowShown& d) {
                 auto ok = panel::dialog_control_rect(d.window, IDOK);
                 ASSERT_TRUE(ok);
                 panel::click((ok->left + ok->right) / 2, (ok->top + ok->bottom) / 2);
             }},
            {"close box",
             [](const panel::WindowShown& d) { ASSERT_TRUE(panel::click_close_box(d.window)); }},
        };
        // about_closed is never reset, so it is compared with a running total: 1 after Esc, 2
        // after OK, 3 after the close box.
        int closed = 0;
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            choose(window, 2, 0); // 設定 → バージョン
            auto dialog = about_dialog();
            ASSERT_TRUE(dialog);
            // A modal dialog disables its owner while it is open.
            EXPECT_FALSE(IsWindowEnabled(window));
            way.close(*dialog);
            ++closed;
            // Waiting for the count rather than for the dialog to vanish means DialogBoxParamA has
            // returned and enabled the owner again before the next check.
            ASSERT_TRUE(panel::wait_until([&] { return about_closed.load() == closed; }, patience));
            EXPECT_TRUE(IsWindowEnabled(window));
        }
        // A grey item does nothing: the drop-down stays until Esc.
        const int before = commands_seen.load();
        choose(window, 1, 1); // 画面 → ウェイト
        // The first Esc closes the drop-down, the second leaves the menu bar.
        panel::press_key(VK_ESCAPE);
        panel::press_key(VK_ESCAPE);
        choose(window, 0, 3); // ファイル → 終了
        EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(window); }, patience));
        // Only the exit command may have been added: with three About commands before, the count
        // goes from 3 to 4.
        EXPECT_EQ(commands_seen.load(), before + 1);
        EXPECT_EQ(last_command.load(), 1004);
    });
    // An array rather than a literal, because WinMain takes a pointer to non-const char.
    char command_line[] = "";
    WinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
    // Destroying a thread that has not been joined would terminate the program.
    player.join();
    EXPECT_EQ(about_closed.load(), 3);
}
