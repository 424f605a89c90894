// Message queues: retrieving, posting, sending, translating and dispatching, and timers.
#include "api/wm/window_api.h"
#include "core/wm/input_state.h"
#include "core/wm/messaging.h"
#include "core/wm/window_manager.h"

using namespace kivo;
using api::fail;
using api::value_of;

namespace {

// Moves messages between a program and its threads' queues, behind the usual message loop.
// GetMessageA or PeekMessageA takes a message out and copies it into the caller's MSG,
// TranslateMessage may add a character message for a key press, and DispatchMessageA runs the
// timer callback or window procedure. SendMessageA skips the queue and returns the procedure's
// answer. The queues and timers live in the wm core; the code here checks arguments, sets the last
// error and converts handles and structures.
void to_msg(const wm::Message& m, MSG* out) {
    *out = MSG{api::hwnd_of(m.window),       m.message, m.wparam, m.lparam, m.time,
               POINT{m.cursor.x, m.cursor.y}};
}

wm::Filter filter_of(HWND window, UINT first, UINT last) {
    return wm::Filter{value_of(window), first, last};
}

} // namespace

// Has three results: FALSE for WM_QUIT, TRUE for other messages, and -1 for a bad argument. Since
// -1 is not zero, a loop that only tests for non-zero keeps running after an error.
BOOL GetMessageA(LPMSG message, HWND window, UINT filter_min, UINT filter_max) {
    kernel::checkpoint();
    if (!message) {
        fail(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (window && !IsWindow(window)) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    // Wait::yes blocks until a message matches the filter, and the result is used without a test,
    // so this relies on retrieve not coming back empty-handed.
    auto m =
        wm::retrieve(filter_of(window, filter_min, filter_max), wm::Removal::remove, wm::Wait::yes);
    to_msg(*m, message);
    // The quit message has already been copied out at this point, so a caller that leaves its loop
    // on FALSE can still read the message's wParam.
    return m->message == WM_QUIT ? FALSE : TRUE;
}

// Never waits. FALSE means either that nothing matched or that an argument was bad, and only the
// second sets the last error here. WM_QUIT gives TRUE like any other message, so the caller has to
// look for it.
BOOL PeekMessageA(LPMSG message, HWND window, UINT filter_min, UINT filter_max, UINT remove) {
    kernel::checkpoint();
    if (!message) {
        fail(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (window && !IsWindow(window)) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only the PM_REMOVE bit is examined. Without it the message stays queued and the next call
    // can find it again.
    auto m =
        wm::retrieve(filter_of(window, filter_min, filter_max),
                     (remove & PM_REMOVE) ? wm::Removal::remove : wm::Removal::keep, wm::Wait::no);
    if (!m) return FALSE;
    to_msg(*m, message);
    return TRUE;
}

// Waits for messages alone: a call that names any handles fails before the wait begins.
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE*, BOOL, DWORD milliseconds, DWORD) {
    kernel::checkpoint();
    if (count != 0) {
        fail(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // INFINITE becomes an empty optional, meaning no time limit; other values, including 0, are
    // passed on as milliseconds.
    const bool arrived = wm::wait_for_message(
        milliseconds == INFINITE ? std::nullopt : std::optional<std::uint32_t>(milliseconds));
    // A termination request that ended the wait ends the thread here.
    kernel::checkpoint();
    // As count must be 0 to get here, an arrived message gives plain WAIT_OBJECT_0.
    return arrived ? WAIT_OBJECT_0 + count : WAIT_TIMEOUT;
}

// Queues the message and returns without waiting for it to be handled. A failed post to a window
// is reported as a bad window handle.
BOOL PostMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    kernel::checkpoint();
    // A post to no window goes to the calling thread, as a thread message.
    if (!window) return PostThreadMessageA(kernel::current_thread_id(), message, wparam, lparam);
    if (!wm::post(value_of(window), message, wparam, lparam)) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL PostThreadMessageA(DWORD thread_id, UINT message, WPARAM wparam, LPARAM lparam) {
    kernel::checkpoint();
    if (!wm::post_to_thread(thread_id, message, wparam, lparam)) {
        fail(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

// Does not end the thread itself: the loop ends once GetMessageA meets the quit message and
// returns FALSE.
void PostQuitMessage(int exit_code) {
    kernel::checkpoint();
    wm::post_quit(exit_code);
}

// Returns TRUE only when a character message was queued. The key message itself is left unchanged
// and still has to be dispatched.
BOOL TranslateMessage(const MSG* message) {
    kernel::checkpoint();
    if (!message || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    wm::Message key;
    key.window = value_of(message->hwnd);
    key.message = message->message;
    key.wparam = message->wParam;
    key.lparam = message->lParam;
    auto character = wm::character_for(key);
    if (!character) return FALSE;
    // The character keeps the kind of its key: WM_KEYDOWN yields WM_CHAR, WM_SYSKEYDOWN yields
    // WM_SYSCHAR.
    const UINT char_message = message->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    // Uses post_front rather than post so that the character is read before input that was already
    // waiting, such as the next key press.
    wm::post_front(value_of(message->hwnd), char_message, *character, message->lParam);
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* message) {
    kernel::checkpoint();
    if (!message) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // A timer with a callback carries the function in lParam. This test comes before the window
    // checks, so the callback of a timer without a window runs too.
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto procedure = reinterpret_cast<TIMERPROC>(message->lParam);
        procedure(message->hwnd, WM_TIMER, message->wParam, message->time);
        return 0;
    }
    // A thread message has no window procedure to go to, so it is dropped without an error.
    if (!message->hwnd) return 0;
    auto record = api::window_or_fail(message->hwnd);
    if (!record) return 0;
    // A window's procedure may only run on the thread that owns the window.
    if (record->thread != kernel::current_thread_id()) {
        fail(ERROR_WINDOW_OF_OTHER_THREAD);
        return 0;
    }
    return wm::call_procedure(value_of(message->hwnd), message->message, message->wParam,
                              message->lParam);
}

// A result of 0 may be the procedure's own answer or a bad handle; only the last error tells them
// apart.
LRESULT SendMessageA(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    kernel::checkpoint();
    if (!api::window_or_fail(window)) return 0;
    return wm::send(value_of(window), message, wparam, lparam);
}

BOOL InSendMessage() {
    kernel::checkpoint();
    return wm::in_send() ? TRUE : FALSE;
}

LONG GetMessageTime() {
    kernel::checkpoint();
    return static_cast<LONG>(wm::last_message_time());
}

// The window may be null, but a handle that is given must be valid. The callback is passed as a
// plain pointer, and DispatchMessageA turns a WM_TIMER's lParam back into a TIMERPROC.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse_ms, TIMERPROC procedure) {
    kernel::checkpoint();
    if (window && !api::window_or_fail(window)) return 0;
    UINT_PTR result =
        wm::set_timer(value_of(window), id, elapse_ms, reinterpret_cast<void*>(procedure));
    if (result == 0) fail(ERROR_INVALID_WINDOW_HANDLE);
    return result;
}

// Needs the same window and id pair that the timer was set with.
BOOL KillTimer(HWND window, UINT_PTR id) {
    kernel::checkpoint();
    if (window && !api::window_or_fail(window)) return FALSE;
    return wm::kill_timer(value_of(window), id) ? TRUE : FALSE;
}
