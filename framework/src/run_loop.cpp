// The run: start-up, the main window, the two modes in which Main runs, and the ways a run
// ends (Close, Terminate, the quit flag).
#include <framework/system.h>
#include <framework/window_registry.h>

#include "process_state.h"
#include "working_directory.h"

using kivo::framework::DrainWindowRequests;
using kivo::framework::MainWindow;
using kivo::framework::QuitSet;
using kivo::framework::state;

namespace {

constexpr UINT_PTR kStartupTimerId = 0xFFFF;
constexpr UINT kStartupTimerMs = 100;
constexpr int kStartupPumps = 100;
constexpr DWORD kFinalPauseMs = 100;
constexpr UINT kMainClassSize = 48;
constexpr int kMainWindowExtraBytes = 32;

// Thread mode's message loop on the window thread; returns the last message retrieved.
MSG RunMessageLoop() {
    MSG message{};
    for (;;) {
        // -1 (a failed retrieval) counts as a message, as 0 alone means WM_QUIT.
        if (GetMessageA(&message, nullptr, 0, 0) == 0 || QuitSet()) break;
        TranslateMessage(&message);
        DispatchMessageA(&message);
        if (message.message == WM_TIMER && message.wParam == kStartupTimerId)
            KillTimer(MainWindow(), kStartupTimerId);
        DrainWindowRequests();
    }
    return message;
}

} // namespace

int CSystem::Run(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    kivo::framework::ApplyWorkingDirectoryRule();
    state.instance = instance;
    RegisterMainClass(instance);
    if (CreateMainWindow(instance, show) == 0) return 0;
    OnInit();
    if (QuitSet()) return 0;
    // In thread mode these return at once; in single-thread mode they dispatch what is
    // pending before Main starts.
    for (int pump = 0; pump < kStartupPumps; ++pump)
        PumpMessages();
    if (QuitSet()) return 0;

    if (m_threadMode.load(std::memory_order_relaxed) != 0) {
        kivo::framework::EndScriptThreadAtExit();
        state.scriptThreadRunning.store(1, std::memory_order_relaxed);
        m_scriptThread = CreateThread(nullptr, 0, ScriptThreadProc, nullptr, 0, nullptr);
        if (m_scriptThread == nullptr) {
            state.scriptThreadRunning.store(0, std::memory_order_relaxed);
            return 0;
        }
        CloseHandle(m_scriptThread);
        SetTimer(MainWindow(), kStartupTimerId, kStartupTimerMs, nullptr);
        const MSG last = RunMessageLoop();
        Sleep(kFinalPauseMs);
        return static_cast<int>(last.wParam);
    }

    DrainWindowRequests();
    CallMainGuarded();
    Sleep(kFinalPauseMs);
    return 0;
}

ATOM CSystem::RegisterMainClass(HINSTANCE instance) {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = kMainClassSize;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWndProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = kMainWindowExtraBytes;
    windowClass.hInstance = instance;
    windowClass.hIcon = GetIcon();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.hbrBackground = CreateSolidBrush(RGB(255, 255, 255));
    windowClass.lpszMenuName = nullptr;
    windowClass.lpszClassName = state.mainClassName;
    windowClass.hIconSm = nullptr;
    return RegisterClassExA(&windowClass);
}

int CSystem::CreateMainWindow(HINSTANCE instance, int show) {
    const kivo::framework::WindowDefaults& defaults = state.defaults;
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    int x = (desktop.right - defaults.width) / 2;
    int y = (desktop.bottom - defaults.height) / 2;
    if (defaults.x >= 0) x = defaults.x;
    if (defaults.y >= 0) y = defaults.y;

    HWND window =
        CreateWindowExA(0, state.mainClassName, state.title, defaults.style, x, y, defaults.width,
                        defaults.height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 0;
    ShowWindow(window, show);
    UpdateWindow(window);
    state.mainWindow.store(window, std::memory_order_relaxed);
    WindowRegistry(window, this);
    return 1;
}

DWORD CSystem::ScriptThreadProc(LPVOID) {
    state.scriptThreadId.store(GetCurrentThreadId(), std::memory_order_relaxed);
    CSystem* application = state.application;
    try {
        while (!QuitSet()) {
            application->CallMain();
            // Main's end is a stop while the thread-mode flag is set.
            if (application->m_threadMode.load(std::memory_order_relaxed) != 0)
                throw kivo::framework::kStopException;
            application->PumpMessages();
        }
    } catch (int) {
        // Once the run is over the window thread no longer answers: closing would only wait.
        if (!kivo::framework::RunOver()) application->Close();
    }
    state.scriptThreadRunning.store(0, std::memory_order_release);
    return 0;
}

void CSystem::Close() {
    if (QuitSet()) return;
    if (SendMessageA(MainWindow(), WM_CLOSE, 0, 0) == 1) Terminate();
}

void CSystem::Terminate() {
    if (m_threadMode.load(std::memory_order_relaxed) != 0)
        m_threadMode.store(0, std::memory_order_relaxed);
}

void CSystem::SetThreadMode(int32_t mode) {
    m_threadMode.store(mode, std::memory_order_relaxed);
}

int CSystem::IsRunning() {
    return QuitSet() ? 0 : 1;
}
