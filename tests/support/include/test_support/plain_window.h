// Windows with nothing drawn by their class: the default procedure and no background brush,
// so only what a test draws is in their client area.
#pragma once

#include "platform/windows.h"

namespace kivo::test {

// The plain class, registered once per process; null when it could not be registered.
inline const char* plain_window_class() {
    static const ATOM atom = [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = "TestPlain";
        return RegisterClassExA(&window_class);
    }();
    return atom ? "TestPlain" : nullptr;
}

// A shown plain window whose outer rectangle is `frame` (screen coordinates), or null.
inline HWND make_plain_window(RECT frame, DWORD style = WS_POPUP) {
    const char* window_class = plain_window_class();
    if (!window_class) return nullptr;
    return CreateWindowExA(0, window_class, "test", style | WS_VISIBLE, frame.left, frame.top,
                           frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

} // namespace kivo::test
