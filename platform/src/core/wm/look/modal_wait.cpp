#include "core/wm/look/modal_wait.h"

#include "core/wm/window_manager.h"

namespace kivo::wm::look {

void wait_for_queue(std::uint32_t timeout_ms) {
    auto queue = current_queue();
    Lock lock(state().mutex);
    if (!queue->posted.empty() || !queue->incoming.empty() || queue->quit) return;
    wait(lock, *queue, timeout_ms);
}

} // namespace kivo::wm::look
