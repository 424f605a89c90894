// Posting, retrieving, sending and dispatching messages, and timers.
//
// Retrieval order, as programs expect it: messages sent from other threads are handled
// first (they are never returned), then posted messages and input in the order they came,
// then the quit request, then WM_PAINT for an invalid window of the thread, then WM_TIMER
// for a due timer.
#pragma once

#include <optional>

#include "core/wm/thread_queue.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {

struct Filter {
    std::uintptr_t window = 0; // 0: any window of the thread, and the thread's own messages
    std::uint32_t first = 0;   // first == last == 0: every message
    std::uint32_t last = 0;
};

enum class Removal { keep, remove };
enum class Wait { no, yes };

// The next message for the calling thread, or nullopt when there is none and `wait` is no.
// Mouse input is hit-tested here, on the window's own thread.
std::optional<Message> retrieve(const Filter& filter, Removal removal, Wait wait);

// Waits until the calling thread has a message to retrieve (posted, input, the quit
// request, a paint or a timer due; messages sent from other threads are handled meanwhile)
// or `timeout_ms` passes on the platform's clock (none: no limit). Retrieves nothing.
// True when a message is there.
bool wait_for_message(std::optional<std::uint32_t> timeout_ms);

// Posts to a window's queue; false when the window is gone or its thread has ended.
bool post(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam);
// Posts to a thread's queue; false when the thread has no queue.
bool post_to_thread(kernel::ThreadId thread, std::uint32_t message, WPARAM wparam, LPARAM lparam);
void post_quit(int code);
// Puts a message at the head of the window's queue: the character TranslateMessage makes
// comes before any input that followed its key.
bool post_front(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam);
// The time of the calling thread's last retrieved message.
std::uint32_t last_message_time();
// Queues input for the thread of `window` (with the lock held).
void post_input_locked(std::uintptr_t window, Message message);

// Sends and waits for the result; handles messages sent to the calling thread meanwhile.
// 0 when the window is gone or its thread ends first.
LRESULT send(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam);
// Sends without waiting for the result (the procedure still runs on the window's thread).
void send_notify(std::uintptr_t window, std::uint32_t message, WPARAM wparam, LPARAM lparam);

// Handles every message sent to the calling thread that waits; the lock is held on entry
// and on return, let go around each procedure.
void handle_sent_messages(Lock& lock, ThreadQueue& queue);

// Whether the calling thread is inside a procedure called for another thread's send.
bool in_send();

// Timers.
UINT_PTR set_timer(std::uintptr_t window, UINT_PTR id, std::uint32_t elapse, void* procedure);
bool kill_timer(std::uintptr_t window, UINT_PTR id);

} // namespace kivo::wm
