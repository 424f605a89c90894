// Top-level windows for the tests that show pictures in them.
#pragma once

#include "platform/windows.h"

// Registers the window class on the first call only, keeping the result in a static, then makes a
// visible popup at the given screen position. Null comes back if either step fails.
inline HWND make_test_window(int x, int y, int width, int height) {
    static const ATOM registered = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = 48;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "DirectDrawTestWindow";
        return RegisterClassExA(&wc);
    }();
    if (!registered) return nullptr;
    return CreateWindowExA(0, "DirectDrawTestWindow", "", WS_POPUP | WS_VISIBLE, x, y, width, height,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}
