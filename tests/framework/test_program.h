// Helpers for tests that run a program derived from CSystem on the in-memory desktop: the
// run itself, and a log of what the program's slots saw, safe to fill from any thread.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <framework/system.h>

namespace fwtest {

// The whole run, entered as a program's entry point enters it.
inline int RunProgram() {
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}

// printf-style formatting into a std::string.
template <typename... Args> std::string Format(const char* format, Args... args) {
    char text[256];
    std::snprintf(text, sizeof text, format, args...);
    return text;
}

class EventLog {
  public:
    void Add(std::string event) {
        std::lock_guard lock(mutex_);
        events_.push_back(std::move(event));
    }
    std::vector<std::string> Events() const {
        std::lock_guard lock(mutex_);
        return events_;
    }
    int CountOf(const std::string& event) const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(std::count(events_.begin(), events_.end(), event));
    }
    bool Has(const std::string& event) const { return CountOf(event) > 0; }
    // Waits (real time, bounded) until the event has been logged.
    bool WaitFor(const std::string& event,
                 std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!Has(event)) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> events_;
};

// The window thread is the thread that runs the program: the test's own.
inline const char* ThreadName(DWORD windowThread) {
    return GetCurrentThreadId() == windowThread ? "window" : "other";
}

inline std::string WindowText(HWND window) {
    char text[512] = {};
    GetWindowTextA(window, text, sizeof text);
    return text;
}

inline RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

inline RECT ClientRect(HWND window) {
    RECT rect{};
    GetClientRect(window, &rect);
    return rect;
}

inline RECT DesktopRect() {
    return WindowRect(GetDesktopWindow());
}

// A program whose OnInit and Main are given by the test; its flags are open to the test.
class ScriptedApp : public CSystem {
  public:
    std::function<void(ScriptedApp&)> init;
    std::function<void(ScriptedApp&)> main;
    const DWORD windowThread = GetCurrentThreadId();

    void OnInit() override {
        if (init) init(*this);
    }
    void Main() override {
        if (main) main(*this);
    }

    using CSystem::m_captionDrag;
    using CSystem::m_fixedSize;
    using CSystem::m_menu;
    using CSystem::m_noWait;
    using CSystem::m_recenter;
    using CSystem::m_threadMode;
};

} // namespace fwtest
