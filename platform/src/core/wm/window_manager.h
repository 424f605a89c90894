// The window manager's state and its one lock.
//
// Every window, class, queue and the shared input state are guarded by state().mutex.
// Nothing calls a window procedure while holding it: procedures are looked up under the
// lock and called after it has been let go (call_procedure), so a procedure may call back
// into the platform from any thread. Lock order: the window manager's lock, then a window
// image's, then the handle tables' own.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "core/base/handle_table.h"
#include "core/wm/thread_queue.h"
#include "core/wm/window.h"

namespace kivo::wm {

struct State {
    std::mutex mutex;
    HandleTable<Window> windows{HandleTag::window};
    std::vector<std::shared_ptr<WindowClass>> classes;
    std::vector<std::uintptr_t> z_order; // top first
    std::map<kernel::ThreadId, std::weak_ptr<ThreadQueue>> queues;
    std::uintptr_t desktop = 0;           // the desktop window
    std::uintptr_t other_application = 0; // stands for windows of other programs
    std::uintptr_t active = 0;
    std::uintptr_t focus = 0;
    std::uintptr_t foreground = 0;
    std::uintptr_t capture = 0;
    Point cursor;
    std::uintptr_t cursor_shape = 0;
    std::array<std::uint8_t, 256> async_keys{}; // 0x80 down, 0x01 pressed since last read
};

// The process's window manager; made on first use and never destroyed, since threads that
// still run while the process exits may call into it.
State& state();

using Lock = std::unique_lock<std::mutex>;

// The calling thread's queue, made on first use; it dies with the thread, and so do the
// thread's windows.
std::shared_ptr<ThreadQueue> current_queue();

// The queue of a thread, or null when the thread has none or has ended. Needs the lock.
std::shared_ptr<ThreadQueue> queue_of(kernel::ThreadId thread);

// Wakes the queue's thread from a wait. Needs the lock.
void wake(ThreadQueue& queue);

// Waits for the queue to change, at most `timeout_ms` (none: until woken). Called with
// the lock held; lets it go while waiting.
void wait(Lock& lock, ThreadQueue& queue, std::optional<std::uint32_t> timeout_ms);

// A live window (not being destroyed past WM_NCDESTROY), or null.
std::shared_ptr<Window> find_window(std::uintptr_t handle);

// How many windows the program has (owned windows, dialogs and message boxes too; the desktop
// and the stand-in for other programs' windows are not counted).
std::size_t program_window_count();

// Classes. Names compare ignoring ASCII case.
std::shared_ptr<WindowClass> find_class(std::string_view name);

bool same_name(std::string_view a, std::string_view b);

// Adds a window (already filled in) on top of the other non-topmost windows.
std::uintptr_t add_window(std::shared_ptr<Window> window);

// Forgets a window: handle, z-order, focus, activation, capture, its timers and queued
// messages. Needs the lock, which it lets go for a moment to tell the backend.
void forget_window(Lock& lock, Window& window);

// Moves a window to the top of its band (topmost or not), with the windows it owns above
// it. Needs the lock.
void raise_window(std::uintptr_t handle);

// The window that takes the activation meant for `handle`: the window itself when it is
// enabled; for a disabled window (the owner of a modal dialog) the enabled window at the
// front of the chain of visible windows it owns; 0 when it has none. Needs the lock.
std::uintptr_t modal_front(std::uintptr_t handle);

// The visible window at a screen point, top first; 0 for the desktop.
std::uintptr_t window_at(Point point);

// The parts of `rect` (screen) that no visible window above `window` covers.
std::vector<Rect> uncovered_parts(std::uintptr_t window, Rect rect);

// Calls the window's procedure on the calling thread (which must be the window's) and
// returns its result; 0 when the window is gone. Must be called without the lock.
LRESULT call_procedure(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam);

} // namespace kivo::wm
