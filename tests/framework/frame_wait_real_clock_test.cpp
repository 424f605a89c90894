// The frame-rate wait on the real clock at the start of a program: the first call starts
// a window at once, as on a system that has been running a while, so the next call waits
// its whole period instead of finding the time since the program began still to make up.
#include <gtest/gtest.h>

#include "test_program.h"

namespace {

TEST(FrameWaitOnTheRealClock, TheFirstCallStartsAWindowAndTheNextWaitsItsPeriod) {
    fwtest::ScriptedApp app;
    // The program starts and sets itself up for a while before its first frame.
    const DWORD programStart = GetTickCount();
    Sleep(300);
    app.WaitFrame(50);
    const DWORD first = GetTickCount();
    ASSERT_GE(first - programStart, 300u);
    app.WaitFrame(50);
    app.WaitFrame(50);
    // Calls two and three are due 20 and 40 ms after the first; the tick count may be read
    // up to a millisecond late.
    EXPECT_GE(GetTickCount() - first, 39u);
}

} // namespace
