// Windows with nothing drawn by their class (no background brush, so only what a test
// draws is in their client area), and memory contexts holding a DIB section.
#pragma once

#include <gtest/gtest.h>

#include "platform/windows.h"

namespace gdipanel_test {

inline const char* plain_class() {
    static const ATOM atom = [] {
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hInstance = GetModuleHandleA(nullptr);
        window_class.lpszClassName = "PanelPlain";
        return RegisterClassExA(&window_class);
    }();
    EXPECT_NE(atom, 0);
    return "PanelPlain";
}

// A shown window whose outer rectangle is `frame` (screen coordinates).
inline HWND shown_window(RECT frame, DWORD style = WS_POPUP) {
    HWND window = CreateWindowExA(0, plain_class(), "panel", style | WS_VISIBLE, frame.left, frame.top,
                                  frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                                  GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    return window;
}

// Fills `area` (client coordinates) through the window's client-area context.
inline void fill_client(HWND window, RECT area, COLORREF color) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

// A memory context holding a DIB section of `bits` per pixel (BI_RGB; 8 bits gets a gray
// ramp palette), top-down unless `bottom_up`.
class DibContext {
  public:
    DibContext(int width, int height, int bits, bool bottom_up = false) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = bottom_up ? height : -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bits);
        info.header.biCompression = BI_RGB;
        for (int i = 0; i < 256; ++i) {
            const auto level = static_cast<BYTE>(i);
            info.colors[i] = {level, level, level, 0};
        }
        void* memory = nullptr;
        m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &memory, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
    }
    ~DibContext() {
        SelectObject(m_dc, m_old);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    DibContext(const DibContext&) = delete;
    DibContext& operator=(const DibContext&) = delete;

    bool ok() const { return m_bitmap && m_dc && m_old; }
    HDC dc() const { return m_dc; }

  private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
};

} // namespace gdipanel_test
