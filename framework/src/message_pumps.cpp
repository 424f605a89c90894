// The message pumps for code outside Run's own loop: in single-thread mode Main keeps the
// window alive with them. Both carry out pending window requests after each message.
#include <framework/system.h>

#include "process_state.h"

using kivo::framework::QuitSet;

namespace {

void DispatchAndServeRequests(const MSG& message) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
    kivo::framework::DrainWindowRequests();
}

} // namespace

int CSystem::PumpMessages() {
    kivo::framework::StopScriptThreadIfRunOver();
    if (m_threadMode.load(std::memory_order_relaxed) != 0) return 1;
    MSG message{};
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            kivo::framework::SetQuit();
            break;
        }
        DispatchAndServeRequests(message);
    }
    return QuitSet() ? 0 : 1;
}

int CSystem::PumpMessagesWait() {
    kivo::framework::StopScriptThreadIfRunOver();
    if (m_threadMode.load(std::memory_order_relaxed) != 0) return 1;
    MSG message{};
    for (;;) {
        if (GetMessageA(&message, nullptr, 0, 0) == 0) {
            kivo::framework::SetQuit();
            break;
        }
        if (QuitSet()) break;
        DispatchAndServeRequests(message);
    }
    return QuitSet() ? 0 : 1;
}
