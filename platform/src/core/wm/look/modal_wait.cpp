/*
 * Checks the calling thread's queue before it sleeps and samples the mouse button, both under the
 * window manager's lock.
 */
#include "core/wm/look/modal_wait.h"

#include "core/wm/window_manager.h"

namespace kivo::wm::look {

void wait_for_queue(std::uint32_t timeout_ms) {
    auto queue = current_queue();
    Lock lock(state().mutex);
    if (!queue->posted.empty() || !queue->incoming.empty() || queue->quit) return;
    wait(lock, *queue, timeout_ms);
}

bool left_button_down() {
    constexpr int left_button = 0x01;
    std::lock_guard lock(state().mutex);
    // Only bit 0x80, the down state, is read; the stored value stays as it was.
    return (state().async_keys[left_button] & 0x80) != 0;
}

} // namespace kivo::wm::look
