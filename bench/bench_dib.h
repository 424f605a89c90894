// A memory context holding a top-down DIB section, the target (or source) every GDI
// benchmark here draws into.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

namespace kivo::bench {

class DibContext {
  public:
    // `rgb565` asks for 16-bit pixels with the 5-6-5 masks (BI_BITFIELDS); otherwise the
    // pixels are BI_RGB of `bits` per pixel.
    DibContext(int width, int height, int bits, bool rgb565) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bits);
        info.header.biCompression = rgb565 ? BI_BITFIELDS : BI_RGB;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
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

    bool ok() const { return m_dc && m_bitmap; }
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

} // namespace kivo::bench
