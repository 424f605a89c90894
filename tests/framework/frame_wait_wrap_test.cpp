// The frame-rate wait across the tick count's wrap at 2^32, on a virtual clock that moves
// on 7 ms at every read (and by its length at every sleep), so that reads can pass over the
// last ticks before the wrap. A frame due there must not be waited for until the tick count
// comes round again, 49.7 days later. Which start puts a due tick there depends on how the
// wait reads the clock, so the run is repeated from starts a millisecond apart.
#include <gtest/gtest.h>

#include <testing/wm_panel.h>

#include "test_program.h"

namespace {

TEST(FrameWaitAcrossTheWrap, GoesOnAtItsRateInsteadOfWaitingFor49Days) {
    kivo::panel::use_virtual_clock(0);
    kivo::panel::set_clock_step_on_read(7);
    fwtest::ScriptedApp app;
    for (DWORD before = 500; before > 440; --before) {
        SCOPED_TRACE("starting " + std::to_string(before) + " ms before the wrap");
        // The virtual clock does not wrap: it is moved on to that point of its next round.
        kivo::panel::advance_clock(0u - before - GetTickCount());
        std::vector<DWORD> ticks;
        for (int i = 0; i < 100; ++i) {
            app.WaitFrame(50);
            ticks.push_back(GetTickCount());
        }
        // After the first call, which starts a window, 99 frames at 50 a second take about
        // two seconds, whichever side of the wrap they fall on (a window holds 51 frames over
        // 1020 ms, and each due tick is seen up to one 7 ms read late).
        const DWORD span = ticks.back() - ticks.front();
        EXPECT_GE(span, 1900u);
        EXPECT_LE(span, 2200u);
    }
}

} // namespace
