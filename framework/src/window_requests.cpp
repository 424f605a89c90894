// The window request queue: any thread asks for a window, the thread that pumps messages
// creates it. The newest request is carried out first.
#include <framework/system.h>

#include <mutex>
#include <optional>

#include "process_state.h"

namespace {

constexpr int32_t kQueueSize = 10;
constexpr int32_t kCreateWindow = 0;

struct QueuedRequest {
    int32_t kind = 0;
    CWindow* owner = nullptr;
    WindowRequest request;
};

struct RequestQueue {
    int32_t count = 0;
    QueuedRequest entries[kQueueSize];
};

// Never destroyed, like the registry: the script thread may queue while the process exits.
constinit std::mutex queueLock;
constinit RequestQueue queue;

std::optional<QueuedRequest> TakeNewest(int32_t& left) {
    std::lock_guard lock(queueLock);
    if (queue.count == 0) return std::nullopt;
    --queue.count;
    left = queue.count;
    return queue.entries[queue.count];
}

} // namespace

void CSystem::RequestWindow(int32_t kind, const WindowRequest* request, CWindow* owner) {
    std::lock_guard lock(queueLock);
    if (queue.count == kQueueSize) return;
    QueuedRequest& entry = queue.entries[queue.count];
    if (kind == kCreateWindow) {
        entry.request = request != nullptr ? *request : WindowRequest();
        entry.owner = owner;
    }
    entry.kind = kind;
    ++queue.count;
}

int CSystem::ProcessWindowRequest() {
    int32_t left = 0;
    const std::optional<QueuedRequest> entry = TakeNewest(left);
    if (!entry) return 0;
    if (entry->kind != kCreateWindow) return left;

    // Without an owner the window lives only as long as this temporary object.
    CWindow temporary;
    CWindow& target = entry->owner != nullptr ? *entry->owner : temporary;
    const WindowRequest& request = entry->request;
    if (target.Create(request.name, request.x, request.y, request.width, request.height,
                      request.style) == 1) {
        target.Show();
        if (&target == entry->owner) {
            target.m_thread = CreateThread(nullptr, 0, CWindow::ChildThreadProc, target.m_hwnd, 0,
                                           &target.m_threadId);
            if (target.m_thread == nullptr) return 0;
        }
    }
    return left;
}

void kivo::framework::DrainWindowRequests() {
    while (CSystem::ProcessWindowRequest() != 0) {
    }
}

void CSystem::WaitWindowRequests() {
    for (;;) {
        std::lock_guard lock(queueLock);
        if (queue.count == 0) return;
    }
}
