// The game used as a player uses it, through the test panel: the menu bar's commands (grey
// items cannot be chosen, and their commands do nothing should they come anyway), F1 and
// フルスクリーン(F1) there and back, the frame-rate counter on and off, the About box
// closed three ways while the stars move on behind it, and the ways the game ends, each
// with exit code 0 and no message.
#include <gtest/gtest.h>

#include <sample/sample_app.h>

#include "sample_run.h"
#include "testing/ddraw_panel.h"

using namespace sample_test;
namespace panel = kivo::panel;

namespace {

TestedSample game;

constexpr UINT kSaveScreen = 1001, kPreferences = 1002, kExit = 1004, kFullScreen = 1011,
               kWait = 1012, kVersion = 1021, kHelp = 1022, kFrameRate = 1023;

RECT ClientRect(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return client;
}

// The frame-rate text's place in the caption: from 120 pixels left of the display's right
// edge, in window coordinates.
panel::RgbaImage CaptionTextArea(HWND window) {
    auto whole = panel::read_window(window, panel::WindowPart::whole);
    return whole ? whole->cropped(RECT{520, 2, 640, 18}) : panel::RgbaImage{};
}

// Lets `frames` more frames go by.
bool FramesGoBy(int64_t frames) {
    return game.gate.WaitFor(game.gate.Frames() + frames);
}

void EndWith(UINT command, HWND window) {
    EXPECT_EQ(panel::choose_menu_command(window, command), panel::MenuChoice::chosen);
    EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(window); }, kPatience));
}

} // namespace

// Grey items cannot be chosen from the menu; their commands, sent anyway, change nothing.
TEST(Flow, GreyItemsCannotBeChosenAndTheirCommandsDoNothing) {
    EnterPicturesFolder();
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        ASSERT_TRUE(FramesGoBy(2));
        for (UINT id : {kSaveScreen, kPreferences, kWait, kHelp}) {
            SCOPED_TRACE(id);
            EXPECT_EQ(panel::choose_menu_command(window, id), panel::MenuChoice::unavailable);
            SendMessageA(window, WM_COMMAND, id, 0);
        }
        ASSERT_TRUE(FramesGoBy(3));
        EXPECT_TRUE(IsWindow(window));
        EXPECT_EQ(game.IsWindowed(), 1);
        EXPECT_EQ(game.FpsDisplay(), 0);
        EXPECT_EQ(ClientRect(window).right, 640);
        EXPECT_EQ(panel::wait_for_window("#32770", 200ms), std::nullopt);
        EndWith(kExit, window);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(panel::message_boxes().empty());
}

// フレームレート writes "nnnn[fps]" into the caption at every frame; chosen again it stops,
// and the caption drawn afresh stays plain.
TEST(Flow, TheFrameRateCommandShowsTheCounterAndHidesItAgain) {
    EnterPicturesFolder();
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        ASSERT_TRUE(FramesGoBy(2));
        const panel::RgbaImage plain = CaptionTextArea(window);
        ASSERT_FALSE(plain.is_empty());

        ASSERT_EQ(panel::choose_menu_command(window, kFrameRate), panel::MenuChoice::chosen);
        EXPECT_TRUE(panel::wait_until([&] { return CaptionTextArea(window) != plain; }, kPatience));
        EXPECT_EQ(game.FpsDisplay(), 1);

        ASSERT_EQ(panel::choose_menu_command(window, kFrameRate), panel::MenuChoice::chosen);
        EXPECT_TRUE(panel::wait_until([&] { return game.FpsDisplay() == 0; }, kPatience));
        ASSERT_TRUE(FramesGoBy(2));
        SetWindowPos(window, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        ASSERT_TRUE(FramesGoBy(5));
        EXPECT_EQ(CaptionTextArea(window), plain);
    });
    EXPECT_EQ(result, 0);
}

