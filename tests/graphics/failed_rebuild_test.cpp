// A switch whose rebuild fails on the drawing thread: the failure's box is shown, the
// window (which belongs to the window thread) is closed, and the same Present stops the
// main script, so the run ends normally.
#include <gtest/gtest.h>

#include <atomic>

#include <testing/ddraw_panel.h>
#include <testing/wm_panel.h>

#include "graphics_program.h"

namespace {

using gfxtest::GraphicsApp;
namespace panel = kivo::panel;
namespace ddraw = kivo::testing::ddraw;

std::atomic<int> stopped{-1};
std::atomic<int> handled{0};

class F1App : public GraphicsApp {
  public:
    void OnKeyDown(int key) override {
        if (key == VK_F1) ToggleScreenMode();
        ++handled;
    }
};

TEST(FailedRebuild, ReportsClosesTheWindowAndStopsTheScript) {
    F1App app;
    app.main = [](GraphicsApp& self) {
        self.Present();
        ddraw::refuse_all_display_modes();
        panel::press_key(VK_F1);
        for (int i = 0; i < 5000 && handled == 0; ++i)
            Sleep(1);
        try {
            for (int i = 0; i < 5000; ++i) {
                self.Present();
                Sleep(1);
            }
        } catch (int value) {
            stopped = value;
            throw;
        }
    };
    EXPECT_EQ(gfxtest::RunProgram(), 0);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(IsWindow(CSystem::GetHwnd()));
    const auto boxes = panel::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "XDRAW\x83N\x83\x89\x83X");
    EXPECT_EQ(boxes[0].text, "SetDisplayMode FAILED(FULL)");
}

} // namespace
