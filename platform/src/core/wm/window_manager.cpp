/*
 * Holds the shared window state and the primitives that work on it: handle lookup, stacking order,
 * thread queues, and how threads sleep and are woken. state() sets everything up on first use, and
 * current_queue() ties a queue to its thread, so that the thread's end takes its windows away too.
 * The lookup, stacking and waking helpers expect the caller to hold state().mutex. That mutex is
 * not recursive, so program_window_count, call_procedure and a thread's first current_queue, which
 * lock it themselves, must be called without it.
 */
#include "core/wm/window_manager.h"

#include <algorithm>
#include <chrono>

#include "core/backend.h"
#include "core/base/display.h"
#include "core/kernel/clock.h"
#include "core/wm/message_ids.h"
#include "core/wm/window_image.h"

namespace kivo::wm {
namespace {

// Waits are cut at this much real time so that a wait that missed a wake (a clock advance
// racing with the wait's own check) still looks again soon.
constexpr std::uint32_t longest_wait_ms = 200;

void wake_all_locked() {
    for (auto& [id, weak] : state().queues)
        if (auto queue = weak.lock()) wake(*queue);
}

State& make_state() {
    static State* const instance = new State;
    // Time and termination requests reach threads that wait in their queues.
    kernel::set_clock_listener([] {
        std::lock_guard lock(instance->mutex);
        wake_all_locked();
    });
    kernel::set_termination_waker([](kernel::ThreadId thread) {
        std::lock_guard lock(instance->mutex);
        if (auto queue = queue_of(thread)) wake(*queue);
    });
    auto desktop = std::make_shared<Window>();
    desktop->title = "";
    desktop->visible = true;
    const Size screen = Display::instance().desktop_size();
    desktop->frame = Rect{0, 0, screen.width, screen.height};
    // Goes into the handle table but not into the z-order, so window_at never returns the desktop
    // and uncovered_parts never counts it as a cover.
    desktop->handle = instance->windows.add(desktop);
    instance->desktop = desktop->handle;
    return *instance;
}

// Owns the calling thread's queue; its destructor runs when the thread ends.
struct QueueOwner {
    std::shared_ptr<ThreadQueue> queue;

    ~QueueOwner() {
        if (!queue) return;
        State& s = state();
        Lock lock(s.mutex);
        // From here on queue_of gives null for this thread, though the map entry stays until the
        // end and forget_window lets the lock go in between.
        queue->alive = false;
        // Senders waiting for this thread get 0, as for a window whose thread has ended.
        for (auto& sent : queue->incoming) {
            sent->done = true;
            sent->result = 0;
            if (auto sender = sent->sender.lock()) wake(*sender);
        }
        queue->incoming.clear();
        // Gathered first, because forget_window removes table entries and releases the lock, which
        // must not happen during the walk. The shared pointers keep each window alive once its
        // entry is gone.
        std::vector<std::shared_ptr<Window>> owned;
        s.windows.for_each([&](std::uintptr_t, const std::shared_ptr<Window>& window) {
            if (window->queue == queue) owned.push_back(window);
        });
        for (auto& window : owned)
            forget_window(lock, *window);
        s.queues.erase(queue->thread);
    }
};

} // namespace

State& state() {
    static State& instance = make_state();
    return instance;
}

std::shared_ptr<ThreadQueue> current_queue() {
    thread_local QueueOwner owner;
    if (!owner.queue) {
        auto queue =
            std::make_shared<ThreadQueue>(kernel::current_thread_id(), kernel::is_first_thread());
        std::lock_guard lock(state().mutex);
        // The map's reference is weak; the thread's owner object is what keeps the queue alive.
        state().queues[queue->thread] = queue;
        owner.queue = queue;
    }
    return owner.queue;
}

std::shared_ptr<ThreadQueue> queue_of(kernel::ThreadId thread) {
    auto it = state().queues.find(thread);
    if (it == state().queues.end()) return nullptr;
    auto queue = it->second.lock();
    return queue && queue->alive ? queue : nullptr;
}

void wake(ThreadQueue& queue) {
    // The first thread sleeps in the backend's event wait, which the condition variable does not
    // end, so it gets a wake of its own.
    queue.changed.notify_all();
    if (queue.first_thread) backend().wake();
}

// Returning does not mean that anything changed, so callers must check their condition again. On
// the real clock a timeout of 50 waits at most 50 ms, while 1000 or none is cut to 200. On a
// virtual clock the timeout says nothing about real time, so the cut alone applies and the clock
// listener does the waking.
void wait(Lock& lock, ThreadQueue& queue, std::optional<std::uint32_t> timeout_ms) {
    std::uint32_t timeout = longest_wait_ms;
    if (timeout_ms && !kernel::clock_is_virtual()) timeout = std::min(*timeout_ms, timeout);
    if (queue.first_thread) {
        lock.unlock();
        backend().wait_for_events(static_cast<int>(timeout));
        lock.lock();
    } else {
        queue.changed.wait_for(lock, std::chrono::milliseconds(timeout));
    }
}

std::shared_ptr<Window> find_window(std::uintptr_t handle) {
    if (handle == 0) return nullptr;
    return state().windows.get(handle);
}

std::size_t program_window_count() {
    State& s = state();
    Lock lock(s.mutex);
    std::size_t count = s.windows.size();
    if (s.desktop && s.windows.contains(s.desktop)) --count;
    if (s.other_application && s.windows.contains(s.other_application)) --count;
    return count;
}

bool same_name(std::string_view a, std::string_view b) {
    // With both ends given, std::equal also compares lengths, so "Edit" equals "EDIT" but not
    // "Edits".
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        return lower(x) == lower(y);
    });
}

