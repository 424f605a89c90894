// The two threads of a running program: the script thread presents flat out while the
// player toggles full screen and the frame-rate display on the window thread. Run under
// the thread sanitizer, this shows the shared state free of races.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include <testing/wm_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
namespace panel = kivo::panel;

std::atomic<int> playerDone{0};

class PlayedApp : public GraphicsApp {
  public:
    int fps = 0;
    void OnKeyDown(int key) override {
        if (key == VK_F1) ToggleScreenMode();
        if (key == VK_F3) SetFpsDisplay(fps ^= 1);
    }
};

TEST(Threads, PresentingFlatOutWhileThePlayerTogglesModesAndTheFrameRate) {
    PlayedApp app;
    int frames = 0;
    long fullScreenBuilds = 0;
    app.main = [&](GraphicsApp& self) {
        const size_t linesBefore = panel::debug_output().size();
        self.FillBox(0, 0, 32, 32, RGB(255, 0, 0), 0);
        self.SetPattern(0, 0, 0, 32, 32, 0);
        std::thread player([] {
            for (int i = 0; i < 12; ++i) {
                panel::press_key(VK_F1);
                panel::press_key(VK_F3);
                Sleep(15);
            }
            playerDone = 1;
        });
        while (frames < 60 || playerDone == 0 || self.AreSurfacesReady() == 0) {
            self.SetSprite(0, frames % 600, 100, 0, 0, 0, frames % 2 == 0 ? 0 : 4);
            self.FillBox(0, 0, 8, 8, RGB(0, 0, 255), XDRAW_TARGET);
            self.Present();
            ++frames;
        }
        player.join();
        self.Present();
        EXPECT_EQ(self.ReadPixel(10, 10, 0), RGB(255, 0, 0));
        // Each full-screen build by Present writes its pixel-depth line. The windowed flag
        // cannot count them: the player may switch back before this thread reads it.
        const std::vector<std::string> lines = gfxtest::LinesSince(linesBefore);
        fullScreenBuilds = std::count(lines.begin(), lines.end(),
                                      "\x83`\x83"
                                      "F\x83\x93\x83W!Full 16bit");
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
    EXPECT_GT(frames, 12);
    EXPECT_GT(fullScreenBuilds, 0);
}

} // namespace
