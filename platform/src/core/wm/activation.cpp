/*
 * Moves activation, keyboard focus and the foreground between windows, and sends the messages that
 * go with each move. Handles change under the window manager's lock and messages go out after it
 * is released, because a window procedure may call back in here. activate changes all three
 * handles in one locked step and then notifies both sides from local copies. set_focus goes
 * through it when its target is not the active window, and activate_other_application calls it
 * with 0 before naming the new foreground.
 */
#include "core/wm/activation.h"

#include <vector>

#include "core/wm/message_ids.h"
#include "core/wm/messaging.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

// Reads shared state, so the caller holds the lock.
bool ours(std::uintptr_t handle) {
    return handle != 0 && handle != state().other_application && handle != state().desktop;
}

// Collects handles instead of sending from the loop, so that the messages can wait until the lock
// is released. Windows with thread 0 are left out, as deliver would drop their messages anyway.
std::vector<std::uintptr_t> our_windows_locked() {
    std::vector<std::uintptr_t> handles;
    state().windows.for_each([&](std::uintptr_t handle, const std::shared_ptr<Window>& window) {
        if (window->thread != 0 && !window->destroying) handles.push_back(handle);
    });
    return handles;
}

void tell_application(bool active, const std::vector<std::uintptr_t>& windows) {
    for (std::uintptr_t handle : windows)
        deliver(handle, msg::activate_app, active ? 1 : 0, 0);
}

// WM_ACTIVATE's high word: nonzero for a minimised window.
WPARAM minimized_flag(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    return window && (window->style & style::minimized) ? WPARAM{1} << 16 : 0;
}

} // namespace

std::uintptr_t active_window() {
    std::lock_guard lock(state().mutex);
    return state().active;
}

std::uintptr_t focus_window() {
    std::lock_guard lock(state().mutex);
    return state().focus;
}

std::uintptr_t foreground_window() {
    std::lock_guard lock(state().mutex);
    return state().foreground;
}

LRESULT deliver(std::uintptr_t handle, std::uint32_t message, WPARAM wparam, LPARAM lparam) {
    std::shared_ptr<Window> window;
    {
        // Each message looks its window up afresh, so one that an earlier handler destroyed is
        // skipped.
        std::lock_guard lock(state().mutex);
        window = find_window(handle);
        if (!window || window->thread == 0) return 0;
    }
    if (window->thread == kernel::current_thread_id())
        return call_procedure(handle, message, wparam, lparam);
    send_notify(handle, message, wparam, lparam);
    return 0;
}

std::uintptr_t activate(std::uintptr_t handle, std::uint32_t how) {
    std::uintptr_t previous, previous_focus;
    bool application_was_active;
    std::vector<std::uintptr_t> windows;
    {
        std::lock_guard lock(state().mutex);
        State& s = state();
        previous = s.active;
        // A disabled window is never activated: its modal window is, in front of it.
        if (handle != 0) {
            handle = modal_front(handle);
            if (handle == 0) return previous;
        }
        // This also covers 0 when nothing is active, so a repeated deactivation sends nothing.
        if (previous == handle) return previous;
        previous_focus = s.focus;
        // Must be read before the foreground is overwritten below.
        application_was_active = ours(s.foreground);
        s.active = handle;
        // Giving up activation clears the foreground only if it was ours; another application's
        // stays.
        s.foreground = handle != 0 ? handle : (application_was_active ? 0 : s.foreground);
        if (handle != 0) raise_window(handle);
        windows = our_windows_locked();
        s.focus = handle;
    }
    // All state has changed by now, so a handler asking for the active or focus window already
    // sees the new one.
    if (previous != 0) {
        deliver(previous, msg::nc_activate, 0, 0);
        deliver(previous, msg::activate, msg::inactive | minimized_flag(previous),
                static_cast<LPARAM>(handle));
    }
    // Sent only when activation enters or leaves the application; a switch between two of our
    // windows sends neither.
    if (handle == 0 && application_was_active) tell_application(false, windows);
    if (handle != 0 && !application_was_active) tell_application(true, windows);
    if (handle != 0) {
        deliver(handle, msg::nc_activate, 1, 0);
        deliver(handle, msg::activate, how | minimized_flag(handle), static_cast<LPARAM>(previous));
    }
    if (previous_focus != 0) deliver(previous_focus, msg::kill_focus, handle, 0);
    if (handle != 0) deliver(handle, msg::set_focus, previous_focus, 0);
    return previous;
}

std::uintptr_t set_focus(std::uintptr_t handle) {
    std::uintptr_t previous, active;
    {
        std::lock_guard lock(state().mutex);
        previous = state().focus;
        active = state().active;
    }
    if (previous == handle) return previous;
    // Focus on an inactive window activates it, which focuses it as well.
    if (handle != 0 && active != handle) {
        // A disabled target may pass the activation on, so the focus can end on another window.
        activate(handle, msg::active);
        return previous;
    }
    {
        std::lock_guard lock(state().mutex);
        state().focus = handle;
    }
    if (previous != 0) deliver(previous, msg::kill_focus, handle, 0);
    if (handle != 0) deliver(handle, msg::set_focus, previous, 0);
    return previous;
}

void activate_other_application() {
    std::uintptr_t other;
    {
        std::lock_guard lock(state().mutex);
        if (state().other_application == 0) {
            auto window = std::make_shared<Window>();
            window->title = "another application";
            window->visible = true;
            window->frame = Rect{0, 0, 1, 1};
            state().other_application = state().windows.add(window);
            window->handle = state().other_application;
        }
        other = state().other_application;
    }
    // Has to run before the foreground is set, since it resets a foreground of ours to 0, and
    // without the lock, which it takes itself.
    activate(0, msg::inactive);
    std::lock_guard lock(state().mutex);
    state().foreground = other;
}

} // namespace kivo::wm
