// The frame-rate wait's schedule, on the virtual clock: every tick-count read moves the
// clock on by 1 ms, as a spinning caller on a fast clock would see it, so each wait ends on
// exactly the tick its frame is due.
#include <gtest/gtest.h>

#include <testing/wm_panel.h>

#include "test_program.h"
#include <atomic>
#include <thread>

namespace {

constexpr DWORD kStart = 5000;

// Calls WaitFrame on the test's thread (thread mode: the pumps return at once, the wait is
// the spin) and tells at which tick each call returned.
class FrameWaitTest : public testing::Test {
  protected:
    void SetUp() override {
        kivo::panel::use_virtual_clock(kStart);
        kivo::panel::set_clock_step_on_read(1);
    }

    // The tick the wait read last: the clock moved on by 1 after that read, and by 1 after
    // this one.
    DWORD Wait(int32_t framesPerSecond) {
        app.WaitFrame(framesPerSecond);
        return GetTickCount() - 1;
    }

    std::vector<DWORD> WaitTimes(int calls, int32_t framesPerSecond) {
        std::vector<DWORD> ticks;
        for (int i = 0; i < calls; ++i)
            ticks.push_back(Wait(framesPerSecond));
        return ticks;
    }

    fwtest::ScriptedApp app;
};

TEST_F(FrameWaitTest, FiftyFramesASecondFollowTheWorkedSchedule) {
    const std::vector<DWORD> ticks = WaitTimes(60, 50);
    // The first call starts a window at once; call n of a window waits until its start plus
    // (n - 1) * 20. The call due at start + 1000 keeps the window; the next starts a new one.
    for (int n = 1; n <= 52; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ticks[static_cast<size_t>(n - 1)], kStart + static_cast<DWORD>((n - 1) * 20));
    }
    const DWORD second = kStart + 1020;
    for (int n = 53; n <= 60; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ticks[static_cast<size_t>(n - 1)], second + static_cast<DWORD>((n - 52) * 20));
    }
}

TEST_F(FrameWaitTest, NoWaitFlagAndZeroRateLeaveTheScheduleAlone) {
    EXPECT_EQ(Wait(50), kStart);
    app.m_noWait = 1;
    const DWORD before = GetTickCount();
    app.WaitFrame(50);
    app.WaitFrame(50);
    EXPECT_EQ(GetTickCount(), before + 1); // no tick read in between
    app.m_noWait = 0;
    app.WaitFrame(0);
    app.WaitFrame(0);
    // Still frame 2 of the window that began at the first call.
    EXPECT_EQ(Wait(50), kStart + 20);
}

TEST_F(FrameWaitTest, ANegativeRateNeverWaitsButCountsFrames) {
    EXPECT_EQ(Wait(50), kStart);
    const std::vector<DWORD> quick = WaitTimes(3, -50);
    for (size_t i = 1; i < quick.size(); ++i)
        EXPECT_EQ(quick[i], quick[i - 1] + 2) << i;
    EXPECT_EQ(Wait(50), kStart + 4 * 20); // frames 2 to 4 were counted
}

TEST_F(FrameWaitTest, ALateCallerCatchesUpWithoutWaiting) {
    EXPECT_EQ(Wait(50), kStart);
    kivo::panel::advance_clock(100); // the caller was busy for five periods
    const std::vector<DWORD> ticks = WaitTimes(6, 50);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_EQ(ticks[i], ticks[i - 1] + 2) << i; // no waiting
    EXPECT_GT(ticks[4], kStart + 100);
    EXPECT_EQ(ticks[5], kStart + 120); // frame 7 is waited for again
}

TEST_F(FrameWaitTest, ExactlyOneSecondAfterTheStartKeepsTheWindow) {
    EXPECT_EQ(Wait(50), kStart);
    // The next call reads exactly start + 1000: frame 2 is long due, the window stays.
    kivo::panel::advance_clock(1000 - 2);
    EXPECT_EQ(Wait(50), kStart + 1000);
    // The one after reads start + 1002, past the second: it begins a new window there.
    const DWORD newStart = Wait(50);
    EXPECT_EQ(newStart, kStart + 1002);
    EXPECT_EQ(Wait(50), newStart + 20);
}

TEST_F(FrameWaitTest, ARateChangeTakesEffectAtTheNextCall) {
    EXPECT_EQ(Wait(50), kStart);
    EXPECT_EQ(Wait(10), kStart + 100); // frame 2 at the new period of 100 ms
    const DWORD quick = Wait(50);      // frame 3 at 20 ms was due long ago
    EXPECT_EQ(quick, kStart + 102);
    EXPECT_EQ(Wait(1), kStart + 3 * 1000); // frame 4 at one a second
}

// In single-thread mode the wait pumps: messages are handled while it waits, and a window
// closed meanwhile ends the wait at once, on a clock that does not move.
TEST(FrameWaitSingleThread, HandlesMessagesAndEndsWhenTheWindowCloses) {
    kivo::panel::use_virtual_clock(kStart);
    struct App : fwtest::ScriptedApp {
        std::vector<std::string> log;
        void OnUser(WPARAM, LPARAM) override { log.push_back("OnUser"); }
        void OnDestroy() override { log.push_back("OnDestroy"); }
    } app;
    app.SetThreadMode(0);
    DWORD before = 0, after = 0;
    std::atomic<bool> waited{false};
    app.main = [&](fwtest::ScriptedApp& self) {
        self.WaitFrame(1); // starts the window
        PostMessageA(CSystem::GetHwnd(), WM_USER, 0, 0);
        PostMessageA(CSystem::GetHwnd(), WM_CLOSE, 0, 0);
        before = GetTickCount();
        self.WaitFrame(1); // due a second later; the clock stands still
        after = GetTickCount();
        waited = true;
    };
    // Run's final pause follows the virtual clock: move it on once Main is done.
    std::thread clock([&] {
        while (!waited)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        for (int i = 0; i < 200; ++i) {
            kivo::panel::advance_clock(10);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    });
    fwtest::RunProgram();
    clock.join();
    EXPECT_EQ(before, after);
    EXPECT_EQ(app.log, (std::vector<std::string>{"OnUser", "OnDestroy"}));
}

} // namespace
