// The frame-rate wait: paces Main to a number of frames per second in one-second windows.
// Inside a window frame n is due n periods after the window's start, so late frames are
// made up by not waiting for the following ones.
//
// The wait passes its time without occupying a processor: it sleeps (in single-thread mode
// it waits for the window's messages) until one millisecond before the due tick, and naps
// through the last millisecond, reading the tick count after each nap, so that it still
// leaves on the very tick its frame is due.
#include <framework/system.h>

#include <chrono>
#include <thread>

#include "process_state.h"

namespace {

constexpr DWORD kWindowLengthMs = 1000;
// The longest single sleep: a script thread notices the quit flag within this long.
constexpr DWORD kLongestSleepMs = 10;
// The tick count moves in whole milliseconds; naps much shorter than that find the due
// tick soon after it begins.
constexpr auto kNap = std::chrono::microseconds(250);

// One schedule per process, for the one thread that runs Main.
struct FrameSchedule {
    DWORD windowStart = 0;
    int32_t frameCount = 0;
    DWORD currentTick = 0;
};

constinit FrameSchedule schedule;

// Window start plus frame count periods, truncated toward zero; the low 32 bits count.
DWORD DueTick(double period) {
    const double due = static_cast<double>(static_cast<int32_t>(schedule.windowStart)) +
                       static_cast<double>(schedule.frameCount) * period;
    return static_cast<DWORD>(static_cast<int64_t>(due));
}

// Whether the tick count has wrapped past 2^32 since the window began. The schedule of that
// window can then never be met (its due ticks lie some 49.7 days ahead), so the wait ends
// and a new window starts at once.
bool TickCountWrapped() {
    return schedule.currentTick < schedule.windowStart;
}

// Passes time on the way to the due tick, `ahead` milliseconds away as last read. Each
// sleep ends at least one millisecond before the due tick as last read, so a wait never
// sleeps past it, whatever the clock did meanwhile.
void PassTimeBefore(DWORD due, DWORD ahead, bool pumping) {
    if (pumping) {
        // The pump may have taken a while: measure again, and wake for any new message.
        const DWORD now = GetTickCount();
        if (now >= due || kivo::framework::QuitSet()) return;
        ahead = due - now;
    }
    if (ahead <= 1) {
        std::this_thread::sleep_for(kNap);
        return;
    }
    const DWORD sleep = ahead - 1 < kLongestSleepMs ? ahead - 1 : kLongestSleepMs;
    if (pumping)
        MsgWaitForMultipleObjects(0, nullptr, FALSE, sleep, QS_ALLINPUT);
    else
        Sleep(sleep);
}

} // namespace

void CSystem::WaitFrame(int32_t framesPerSecond) {
    kivo::framework::StopScriptThreadIfRunOver();
    if (m_noWait != 0 || framesPerSecond == 0) return;
    const double period = 1000.0 / framesPerSecond;
    for (;;) {
        schedule.currentTick = GetTickCount();
        const DWORD due = DueTick(period);
        if (schedule.currentTick >= due || TickCountWrapped() || kivo::framework::QuitSet()) break;
        PumpMessages();
        const bool pumping = m_threadMode.load(std::memory_order_relaxed) == 0;
        PassTimeBefore(due, due - schedule.currentTick, pumping);
    }
    if (schedule.currentTick > schedule.windowStart + kWindowLengthMs || TickCountWrapped()) {
        schedule.windowStart = schedule.currentTick;
        schedule.frameCount = 0;
    }
    ++schedule.frameCount;
}
