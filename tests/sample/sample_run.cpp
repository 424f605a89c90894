/*
 * Plays a whole run of the game inside one test process: WinMain occupies the calling thread while
 * the test's player callback acts from a second one. The player reaches the game through the other
 * helpers here, which poll for its window, read its client area and move the pointer.
 */
#include "sample_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace panel = kivo::panel;

namespace sample_test {

int RunWithPlayer(TestedSample& game, const std::function<void()>& player) {
    std::thread playing([&] {
        // The destructor opens the gate before it posts WM_CLOSE, since a script still waiting in
        // Arrive could not go on to its end.
        struct CloseOnExit {
            TestedSample& game;
            ~CloseOnExit() {
                game.gate.Release();
                HWND window = CSystem::GetHwnd();
                if (window && IsWindow(window)) PostMessageA(window, WM_CLOSE, 0, 0);
            }
        } closeOnExit{game};
        player();
    });
    char commandLine[] = "";
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    // The thread's lambda refers to `game` and `player` by reference, so it must finish before
    // this call returns.
    playing.join();
    return result;
}

HWND WaitForGameWindow(TestedSample&) {
    HWND window = nullptr;
    panel::wait_until(
        [&] {
            window = CSystem::GetHwnd();
            RECT client{};
            return window && IsWindowVisible(window) && GetMenu(window) &&
                   GetClientRect(window, &client) && client.right == 640 && client.bottom == 480;
        },
        kPatience);
    // The window's first paint erases the client area to the class's white; it is done
    // here, so that it cannot come after a frame the test reads.
    if (window) UpdateWindow(window);
    return window;
}

panel::RgbaImage ReadClient(HWND window) {
    auto image = panel::read_window(window, panel::WindowPart::client);
    return image ? *image : panel::RgbaImage{};
}

void MoveMouseToClient(HWND window, int x, int y) {
    const POINT screen = panel::client_point(window, x, y);
    panel::move_mouse(screen.x, screen.y);
}

void EnterPicturesFolder(const std::string& folder) {
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(chdir(folder.c_str()), 0) << folder;
}

} // namespace sample_test
