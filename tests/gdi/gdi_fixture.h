// Small helpers for the GDI tests: DIB sections of any layout, selected into memory
// contexts that clean up after themselves.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi.h"

namespace kivo::test {

// A BITMAPINFO with room for masks or a full 256-entry color table.
struct DibInfo {
    BITMAPINFOHEADER header{};
    DWORD colors[256]{};

    const BITMAPINFO* get() const { return reinterpret_cast<const BITMAPINFO*>(this); }
};

inline DibInfo dib_info(int width, int height, int bits, DWORD compression = BI_RGB) {
    DibInfo info;
    info.header.biSize = sizeof(BITMAPINFOHEADER);
    info.header.biWidth = width;
    info.header.biHeight = height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bits);
    info.header.biCompression = compression;
    return info;
}

struct Layout {
    const char* name;
    int bits;
    DWORD red, green, blue; // 0: BI_RGB
};

// The layouts the tests convert between.
inline const std::vector<Layout>& direct_layouts() {
    static const std::vector<Layout> layouts = {
        {"rgb555", 16, 0, 0, 0},
        {"rgb565", 16, 0xF800, 0x07E0, 0x001F},
        {"bgr24", 24, 0, 0, 0},
        {"xrgb8888", 32, 0, 0, 0},
        {"bgr_fields32", 32, 0x0000FF, 0x00FF00, 0xFF0000},
    };
    return layouts;
}

// A memory context holding a DIB section; the bitmap is deselected and deleted at the end.
class DibDc {
  public:
    DibDc(int width, int height, const Layout& layout, bool top_down = true) {
        DibInfo info = dib_info(width, top_down ? -height : height, layout.bits,
                                layout.red ? BI_BITFIELDS : BI_RGB);
        if (layout.red) {
            info.colors[0] = layout.red;
            info.colors[1] = layout.green;
            info.colors[2] = layout.blue;
        }
        init(info, DIB_RGB_COLORS);
    }
    DibDc(const DibInfo& info, UINT usage = DIB_RGB_COLORS) { init(info, usage); }
    ~DibDc() {
        if (m_dc) {
            SelectObject(m_dc, m_old);
            DeleteDC(m_dc);
        }
        if (m_bitmap) DeleteObject(m_bitmap);
    }
    DibDc(const DibDc&) = delete;
    DibDc& operator=(const DibDc&) = delete;

    HDC dc() const { return m_dc; }
    HBITMAP bitmap() const { return m_bitmap; }
    std::uint8_t* bits() const { return static_cast<std::uint8_t*>(m_bits); }

    // Sets every pixel to the same color and fills a few by hand.
    void fill(COLORREF color) {
        BITMAP bm{};
        GetObjectA(m_bitmap, sizeof bm, &bm);
        RECT all{0, 0, bm.bmWidth, bm.bmHeight};
        HBRUSH brush = CreateSolidBrush(color);
        FillRect(m_dc, &all, brush);
        DeleteObject(brush);
    }

  private:
    void init(const DibInfo& info, UINT usage) {
        m_bitmap = CreateDIBSection(nullptr, info.get(), usage, &m_bits, nullptr, 0);
        ASSERT_NE(m_bitmap, nullptr);
        m_dc = CreateCompatibleDC(nullptr);
        ASSERT_NE(m_dc, nullptr);
        m_old = SelectObject(m_dc, m_bitmap);
        ASSERT_NE(m_old, nullptr);
    }

    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_old = nullptr;
    void* m_bits = nullptr;
};

// The pixels of a context that have the color, as (x, y) pairs in row order.
inline std::vector<std::pair<int, int>> pixels_of(HDC dc, int width, int height, COLORREF color) {
    std::vector<std::pair<int, int>> found;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (GetPixel(dc, x, y) == color) found.emplace_back(x, y);
    return found;
}

} // namespace kivo::test
