/*
 * Moves messages between threads through one ThreadQueue per thread, all guarded by the single
 * mutex in state(). Posting puts a Message in the target's deque and wakes it; sending across
 * threads puts a shared SentMessage in the target's incoming deque, and send then sleeps on its
 * own queue until the receiver marks it done. Paint, timer and quit messages are not taken from a
 * deque: retrieval makes them up from window, timer and queue state. Window procedures are called
 * with the lock released, so every loop looks at the queue afresh afterwards.
 */
#include "core/wm/messaging.h"

#include <algorithm>

#include "core/backend.h"
#include "core/kernel/clock.h"
#include "core/wm/input_state.h"
#include "core/wm/message_ids.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

// A count rather than a flag, because a procedure handling one sent message may itself send or
// retrieve and so handle another before it returns.
thread_local int sent_depth = 0;

// Both ends are inclusive, and only the pair 0 and 0 lifts the limit: a filter of 0 to 5 still
// rejects message 6.
bool in_range(const Filter& filter, std::uint32_t message) {
    if (filter.first == 0 && filter.last == 0) return true;
    return message >= filter.first && message <= filter.last;
}

bool matches(const Filter& filter, const Message& m) {
    // Messages posted to a thread carry window 0, so a filter that names a window passes them
    // over.
    if (filter.window != 0 && m.window != filter.window) return false;
    return in_range(filter, m.message);
}

bool due(std::uint32_t due_time, std::uint32_t now) {
    // The signed difference keeps the order right when the 32-bit clock wraps: due at 0xFFFFFFFB
    // and read at 5 gives 10, so it is due. This holds while the two times are less than 2^31 ms
    // apart.
    return static_cast<std::int32_t>(now - due_time) >= 0;
}

// Marks a sent message handled, with the procedure's result or 0 when the receiving
// thread unwinds (it was terminated inside the procedure).
struct Reply {
    std::shared_ptr<SentMessage> sent;
    LRESULT result = 0;
    // Takes the mutex itself, so it must run with the lock released. A message from send_notify
    // has no sender, so the weak pointer gives null and nobody is woken.
    ~Reply() {
        std::lock_guard lock(state().mutex);
        sent->result = result;
        sent->done = true;
        if (auto sender = sent->sender.lock()) wake(*sender);
    }
};

// Changes nothing, so the same paint is found again until the window's update rectangle is
// cleared. The caller holds the lock.
std::optional<Message> find_paint(const ThreadQueue& queue, const Filter& filter) {
    if (!in_range(filter, msg::paint)) return std::nullopt;
    std::optional<Message> found;
    state().windows.for_each([&](std::uintptr_t handle, const std::shared_ptr<Window>& window) {
        if (found || window->queue.get() != &queue || !window->visible || !window->update) return;
        if (filter.window != 0 && filter.window != handle) return;
        Message m;
        m.window = handle;
        m.message = msg::paint;
        found = m;
    });
    return found;
}

