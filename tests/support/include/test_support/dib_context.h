// A memory context holding a DIB section, for the tests and benchmarks that draw into (or
// copy out of) memory of a known layout.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gdi.h"

namespace kivo::test {

struct DibLayout {
    bool bottom_up = false; // rows bottom-up, as a positive biHeight asks
    bool rgb565 = false;    // 16 bits with the 5-6-5 masks (BI_BITFIELDS) instead of BI_RGB
};

// `bits` per pixel, BI_RGB unless the layout asks for 5-6-5; 8 bits gets a gray ramp
// palette. The bitmap is deselected and deleted with the context.
class DibContext {
  public:
    DibContext(int width, int height, int bits, DibLayout layout = {}) {
        struct {
            BITMAPINFOHEADER header;
            RGBQUAD colors[256];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = layout.bottom_up ? height : -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bits);
        info.header.biCompression = layout.rgb565 ? BI_BITFIELDS : BI_RGB;
        if (layout.rgb565) {
            const DWORD masks[3] = {0xF800, 0x07E0, 0x001F};
            static_assert(sizeof masks <= sizeof info.colors);
            std::memcpy(info.colors, masks, sizeof masks);
        } else {
            for (int i = 0; i < 256; ++i) {
                const auto level = static_cast<BYTE>(i);
                info.colors[i] = {level, level, level, 0};
            }
        }
        m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info),
                                    DIB_RGB_COLORS, &m_bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        BITMAP bm{};
        GetObjectA(m_bitmap, sizeof bm, &bm);
        m_pitch = bm.bmWidthBytes;
    }
    ~DibContext() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    DibContext(const DibContext&) = delete;
    DibContext& operator=(const DibContext&) = delete;

    bool ok() const { return m_bitmap && m_dc && m_previous; }
    HDC dc() const { return m_dc; }
    std::uint8_t* bits() const { return static_cast<std::uint8_t*>(m_bits); }
    int pitch() const { return m_pitch; }

  private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
    void* m_bits = nullptr;
    int m_pitch = 0;
};

} // namespace kivo::test
