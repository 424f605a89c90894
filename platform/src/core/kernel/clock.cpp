#include "core/kernel/clock.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "core/backend.h"
#include "core/kernel/threads.h"

namespace kivo::kernel {
namespace {

struct VirtualClock {
    std::mutex mutex;
    std::condition_variable advanced;
    bool active = false;
    std::uint64_t now = 0; // not wrapped, so waits across the wrap still end
    std::uint32_t step_on_read = 0;
    std::function<void()> listener;
};

VirtualClock& virtual_clock() {
    static VirtualClock* const clock = new VirtualClock; // used by threads running at exit
    return *clock;
}

// The real clock reads as the tick count of a system that has been up for a while when the
// program starts, as a program expects of the tick count (milliseconds since the system
// started): schedules that begin at tick 0 then find their first call late, as they do on
// a running system, instead of treating the program's first second as time still to come.
// The count wraps after 49.7 days like any tick count.
constexpr std::uint32_t kRealClockStartMs = 1u << 20; // about 17 minutes

std::uint32_t real_now_ms() {
    return backend().now_ms() + kRealClockStartMs;
}

} // namespace

std::uint32_t now_ms() {
    VirtualClock& clock = virtual_clock();
    {
        std::lock_guard lock(clock.mutex);
        if (clock.active) return static_cast<std::uint32_t>(clock.now);
    }
    return real_now_ms();
}

std::uint32_t read_tick_count() {
    VirtualClock& clock = virtual_clock();
    std::uint32_t step;
    std::uint32_t value;
    {
        std::lock_guard lock(clock.mutex);
        if (!clock.active) return real_now_ms();
        value = static_cast<std::uint32_t>(clock.now);
        step = clock.step_on_read;
    }
    if (step != 0) advance_virtual_clock(step);
    return value;
}

void set_virtual_step_on_read(std::uint32_t step_ms) {
    std::lock_guard lock(virtual_clock().mutex);
    virtual_clock().step_on_read = step_ms;
}

bool clock_is_virtual() {
    std::lock_guard lock(virtual_clock().mutex);
    return virtual_clock().active;
}

void use_virtual_clock(std::uint32_t start_ms) {
    VirtualClock& clock = virtual_clock();
    std::lock_guard lock(clock.mutex);
    // A second call changes nothing, so its start time is ignored and the clock never jumps back.
    if (clock.active) return;
    clock.active = true;
    clock.now = start_ms;
}

void advance_virtual_clock(std::uint32_t milliseconds) {
    VirtualClock& clock = virtual_clock();
    std::function<void()> listener;
    {
        std::lock_guard lock(clock.mutex);
        if (!clock.active) return;
        clock.now += milliseconds;
        // Copied so it can run unlocked; a listener that reads the clock would otherwise deadlock.
        listener = clock.listener;
    }
    clock.advanced.notify_all();
    if (listener) listener();
}

bool clock_steps_on_read() {
    std::lock_guard lock(virtual_clock().mutex);
    return virtual_clock().active && virtual_clock().step_on_read != 0;
}

bool sleep_for(std::uint32_t milliseconds) {
    VirtualClock& clock = virtual_clock();
    std::unique_lock lock(clock.mutex);
    if (clock.active && clock.step_on_read != 0) {
        lock.unlock();
        if (termination_requested()) return false;
        advance_virtual_clock(milliseconds);
        return true;
    }
    if (clock.active) {
        const std::uint64_t until = clock.now + milliseconds;
        // Woken by advances, and every 50 ms of real time to notice a termination request.
        while (clock.now < until) {
            if (termination_requested()) return false;
            clock.advanced.wait_for(lock, std::chrono::milliseconds(50));
        }
        return true;
    }
    lock.unlock();
    if (milliseconds == 0) {
        std::this_thread::yield();
        return true;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < until) {
        if (termination_requested()) return false;
        auto left = until - std::chrono::steady_clock::now();
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(left, std::chrono::milliseconds(20)));
    }
    return true;
}

void set_clock_listener(std::function<void()> listener) {
    std::lock_guard lock(virtual_clock().mutex);
    virtual_clock().listener = std::move(listener);
}

} // namespace kivo::kernel