// F1 and フルスクリーン(F1) go to the full screen, F1 comes back: the window returns to
// its place with its 640 × 480 client area, its menu bar and its pictures.
TEST(Flow, F1AndTheFullScreenCommandGoThereAndBackWithThePicturesWhole) {
    EnterPicturesFolder();
    game.afterInit = [] { MoveMouseToClient(CSystem::GetHwnd(), 150, 200); };
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        ASSERT_TRUE(FramesGoBy(2));
        RECT before{};
        GetWindowRect(window, &before);
        // The full screen has no menu bar: F1 is the way back.
        const struct {
            const char* how;
            std::function<void()> enter;
        } ways[] = {
            {"F1", [] { panel::press_key(VK_F1); }},
            {"menu",
             [window] {
                 EXPECT_EQ(panel::choose_menu_command(window, kFullScreen),
                           panel::MenuChoice::chosen);
             }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            way.enter();
            EXPECT_TRUE(panel::wait_until([] { return game.IsWindowed() == 0; }, kPatience));
            ASSERT_TRUE(FramesGoBy(3));
            EXPECT_TRUE(kivo::testing::ddraw::last_full_screen_frame());
            EXPECT_EQ(GetMenu(window), nullptr);
            panel::press_key(VK_F1);
            EXPECT_TRUE(panel::wait_until([] { return game.IsWindowed() == 1; }, kPatience));
            ASSERT_TRUE(FramesGoBy(3));
            RECT after{};
            GetWindowRect(window, &after);
            EXPECT_EQ(ClientRect(window).right, 640);
            EXPECT_EQ(ClientRect(window).bottom, 480);
            EXPECT_EQ(after.left, before.left);
            EXPECT_EQ(after.top, before.top);
            EXPECT_TRUE(GetMenu(window));
            // The pictures survived the rebuilds: the fixed star is drawn in the window.
            ASSERT_TRUE(game.gate.HoldAt(game.gate.Frames() + 2));
            ASSERT_TRUE(game.gate.WaitHeld());
            const panel::RgbaImage frame = ReadClient(window);
            game.gate.Release();
            int lit = 0;
            for (int y = 100; y < 116; ++y)
                for (int x = 100; x < 116; ++x)
                    lit += frame.at(x, y).r > 200;
            EXPECT_GT(lit, 20);
        }
        EndWith(kExit, window);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(panel::message_boxes().empty());
}

// バージョン opens the About box; OK, Esc and its close box each close it, and the stars go
// on moving while it is open.
TEST(Flow, TheAboutBoxClosesThreeWaysWhileTheGameRunsOn) {
    EnterPicturesFolder();
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        const struct {
            const char* how;
            std::function<void(HWND)> close;
        } ways[] = {
            {"OK",
             [](HWND dialog) {
                 auto ok = panel::dialog_control_rect(dialog, IDOK);
                 ASSERT_TRUE(ok);
                 panel::click((ok->left + ok->right) / 2, (ok->top + ok->bottom) / 2);
             }},
            {"Esc", [](HWND) { panel::press_key(VK_ESCAPE); }},
            {"close box", [](HWND dialog) { ASSERT_TRUE(panel::click_close_box(dialog)); }},
        };
        for (const auto& way : ways) {
            SCOPED_TRACE(way.how);
            ASSERT_EQ(panel::choose_menu_command(window, kVersion), panel::MenuChoice::chosen);
            std::optional<panel::WindowShown> dialog;
            ASSERT_TRUE(panel::wait_until(
                [&] {
                    dialog = panel::wait_for_window("#32770", kPatience, "KIVO SCRIPT");
                    return dialog && dialog->active;
                },
                kPatience));
            EXPECT_FALSE(IsWindowEnabled(window));
            EXPECT_TRUE(FramesGoBy(10)) << "the stars stopped behind the About box";
            way.close(dialog->window);
            EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(dialog->window); }, kPatience));
            EXPECT_TRUE(panel::wait_until([&] { return IsWindowEnabled(window) != 0; }, kPatience));
            EXPECT_TRUE(IsWindow(window));
        }
        ASSERT_TRUE(FramesGoBy(3));
        EndWith(kExit, window);
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(panel::message_boxes().empty());
}

namespace {

struct Ending {
    const char* name;
    void (*end)(HWND window);
};

void PrintTo(const Ending& ending, std::ostream* out) {
    *out << ending.name;
}

class Ends : public testing::TestWithParam<Ending> {};

} // namespace

// Each way out ends the run with exit code 0 and no message, the script stopped at its next
// Present.
TEST_P(Ends, TheRunWithExitCode0AndNoMessage) {
    EnterPicturesFolder();
    const int result = RunWithPlayer(game, [] {
        HWND window = WaitForGameWindow(game);
        ASSERT_TRUE(window);
        ASSERT_TRUE(FramesGoBy(3));
        GetParam().end(window);
        EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(window); }, kPatience));
    });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(panel::message_boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Game, Ends,
    testing::Values(
        Ending{"Esc", [](HWND) { panel::press_key(VK_ESCAPE); }},
        Ending{"ExitCommand",
               [](HWND window) {
                   EXPECT_EQ(panel::choose_menu_command(window, kExit), panel::MenuChoice::chosen);
               }},
        Ending{"CloseBox", [](HWND window) { EXPECT_TRUE(panel::click_close_box(window)); }},
        // The window goes while the script is in the middle of a frame.
        Ending{"ClosedMidFrame",
               [](HWND window) {
                   ASSERT_TRUE(game.gate.HoldAt(game.gate.Frames() + 1));
                   ASSERT_TRUE(game.gate.WaitHeld());
                   PostMessageA(window, WM_CLOSE, 0, 0);
                   EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(window); }, kPatience));
                   game.gate.Release();
               }}),
    [](const testing::TestParamInfo<Ending>& case_info) {
        return std::string(case_info.param.name);
    });
