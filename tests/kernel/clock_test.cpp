// The tick count, Sleep and the virtual clock.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "platform/windows.h"
#include "testing/wm_panel.h"

namespace {

// Checks GetTickCount and Sleep on real time, then on a virtual clock that moves through
// advance_clock or a step on read. The virtual tests need a clock that has not been switched yet,
// since a second use_virtual_clock keeps the current count.
TEST(RealClock, TickCountMovesForwardAcrossASleep) {
    DWORD before = GetTickCount();
    Sleep(20);
    DWORD elapsed = GetTickCount() - before;
    EXPECT_GE(elapsed, 20u);
}

TEST(VirtualClock, TickCountFollowsAdvancesOnly) {
    kivo::panel::use_virtual_clock(5000);
    EXPECT_EQ(GetTickCount(), 5000u);
    kivo::panel::advance_clock(16);
    EXPECT_EQ(GetTickCount(), 5016u);
    kivo::panel::use_virtual_clock(0);
    EXPECT_EQ(GetTickCount(), 5016u) << "switching again does not reset it";
}

TEST(VirtualClock, WrapsAt32Bits) {
    kivo::panel::use_virtual_clock(0xFFFFFFF0u);
    // 0xFFFFFFF0 + 0x20 is 0x100000010, of which the low 32 bits, 0x10, remain.
    kivo::panel::advance_clock(0x20);
    EXPECT_EQ(GetTickCount(), 0x10u);
}

TEST(VirtualClock, SleepEndsOnlyWhenTheClockHasBeenAdvancedFarEnough) {
    kivo::panel::use_virtual_clock(0);
    std::atomic<bool> woke{false};
    std::thread sleeper([&] {
        Sleep(100);
        woke = true;
    });
    // Lets the sleeper enter Sleep at tick 0. If it started after the advance to 99, it would wait
    // for 199 and the join would hang.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    kivo::panel::advance_clock(99);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(woke) << "one millisecond short";
    kivo::panel::advance_clock(1);
    sleeper.join();
    EXPECT_TRUE(woke);
}

TEST(VirtualClock, StepOnReadAdvancesAfterEachTickCountRead) {
    kivo::panel::use_virtual_clock(100);
    kivo::panel::set_clock_step_on_read(1);
    EXPECT_EQ(GetTickCount(), 100u);
    EXPECT_EQ(GetTickCount(), 101u);
    EXPECT_EQ(GetTickCount(), 102u);
    kivo::panel::set_clock_step_on_read(0);
    // The read that gave 102 had already stepped the clock to 103 before stepping was turned off.
    EXPECT_EQ(GetTickCount(), 103u);
    EXPECT_EQ(GetTickCount(), 103u);
}

} // namespace