// Takes the first due timer in the order they are stored, not the one longest overdue.
std::optional<Message> take_timer(ThreadQueue& queue, const Filter& filter, Removal removal,
                                  std::uint32_t now) {
    if (!in_range(filter, msg::timer)) return std::nullopt;
    for (Timer& timer : queue.timers) {
        if (!due(timer.due, now)) continue;
        if (filter.window != 0 && filter.window != timer.window) continue;
        Message m;
        m.window = timer.window;
        m.message = msg::timer;
        m.wparam = timer.id;
        m.lparam = reinterpret_cast<LPARAM>(timer.procedure);
        m.time = now;
        // Counts from now and not from the old due time, so a late thread gets one message instead
        // of a backlog: a 100 ms timer due at 1000 and taken at 1350 is next due at 1450.
        if (removal == Removal::remove) timer.due = now + timer.period;
        return m;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> time_to_next_timer(const ThreadQueue& queue, std::uint32_t now) {
    std::optional<std::uint32_t> soonest;
    for (const Timer& timer : queue.timers) {
        std::uint32_t left = due(timer.due, now) ? 0 : timer.due - now;
        if (!soonest || left < *soonest) soonest = left;
    }
    return soonest;
}

// The caller holds the lock, since the shared cursor position is read here; time and cursor are
// those of posting, not of retrieval.
Message plain_message(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    Message m;
    m.window = window;
    m.message = message;
    m.wparam = wparam;
    m.lparam = lparam;
    m.time = kernel::now_ms();
    m.cursor = state().cursor;
    return m;
}

} // namespace

bool in_send() {
    return sent_depth > 0;
}

void handle_sent_messages(Lock& lock, ThreadQueue& queue) {
    while (!queue.incoming.empty()) {
        auto sent = queue.incoming.front();
        // Removed before the lock is let go, so that a nested call from inside the procedure
        // cannot handle the same message again.
        queue.incoming.pop_front();
        lock.unlock();
        {
            // Declared before the depth guard and so destroyed after it: the depth is back down
            // when the sender is woken. The block ends before the lock is taken again because the
            // reply locks the mutex itself. Both destructors also run when the procedure unwinds.
            Reply reply{sent};
            ++sent_depth;
            struct DepthGuard {
                ~DepthGuard() { --sent_depth; }
            } depth_guard;
            reply.result = call_procedure(sent->window, sent->message, sent->wparam, sent->lparam);
        }
        lock.lock();
    }
}

// Each pass tries the sources in a fixed order and returns at the first match; whenever the lock
// was released or the thread slept, the search starts over from sent messages.
std::optional<Message> retrieve(const Filter& filter, Removal removal, Wait wait_mode) {
    auto queue = current_queue();
    Lock lock(state().mutex);
    bool polled = false;
    while (true) {
        handle_sent_messages(lock, *queue);
        auto it = std::find_if(queue->posted.begin(), queue->posted.end(),
                               [&](const Message& m) { return matches(filter, m); });
        if (it != queue->posted.end()) {
            Message m = *it;
            if (removal == Removal::remove) queue->posted.erase(it);
            queue->last_time = m.time;
            if (m.input == InputKind::mouse) {
                // Works on the copy m, since the queue may change once the lock is released.
                lock.unlock();
                return resolve_mouse_input(m);
            }
            if (m.input == InputKind::key) note_key_message(*queue, m);
            queue->last_retrieved = m;
            return m;
        }
        // Quit is a flag, not a queue entry: matching posted messages come first, and repeated
        // requests collapse into one message with the latest code. A filter that names a window
        // never sees it.
        if (queue->quit && in_range(filter, msg::quit) && filter.window == 0) {
            Message m;
            m.message = msg::quit;
            m.wparam = static_cast<WPARAM>(queue->quit_code);
            if (removal == Removal::remove) queue->quit = false;
            return m;
        }
        if (auto paint = find_paint(*queue, filter)) return paint;
        const std::uint32_t now = kernel::now_ms();
        if (auto timer = take_timer(*queue, filter, removal, now)) return timer;
        if (wait_mode == Wait::no) {
            // The first thread's input is read only when the backend is asked: ask it once
            // for what is pending, without sleeping, and look again.
            if (!queue->first_thread || polled) return std::nullopt;
            polled = true;
            lock.unlock();
            backend().wait_for_events(0);
            lock.lock();
            continue;
        }
        if (kernel::termination_requested()) {
            // Released first because Reply destructors further up the stack take this mutex when
            // the thread unwinds.
            lock.unlock();
            kernel::checkpoint();
        }
        // Sleeps no longer than the next timer allows, or without limit when there are no timers.
        // Why it woke doesn't matter, as the loop checks everything again.
        wait(lock, *queue, time_to_next_timer(*queue, now));
    }
}

bool wait_for_message(std::optional<std::uint32_t> timeout_ms) {
    auto queue = current_queue();
    Lock lock(state().mutex);
    const std::uint32_t start = kernel::now_ms();
    const Filter any;
    bool polled = false;
    while (true) {
        handle_sent_messages(lock, *queue);
        const std::uint32_t now = kernel::now_ms();
        // The timer is only looked at with keep, so its due time stays put and a later retrieve
        // still finds it.
        if (!queue->posted.empty() || queue->quit || find_paint(*queue, any) ||
            take_timer(*queue, any, Removal::keep, now))
            return true;
        const std::uint32_t waited = now - start;
        // With a timeout of 0 this is reached on the first pass, so the call handles sent messages
        // and checks the queue without sleeping.
        if (timeout_ms && waited >= *timeout_ms) {
            // The first thread's input reaches its queue only when the backend is asked.
            if (!queue->first_thread || polled) return false;
            polled = true;
            lock.unlock();
            backend().wait_for_events(0);
            lock.lock();
            continue;
        }
        // Returns instead of calling checkpoint as retrieve does, so the caller sees the same
        // false as for a timeout.
        if (kernel::termination_requested()) return false;
        std::optional<std::uint32_t> left;
        if (timeout_ms) left = *timeout_ms - waited;
        // The nearer of limit and timer wins: with a timeout of 500, 200 already waited and a
        // timer due in 120, the sleep is min(300, 120) = 120, and the next pass finds the timer
        // due.
        if (auto timer = time_to_next_timer(*queue, now))
            left = left ? std::min(*left, *timer) : *timer;
        // With neither a limit nor a timer there is no amount to advance by, so the thread really
        // sleeps until woken.
        if (left && kernel::clock_steps_on_read()) {
            // Nobody else moves a stepping clock: the wait passes its own time.
            lock.unlock();
            kernel::advance_virtual_clock(*left);
            lock.lock();
            continue;
        }
        wait(lock, *queue, left);
    }
}

void post_input_locked(std::uintptr_t handle, Message message) {
    auto window = find_window(handle);
    if (!window || !window->queue || !window->queue->alive) return;
    message.window = handle;
    window->queue->posted.push_back(message);
    wake(*window->queue);
}

bool post(std::uintptr_t handle, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || !window->queue || !window->queue->alive) return false;
    window->queue->posted.push_back(plain_message(handle, message, wparam, lparam));
    wake(*window->queue);
    return true;
}

