// Helpers for the test panel's reading tests, over the plain windows and DIB contexts of
// the shared test support.
#pragma once

#include <gtest/gtest.h>

#include "platform/windows.h"
#include "test_support/dib_context.h"
#include "test_support/plain_window.h"

namespace gdipanel_test {

// Fills `area` (client coordinates) through the window's client-area context.
inline void fill_client(HWND window, RECT area, COLORREF color) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &area, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

} // namespace gdipanel_test