std::shared_ptr<WindowClass> find_class(std::string_view name) {
    for (auto& window_class : state().classes)
        if (same_name(window_class->name, name)) return window_class;
    return nullptr;
}

std::uintptr_t add_window(std::shared_ptr<Window> window) {
    State& s = state();
    std::uintptr_t handle = s.windows.add(window);
    window->handle = handle;
    s.z_order.insert(s.z_order.begin(), handle);
    // Moves the new window from the very front to the top of its band: with topmost T over plain
    // A, a plain B goes from B, T, A to T, B, A.
    raise_window(handle);
    return handle;
}

void raise_window(std::uintptr_t handle) {
    State& s = state();
    auto window = find_window(handle);
    if (!window) return;
    std::erase(s.z_order, handle);
    auto first_plain = std::find_if(s.z_order.begin(), s.z_order.end(), [&](std::uintptr_t h) {
        auto other = find_window(h);
        return !other || !(other->ex_style & style::ex_topmost);
    });
    auto at = (window->ex_style & style::ex_topmost) ? s.z_order.begin() : first_plain;
    s.z_order.insert(at, handle);
    // Owned windows stay above their owner: lift them over it, keeping their own order.
    std::vector<std::uintptr_t> owned;
    for (std::uintptr_t h : s.z_order)
        if (auto other = find_window(h); other && other->owner == handle) owned.push_back(h);
    // Each window raised lands above the one before, so going from the lowest up keeps the order:
    // for X above Y, Y is raised first and X then goes over it. The list is a copy because the
    // recursion reorders z_order.
    for (auto it = owned.rbegin(); it != owned.rend(); ++it)
        raise_window(*it);
}

std::uintptr_t modal_front(std::uintptr_t handle) {
    auto window = find_window(handle);
    if (!window || window->enabled) return handle;
    // The top visible window it owns that takes the activation, or what that one leads to.
    for (std::uintptr_t h : state().z_order) {
        auto owned = find_window(h);
        if (!owned || owned->owner != handle || !owned->visible || owned->destroying ||
            (owned->ex_style & style::ex_tool_window))
            continue;
        // A disabled owned window may lead to an enabled one of its own; when it leads nowhere,
        // the next window down is tried.
        if (std::uintptr_t front = modal_front(h)) return front;
    }
    return 0;
}

// The caller must keep its own reference to the window, which is still read after the table has
// dropped it. Other threads can change the state during the backend call, so whatever the caller
// looked up before may be out of date afterwards.
void forget_window(Lock& lock, Window& window) {
    State& s = state();
    const std::uintptr_t handle = window.handle;
    window.destroying = true;
    std::erase(s.z_order, handle);
    for (std::uintptr_t* slot : {&s.active, &s.focus, &s.foreground, &s.capture})
        if (*slot == handle) *slot = 0;
    if (window.queue) {
        std::erase_if(window.queue->timers, [&](const Timer& t) { return t.window == handle; });
        std::erase_if(window.queue->posted, [&](const Message& m) { return m.window == handle; });
    }
    s.windows.remove(handle);
    if (window.thread != 0) {
        // The backend may look at the window manager; it is told without the lock.
        lock.unlock();
        backend().window_destroyed(handle);
        lock.lock();
    }
}

std::uintptr_t window_at(Point point) {
    State& s = state();
    for (std::uintptr_t handle : s.z_order) {
        auto window = find_window(handle);
        if (window && window->visible && window->frame.contains(point)) return handle;
    }
    return 0;
}

std::vector<Rect> uncovered_parts(std::uintptr_t handle, Rect rect) {
    std::vector<Rect> parts{rect};
    for (std::uintptr_t above : state().z_order) {
        if (above == handle) break;
        auto window = find_window(above);
        if (!window || !window->visible) continue;
        const Rect cover = window->frame;
        std::vector<Rect> next;
        for (const Rect& part : parts) {
            // Example: a part with edges 0, 0, 100, 100 under a cover from 50, 50 to 150, 150 is
            // cut at 50, 50, 100, 100. The band above (100 by 50) and the piece on the left (50 by
            // 50) remain; the other two are empty and dropped.
            Rect cut = part.intersected(cover);
            if (cut.is_empty()) {
                next.push_back(part);
                continue;
            }
            // The part minus the covered piece: bands above and below, then left and right.
            Rect pieces[] = {
                Rect::from_edges(part.left(), part.top(), part.right(), cut.top()),
                Rect::from_edges(part.left(), cut.bottom(), part.right(), part.bottom()),
                Rect::from_edges(part.left(), cut.top(), cut.left(), cut.bottom()),
                Rect::from_edges(cut.right(), cut.top(), part.right(), cut.bottom()),
            };
            for (const Rect& piece : pieces)
                if (!piece.is_empty()) next.push_back(piece);
        }
        parts = std::move(next);
    }
    return parts;
}

LRESULT call_procedure(std::uintptr_t handle, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    Procedure procedure = nullptr;
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        if (!window || !window->procedure) return 0;
        // Only the pointer is taken out of the lock, so a set_procedure made after this affects
        // the next call, not this one.
        procedure = window->procedure;
    }
    return procedure(to_handle<HWND>(handle), message, wparam, lparam);
}

} // namespace kivo::wm