bool post_to_thread(kernel::ThreadId thread, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    // Called only for its effect, so that a thread posting to itself has a queue for queue_of to
    // find.
    if (thread == kernel::current_thread_id()) current_queue();
    std::lock_guard lock(state().mutex);
    auto queue = queue_of(thread);
    if (!queue) return false;
    queue->posted.push_back(plain_message(0, message, wparam, lparam));
    wake(*queue);
    return true;
}

bool post_front(std::uintptr_t handle, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || !window->queue || !window->queue->alive) return false;
    // Each call goes ahead of the one before: posting A and then B this way retrieves B first.
    window->queue->posted.push_front(plain_message(handle, message, wparam, lparam));
    wake(*window->queue);
    return true;
}

std::uint32_t last_message_time() {
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    return queue->last_time;
}

// Needs no wake, because the queue belongs to the calling thread, which is running.
void post_quit(int code) {
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    queue->quit = true;
    queue->quit_code = code;
}

LRESULT send(std::uintptr_t handle, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    auto me = current_queue();
    Lock lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return 0;
    // Within one thread the procedure is called directly, ahead of anything posted, and in_send
    // does not count it.
    if (window->queue == me) {
        lock.unlock();
        return call_procedure(handle, message, wparam, lparam);
    }
    auto target = window->queue;
    if (!target || !target->alive) return 0;
    // Shared between both threads, so it stays valid for whichever side finishes last.
    auto sent = std::make_shared<SentMessage>();
    *sent = SentMessage{handle, message, wparam, lparam, 0, false, true, me};
    target->incoming.push_back(sent);
    wake(*target);
    while (!sent->done) {
        if (kernel::termination_requested()) {
            // Withdraws the message so the target does not run it for a sender that is leaving. If
            // the target has already taken it, this removes nothing.
            std::erase(target->incoming, sent);
            lock.unlock();
            kernel::checkpoint();
        }
        // Without this, two threads sending to each other would both wait forever. The loop then
        // tests done again, since the reply may have come while the lock was released.
        if (!me->incoming.empty()) {
            handle_sent_messages(lock, *me);
            continue;
        }
        wait(lock, *me, std::nullopt);
    }
    return sent->result;
}

void send_notify(std::uintptr_t handle, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    auto me = current_queue();
    Lock lock(state().mutex);
    auto window = find_window(handle);
    if (!window || !window->queue || !window->queue->alive) return;
    if (window->queue == me) {
        lock.unlock();
        call_procedure(handle, message, wparam, lparam);
        return;
    }
    // The empty sender means no reply is awaited; the result is stored and dropped with the
    // object.
    auto sent = std::make_shared<SentMessage>();
    *sent = SentMessage{handle, message, wparam, lparam, 0, false, false, {}};
    window->queue->incoming.push_back(sent);
    wake(*window->queue);
}

UINT_PTR set_timer(std::uintptr_t handle, UINT_PTR id, std::uint32_t elapse, void* procedure) {
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    if (handle != 0) {
        auto window = find_window(handle);
        if (!window || window->queue != queue) return 0;
    } else {
        // A timer without a window gets an id of its own.
        static UINT_PTR next_id = 0x7F00;
        id = ++next_id;
    }
    // USER_TIMER_MINIMUM and MAXIMUM of the real system.
    elapse = std::clamp<std::uint32_t>(elapse, 10, 0x7FFFFFFF);
    const std::uint32_t now = kernel::now_ms();
    // Setting a window's timer again with the same id restarts it with the new period instead of
    // adding a second one.
    for (Timer& timer : queue->timers) {
        if (timer.window == handle && timer.id == id) {
            timer = Timer{handle, id, elapse, now + elapse, procedure};
            return handle ? 1 : id;
        }
    }
    queue->timers.push_back(Timer{handle, id, elapse, now + elapse, procedure});
    wake(*queue);
    return handle ? 1 : id;
}

// Searches only the calling thread's timers; one without a window is found by handle 0 and the id
// set_timer returned.
bool kill_timer(std::uintptr_t handle, UINT_PTR id) {
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    auto removed = std::erase_if(queue->timers,
                                 [&](const Timer& t) { return t.window == handle && t.id == id; });
    return removed > 0;
}

} // namespace kivo::wm
