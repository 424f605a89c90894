// Ending a script thread that is still running when the run is over. The thread cannot be
// killed safely, so it is asked to stop: the pumps, the frame wait and the default Main
// throw or return once the run is over, and the thread's loop then ends by itself.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "process_state.h"

namespace kivo::framework {
namespace {

// How long the end of the process waits for a script thread that never reaches a pump,
// a frame wait or the default Main; after that the process ends with it still running.
constexpr std::chrono::milliseconds kScriptThreadGrace{2000};

constinit std::atomic<int32_t> exitHookInstalled{0};

bool OnScriptThread() {
    return GetCurrentThreadId() == state.scriptThreadId.load(std::memory_order_relaxed);
}

} // namespace

bool RunOver() {
    return state.runOver.load(std::memory_order_relaxed) != 0;
}

void StopScriptThreadIfRunOver() {
    if (RunOver() && OnScriptThread()) throw kStopException;
}

void EndScriptThread() {
    state.runOver.store(1, std::memory_order_relaxed);
    if (state.scriptThreadRunning.load(std::memory_order_acquire) == 0 || OnScriptThread()) return;
    // Real time: the platform's clock may be a virtual one that nobody advances any more.
    const auto deadline = std::chrono::steady_clock::now() + kScriptThreadGrace;
    while (state.scriptThreadRunning.load(std::memory_order_acquire) != 0 &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void EndScriptThreadAtExit() {
    // Registered after the application object is constructed, so it runs before that
    // object (and every static object constructed before the run) is destroyed.
    if (exitHookInstalled.exchange(1) == 0) std::atexit([] { EndScriptThread(); });
}

} // namespace kivo::framework
