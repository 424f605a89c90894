// Shows at the display's pace: on the in-memory desktop they are not held back, and with a
// refresh rate on the virtual clock a show (a blit onto the primary surface in a window, a
// fast blit onto a single full-screen front buffer, a flip) runs at most one frame ahead of
// the display: the next one waits for the refresh, or answers "still drawing" when it was
// not asked to wait.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "test_support/plain_window.h"
#include "testing/ddraw_panel.h"
#include "testing/wm_panel.h"

namespace {

namespace ddraw_panel = kivo::testing::ddraw;
using namespace std::chrono_literals;

enum class Show { window_blit, front_buffer_blit_fast, flip };

class Pacing : public ::testing::TestWithParam<Show> {
  protected:
    void SetUp() override {
        window = kivo::test::make_plain_window({0, 0, 640, 480});
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(
            DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
            DD_OK);
        if (GetParam() == Show::window_blit) {
            ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
        } else {
            ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
            ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
        }
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        if (GetParam() == Show::flip) {
            desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
            desc.ddsCaps.dwCaps |= DDSCAPS_FLIP | DDSCAPS_COMPLEX;
            desc.dwBackBufferCount = 1;
        }
        ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
        if (GetParam() == Show::window_blit) {
            IDirectDrawClipper* clipper = nullptr;
            ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
            ASSERT_EQ(clipper->SetHWnd(0, window), DD_OK);
            ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
            clipper->Release();
        }
        desc = {};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        desc.dwWidth = 64;
        desc.dwHeight = 64;
        ASSERT_EQ(dd->CreateSurface(&desc, &frame, nullptr), DD_OK);
    }
    void TearDown() override {
        if (frame) frame->Release();
        if (primary) primary->Release();
        if (dd) dd->Release();
    }

    HRESULT show(bool wait) {
        switch (GetParam()) {
        case Show::window_blit: {
            RECT on_screen{0, 0, 64, 64};
            return primary->Blt(&on_screen, frame, nullptr, wait ? DDBLT_WAIT : 0, nullptr);
        }
        case Show::front_buffer_blit_fast:
            return primary->BltFast(0, 0, frame, nullptr,
                                    wait ? DDBLTFAST_WAIT : DDBLTFAST_NOCOLORKEY);
        case Show::flip:
            return primary->Flip(nullptr, wait ? DDFLIP_WAIT : 0);
        }
        return E_FAIL;
    }

    HWND window = nullptr;
    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* frame = nullptr;
};

TEST_P(Pacing, WithoutARefreshRateShowsAreNotHeldBack) {
    kivo::panel::use_virtual_clock(0);
    for (int i = 0; i < 100; ++i) {
        ASSERT_EQ(show(false), DD_OK) << "show " << i;
        ASSERT_EQ(show(true), DD_OK) << "show " << i;
    }
}

TEST_P(Pacing, AShowThatDoesNotWaitIsStillDrawingUntilTheDisplayHasShownTheLastFrame) {
    kivo::panel::use_virtual_clock(0);
    ddraw_panel::set_display_refresh_rate(60); // refreshes at 17, 34, 50, 67 ... ms
    EXPECT_EQ(show(false), DD_OK);
    EXPECT_EQ(show(false), DDERR_WASSTILLDRAWING);
    kivo::panel::advance_clock(16);
    EXPECT_EQ(show(false), DDERR_WASSTILLDRAWING);
    kivo::panel::advance_clock(1);
    EXPECT_EQ(show(false), DD_OK) << "the frame of time 0 is on the display at 17 ms";
    kivo::panel::advance_clock(16); // 33: the frame of time 17 waits for the refresh at 34
    EXPECT_EQ(show(false), DDERR_WASSTILLDRAWING);
    kivo::panel::advance_clock(30); // 63: a late show goes at once
    EXPECT_EQ(show(false), DD_OK);
    kivo::panel::advance_clock(4); // 67
    EXPECT_EQ(show(false), DD_OK);

    ddraw_panel::set_display_refresh_rate(0);
    EXPECT_EQ(show(false), DD_OK);
    EXPECT_EQ(show(false), DD_OK);
}

// A thread showing flat out with waits gets exactly one frame through per refresh.
TEST_P(Pacing, AWaitingShowIsHeldUntilTheNextRefresh) {
    kivo::panel::use_virtual_clock(0);
    ddraw_panel::set_display_refresh_rate(60);
    std::atomic<int> shown{0};
    std::atomic<bool> stop{false};
    std::atomic<HRESULT> failure{DD_OK};
    std::thread drawing([&] {
        while (!stop) {
            const HRESULT r = show(true);
            if (r != DD_OK) failure = r;
            ++shown;
        }
    });
    auto shown_becomes = [&](int count) {
        const auto deadline = std::chrono::steady_clock::now() + 5s;
        while (shown.load() < count && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(1ms);
        std::this_thread::sleep_for(20ms); // time enough to run ahead, were it let
        return shown.load();
    };
    EXPECT_EQ(shown_becomes(1), 1);
    for (int refresh = 1; refresh <= 30; ++refresh) {
        // Refresh k is at 1000 k / 60 ms, rounded up: one millisecond short of it first.
        const std::uint32_t at = static_cast<std::uint32_t>((refresh * 1000 + 59) / 60);
        kivo::panel::advance_clock(at - 1 - GetTickCount());
        ASSERT_EQ(shown_becomes(refresh), refresh) << "before refresh " << refresh;
        kivo::panel::advance_clock(1);
        ASSERT_EQ(shown_becomes(refresh + 1), refresh + 1) << "at refresh " << refresh;
    }
    EXPECT_EQ(failure.load(), DD_OK);
    stop = true;
    ddraw_panel::set_display_refresh_rate(0); // the waiting show goes at the next tick
    kivo::panel::advance_clock(20);
    drawing.join();
}

INSTANTIATE_TEST_SUITE_P(Shows, Pacing,
                         ::testing::Values(Show::window_blit, Show::front_buffer_blit_fast,
                                           Show::flip),
                         [](const ::testing::TestParamInfo<Show>& shown) {
                             switch (shown.param) {
                             case Show::window_blit:
                                 return "WindowBlit";
                             case Show::front_buffer_blit_fast:
                                 return "FrontBufferBltFast";
                             case Show::flip:
                                 return "Flip";
                             }
                             return "Unknown";
                         });

} // namespace
