// A plain top-level window on the in-memory desktop for the input tests, and the keys they
// hold down, let go of when the test ends.
#pragma once

#include <initializer_list>
#include <vector>

#include <platform/windows.h>
#include <testing/wm_panel.h>

namespace input_test {

inline void Pump() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&message);
}

// A shown window of the given style, in front, optionally with a menu bar.
inline HWND MakeWindow(DWORD style = WS_OVERLAPPEDWINDOW, bool withMenu = false) {
    static const ATOM registered = [] {
        WNDCLASSEXA windowClass{};
        windowClass.cbSize = 48; // the size the window system takes for this record
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "InputTest";
        return RegisterClassExA(&windowClass);
    }();
    (void)registered;
    HWND window = CreateWindowExA(0, "InputTest", "input", style, 120, 90, 660, 540, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr);
    if (withMenu) {
        HMENU bar = CreateMenu();
        AppendMenuA(bar, MF_STRING, 1, "File");
        SetMenu(window, bar);
    }
    ShowWindow(window, SW_SHOW);
    SetForegroundWindow(window);
    Pump();
    return window;
}

// Keys held down for one case; all let go of at its end.
class HeldKeys {
  public:
    HeldKeys(std::initializer_list<int> keys) : m_keys(keys) {
        for (int key : m_keys)
            kivo::panel::key_down(key);
    }
    HeldKeys(const std::vector<int>& keys) : m_keys(keys) {
        for (int key : m_keys)
            kivo::panel::key_down(key);
    }
    ~HeldKeys() {
        for (int key : m_keys)
            kivo::panel::key_up(key);
    }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

  private:
    std::vector<int> m_keys;
};

} // namespace input_test
