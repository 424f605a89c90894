// The framework's process-wide state: one set per process, beside the application object.
//
// Every value here is constant-initialised and trivially destructible, so it is ready
// before any static object's constructor runs and is never destroyed: a script thread that
// is still running while the process exits never sees it torn down.
#pragma once

#include <atomic>
#include <cstdint>
#include <type_traits>

#include <framework/run_state.h>
#include <framework/system.h>

namespace kivo::framework {

inline constexpr int kTitleSize = 100;
inline constexpr int kClassNameSize = 100;

struct WindowDefaults {
    int32_t x;
    int32_t y;
    int32_t width;
    int32_t height;
    DWORD style;
};

struct MouseState {
    int32_t x;
    int32_t y;
    int32_t leftDown;
    int32_t rightDown;
};

struct ProcessState {
    CSystem* application = nullptr;
    int32_t instanceCount = 0;
    HINSTANCE instance = nullptr;
    std::atomic<HWND> mainWindow{nullptr};
    std::atomic<int32_t> quit{0};
    char title[kTitleSize] = "Sample";
    char mainClassName[kClassNameSize] = "KivoSystem";
    WindowDefaults defaults{-1, -1, 640, 480, WS_OVERLAPPEDWINDOW};
    MouseState mouse{};

    // The end of the run: set when WinMain is done (or the process exits); a script thread
    // still running stops at its next pump, frame wait or default-Main pass.
    std::atomic<int32_t> runOver{0};
    std::atomic<int32_t> scriptThreadRunning{0};
    std::atomic<DWORD> scriptThreadId{0};
};

static_assert(std::is_trivially_destructible_v<ProcessState>);

extern constinit ProcessState state;

inline HWND MainWindow() {
    return state.mainWindow.load(std::memory_order_relaxed);
}
inline bool QuitSet() {
    return state.quit.load(std::memory_order_relaxed) != 0;
}
inline void SetQuit() {
    state.quit.store(1, std::memory_order_relaxed);
}

// The outer size the fixed tracking size pins: the frame SetClientSize gives the remembered
// client size, or the default outer size while no client size has been set.
SIZE PinnedTrackSize(bool menu);

// Carries out every queued window request, newest first; the window thread calls it after
// each message it dispatches.
void DrainWindowRequests();

// Throws the stop exception on the script thread once the run is over, so that a Main that
// keeps pumping or waiting returns to the script thread's loop and ends there.
void StopScriptThreadIfRunOver();

// Marks the run over and waits (briefly) for a running script thread to end. Called by
// WinMain after Run and at process exit; does nothing on the script thread itself.
void EndScriptThread();

// Makes the process's exit end the script thread first (before any static object is
// destroyed), whichever thread ends the process. Called by Run before it starts the thread.
void EndScriptThreadAtExit();

} // namespace kivo::framework
