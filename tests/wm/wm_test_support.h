// A window class whose procedure records every message it gets, for the window system's
// tests, and small helpers around it.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "platform/windows.h"

namespace wm_test {

struct Received {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// Every message the recording procedure got, in order, from any thread.
class Journal {
  public:
    static Journal& instance() {
        static Journal journal;
        return journal;
    }
    void add(const Received& r) {
        std::lock_guard lock(m_mutex);
        m_entries.push_back(r);
    }
    std::vector<Received> entries() {
        std::lock_guard lock(m_mutex);
        return m_entries;
    }
    void clear() {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }
    // The messages of `window`, restricted to those in `wanted` when it is not empty.
    std::vector<UINT> messages(HWND window, const std::vector<UINT>& wanted = {}) {
        std::vector<UINT> out;
        for (const Received& r : entries()) {
            if (r.window != window) continue;
            if (!wanted.empty() &&
                std::find(wanted.begin(), wanted.end(), r.message) == wanted.end())
                continue;
            out.push_back(r.message);
        }
        return out;
    }

  private:
    std::mutex m_mutex;
    std::vector<Received> m_entries;
};

inline LRESULT CALLBACK recording_procedure(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
    Journal::instance().add({window, message, wparam, lparam});
    return DefWindowProcA(window, message, wparam, lparam);
}

inline ATOM register_class(const char* name, WNDPROC procedure = recording_procedure) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = 48;
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = procedure;
    window_class.cbWndExtra = 32;
    window_class.hInstance = GetModuleHandleA(nullptr);
    window_class.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    window_class.lpszClassName = name;
    return RegisterClassExA(&window_class);
}

inline HWND make_window(const char* class_name, DWORD style = WS_OVERLAPPEDWINDOW,
                        RECT frame = {100, 100, 740, 580}, HWND owner = nullptr) {
    return CreateWindowExA(0, class_name, "test", style, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

// Dispatches every message waiting for the calling thread.
inline void pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace wm_test
