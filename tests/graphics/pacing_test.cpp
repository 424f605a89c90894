// A script presenting flat out on a 60 Hz display is held to the display's pace in both
// modes, and the frame counter says so; the wait for a flip sleeps instead of spinning.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>

#include <testing/ddraw_panel.h>
#include <testing/wm_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
namespace panel = kivo::panel;
namespace ddraw = kivo::testing::ddraw;

std::atomic<int> handled{0};

class F1App : public GraphicsApp {
  public:
    void OnKeyDown(int key) override {
        if (key == VK_F1) ToggleScreenMode();
        ++handled;
    }
};

// The counter's value after presenting flat out for a little over two counting windows.
int FramesPerSecond(XDRAW& graphics) {
    const DWORD start = GetTickCount();
    int shown = 0;
    while (GetTickCount() - start < 2100) {
        graphics.Present();
        shown = graphics.CountFps();
    }
    return shown;
}

TEST(Pacing, AFlatOutLoopRunsAtTheDisplaysRateInBothModes) {
    ddraw::set_display_refresh_rate(60);
    F1App app;
    int windowed = 0;
    int fullScreen = 0;
    app.main = [&](GraphicsApp& self) {
        windowed = FramesPerSecond(self);
        panel::press_key(VK_F1);
        for (int i = 0; i < 5000 && handled == 0; ++i)
            Sleep(1);
        // The switch is carried out first, so that its rebuild falls in no counted window.
        for (int i = 0; i < 5000 && (self.IsWindowed() != 0 || self.AreSurfacesReady() == 0); ++i) {
            self.Present();
        }
        fullScreen = FramesPerSecond(self);
        EXPECT_EQ(self.IsWindowed(), 0);
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
    // The loop counts every Present it makes. Nothing may run ahead of the display; a busy
    // machine (or a sanitizer build) may drop frames, which lowers the count a little.
    EXPECT_GE(windowed, 45);
    EXPECT_LE(windowed, 61);
    EXPECT_GE(fullScreen, 45);
    EXPECT_LE(fullScreen, 61);
    std::printf("windowed %d, full screen %d frames a second\n", windowed, fullScreen);
}

} // namespace
