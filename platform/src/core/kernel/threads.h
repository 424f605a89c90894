// The platform's threads: ids, the records behind thread handles, and ending a thread
// that another thread has asked to end.
//
// Every thread that calls into the platform gets a 32-bit id on first use. Threads started
// with start_thread also get a record (exit code, finished flag) reachable through a
// handle. A thread cannot be killed safely from outside, so request_termination only
// marks it; checkpoint(), which every API entry point calls first, then ends the marked
// thread by unwinding it to its start routine, so that its destructors run.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "core/base/handle_table.h"

namespace kivo::kernel {

using ThreadId = std::uint32_t;

// The calling thread's id, made on first use; never 0.
ThreadId current_thread_id();

// Whether the calling thread is the process's first thread (the one that runs main).
bool is_first_thread();

struct ThreadRecord {
    ThreadId id = 0;
    std::mutex mutex;
    std::condition_variable finished_changed;
    bool finished = false;
    std::uint32_t exit_code = 0;
};

using ThreadStart = std::uint32_t (*)(void* parameter);

// Starts a thread running start(parameter); null when the system refuses a thread.
std::shared_ptr<ThreadRecord> start_thread(ThreadStart start, void* parameter);

// Marks the thread to end with `exit_code` at its next checkpoint and wakes it if it
// waits inside the platform. False when the thread has already finished.
bool request_termination(const std::shared_ptr<ThreadRecord>& thread, std::uint32_t exit_code);

namespace detail {
// The calling thread's mark. Every API entry point reads it (checkpoint), so it is a
// thread-local with constant initialisation, which is read in place rather than through a
// call that first makes the thread's state.
inline thread_local constinit std::atomic<bool> termination_marked{false};
// Ends the marked calling thread, unless it is already unwinding.
void end_marked_thread();
} // namespace detail

// Ends the calling thread when it has been marked; returns otherwise, and also while the
// thread is already unwinding (a destructor calling the platform). Call it only where
// unwinding is safe: at the top of an API entry point, or in a platform wait with every
// lock released or held by an RAII guard.
inline void checkpoint() {
    if (detail::termination_marked.load(std::memory_order_acquire)) detail::end_marked_thread();
}

// Whether the calling thread has been marked (for waits that must stop early).
bool termination_requested();

// The window manager wakes threads that wait in its queues; it registers how here, since
// a termination request must reach a thread blocked in GetMessageA or SendMessageA.
void set_termination_waker(std::function<void(ThreadId)> waker);

// Waits until the thread has finished; false on timeout. A timeout of nullopt waits
// without limit.
bool wait_for_finish(ThreadRecord& thread, std::optional<std::uint32_t> timeout_ms);

// The open thread handles; CloseHandle removes one, the record lives on with its thread.
HandleTable<ThreadRecord>& thread_handles();

} // namespace kivo::kernel
