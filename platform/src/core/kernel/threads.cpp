/*
 * Starts detached threads, gives each a record of its outcome, and ends a thread on request by
 * throwing an exception inside it. The start routine registers the thread's state, runs the
 * caller's function, catches that exception, unregisters and then publishes the exit code. A
 * request finds the state through the registry, stores the code and then the mark, and wakes the
 * target, which throws at its next checkpoint. The registry mutex guards the registry and the
 * record's id; the record's own mutex guards its finished flag and exit code.
 */
#include "core/kernel/threads.h"

#include <atomic>
#include <chrono>
#include <exception>
#include <pthread.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace kivo::kernel {
namespace {

// Thrown by checkpoint() in a marked thread and caught only by the start routine below,
// so that the thread's stack unwinds with its destructors.
struct ThreadTermination {
    std::uint32_t exit_code;
};

std::atomic<ThreadId> next_thread_id{0x100};

struct CurrentThread {
    ThreadId id = next_thread_id.fetch_add(4, std::memory_order_relaxed);
    std::shared_ptr<ThreadRecord> record; // set for threads started by start_thread
    // Evaluated on the thread that constructs this object, so it points at that thread's own mark
    // and lets another thread set it.
    std::atomic<bool>* terminate = &detail::termination_marked; // this thread's
    std::atomic<std::uint32_t> terminate_code{0};
};

CurrentThread& current() {
    thread_local CurrentThread thread;
    return thread;
}

// Requests are kept by thread id so request_termination can reach the thread's flags.
struct Registry {
    std::mutex mutex;
    std::function<void(ThreadId)> waker;
    std::vector<std::pair<ThreadId, CurrentThread*>> running;
};

Registry& registry() {
    static Registry* const instance = new Registry; // outlives threads still running at exit
    return *instance;
}

struct StartArguments {
    ThreadStart start;
    void* parameter;
    std::shared_ptr<ThreadRecord> record;
};

void finish(ThreadRecord& record, std::uint32_t code) {
    std::lock_guard lock(record.mutex);
    // Code and flag change under one lock, so whoever sees finished under it also reads the final
    // code.
    record.exit_code = code;
    record.finished = true;
    record.finished_changed.notify_all();
}

void run_thread(std::unique_ptr<StartArguments> arguments) {
    CurrentThread& self = current();
    self.record = arguments->record;
    {
        std::lock_guard lock(registry().mutex);
        self.record->id = self.id;
        // The pointer is to a thread-local, so the entry must be removed before this thread exits.
        registry().running.emplace_back(self.id, &self);
    }
    std::uint32_t code = 0;
    try {
        code = arguments->start(arguments->parameter);
    } catch (const ThreadTermination& termination) {
        code = termination.exit_code;
    }
    {
        // Unregistering comes before finishing, so a request arriving from here on finds nothing
        // and returns false.
        std::lock_guard lock(registry().mutex);
        std::erase_if(registry().running, [&](auto& entry) { return entry.first == self.id; });
    }
    finish(*self.record, code);
}

} // namespace

ThreadId current_thread_id() {
    return current().id;
}

bool is_first_thread() {
    return gettid() == getpid();
}

std::shared_ptr<ThreadRecord> start_thread(ThreadStart start, void* parameter) {
    auto record = std::make_shared<ThreadRecord>();
    auto arguments = std::make_unique<StartArguments>(StartArguments{start, parameter, record});
    // The id is known once the thread runs; wait for it so the caller can report it.
    try {
        std::thread thread(run_thread, std::move(arguments));
        thread.detach();
    } catch (const std::system_error&) {
        return nullptr;
    }
    while (true) {
        {
            std::lock_guard lock(registry().mutex);
            if (record->id != 0) break;
        }
        std::this_thread::yield();
    }
    return record;
}

bool request_termination(const std::shared_ptr<ThreadRecord>& thread, std::uint32_t exit_code) {
    ThreadId id = 0;
    {
        std::lock_guard lock(registry().mutex);
        for (auto& [running_id, state] : registry().running) {
            if (state->record != thread) continue;
            // The code is stored before the release store of the mark, so a thread that sees the
            // mark also sees the code.
            state->terminate_code.store(exit_code, std::memory_order_relaxed);
            state->terminate->store(true, std::memory_order_release);
            id = running_id;
        }
    }
    if (id == 0) return false;
    // A thread ending itself leaves by the exception here, outside the registry lock; if it is
    // already unwinding, the call returns and the request carries on.
    if (id == current_thread_id()) checkpoint();
    std::function<void(ThreadId)> waker;
    {
        std::lock_guard lock(registry().mutex);
        // Copied so that the waker runs without the registry lock and may itself call functions
        // that take it.
        waker = registry().waker;
    }
    if (waker) waker(id);
    return true;
}

bool termination_requested() {
    return detail::termination_marked.load(std::memory_order_acquire);
}

void detail::end_marked_thread() {
    // A destructor that calls the platform while the thread unwinds must not throw again.
    if (std::uncaught_exceptions() > 0) return;
    throw ThreadTermination{current().terminate_code.load(std::memory_order_relaxed)};
}

void set_termination_waker(std::function<void(ThreadId)> waker) {
    std::lock_guard lock(registry().mutex);
    registry().waker = std::move(waker);
}

bool wait_for_finish(ThreadRecord& thread, std::optional<std::uint32_t> timeout_ms) {
    std::unique_lock lock(thread.mutex);
    if (!timeout_ms) {
        // The predicate also covers a thread that finished before the wait began, whose
        // notification is already past.
        thread.finished_changed.wait(lock, [&] { return thread.finished; });
        return true;
    }
    return thread.finished_changed.wait_for(lock, std::chrono::milliseconds(*timeout_ms),
                                            [&] { return thread.finished; });
}

HandleTable<ThreadRecord>& thread_handles() {
    static HandleTable<ThreadRecord>* const table =
        new HandleTable<ThreadRecord>(HandleTag::thread);
    return *table;
}

} // namespace kivo::kernel
