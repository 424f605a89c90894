// The frame-rate wait: paces Main to a number of frames per second in one-second windows.
// Inside a window frame n is due n periods after the window's start, so late frames are
// made up by not waiting for the following ones.
#include <framework/system.h>

#include "process_state.h"

namespace {

constexpr DWORD kWindowLengthMs = 1000;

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

}  // namespace

void CSystem::WaitFrame(int32_t framesPerSecond) {
    kivo::framework::StopScriptThreadIfRunOver();
    if (m_noWait != 0 || framesPerSecond == 0) return;
    const double period = 1000.0 / framesPerSecond;
    for (;;) {
        schedule.currentTick = GetTickCount();
        if (schedule.currentTick >= DueTick(period) || kivo::framework::QuitSet()) break;
        PumpMessages();
    }
    if (schedule.currentTick > schedule.windowStart + kWindowLengthMs) {
        schedule.windowStart = schedule.currentTick;
        schedule.frameCount = 0;
    }
    ++schedule.frameCount;
}
