// Ending the process from a fatal error path, safely from whichever thread it is on.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "process_state.h"

namespace kivo::framework {

void EndProcess() {
    if (GetCurrentThreadId() != state.scriptThreadId.load(std::memory_order_relaxed) ||
        state.scriptThreadRunning.load(std::memory_order_acquire) == 0)
        std::exit(0);
    // A main window already gone has posted the window thread's quit itself.
    HWND mainWindow = MainWindow();
    if (mainWindow != nullptr && IsWindow(mainWindow)) {
        const DWORD windowThread = GetWindowThreadProcessId(mainWindow, nullptr);
        SendMessageA(mainWindow, WM_CLOSE, 0, 0);
        if (IsWindow(mainWindow)) PostThreadMessageA(windowThread, WM_QUIT, 0, 0);
    }
    // Real time: the platform's clock may be a virtual one that nobody advances.
    while (!RunOver())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    throw kStopException;
}

} // namespace kivo::framework
