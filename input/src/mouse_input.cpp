// The mouse position in client coordinates and its two buttons.
#include <input/input.h>

#include "input_state.h"

void CMouseInput::GetMouse(int32_t& x, int32_t& y, int32_t& left, int32_t& right) const {
    POINT cursor{};
    GetCursorPos(&cursor);

    if (m_hwnd != nullptr) {
        RECT frame{};
        GetWindowRect(m_hwnd, &frame);
        // The client area starts inside the frame, below the caption and the menu bar.
        x = cursor.x - frame.left - GetSystemMetrics(SM_CXBORDER) - GetSystemMetrics(SM_CXFRAME);
        y = cursor.y - frame.top - GetSystemMetrics(SM_CYBORDER) - GetSystemMetrics(SM_CYFRAME);
        const auto style = static_cast<DWORD>(GetWindowLongA(m_hwnd, GWL_STYLE));
        if ((style & WS_BORDER) != 0) y -= GetSystemMetrics(SM_CYCAPTION);
        if (GetMenu(m_hwnd) != nullptr) y -= GetSystemMetrics(SM_CYMENU);
    } else {
        x = cursor.x;
        y = cursor.y - GetSystemMetrics(SM_CYCAPTION);
    }

    // A click only counts inside the window in front, not on its frame left of or above
    // the client area.
    if (GetForegroundWindow() != m_hwnd || x < 0 || y < 0) {
        left = 0;
        right = 0;
    } else {
        left = kivo::input::DownBit(VK_LBUTTON);
        right = kivo::input::DownBit(VK_RBUTTON);
    }
}
