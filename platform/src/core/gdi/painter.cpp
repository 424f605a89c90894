/*
 * Turns COLORREFs into raw pixel values and stores one such value in a canvas. The drawing methods
 * cut their shape to the clip, write the pixels and then report them to touch, which grows a
 * single bounding box that dirty hands out.
 */
#include "core/gdi/painter.h"

#include <algorithm>
#include <cstring>

#include "core/gdi/bitmap.h"
#include "core/pixels/pixel_codec.h"

namespace kivo::gdi {

Rgb resolve_color(std::uint32_t colorref) {
    // A top byte of 1 means the low 16 bits are a palette index: 0x01000005 is entry 5. Otherwise
    // the top byte is dropped, so 0x02FF0000 resolves like 0x00FF0000.
    if ((colorref >> 24) == 0x01) {
        static const std::vector<PaletteEntry> palette = default_palette();
        std::uint32_t index = colorref & 0xFFFF;
        // An index past the end gives a default Rgb instead of reading outside the palette.
        if (index >= palette.size()) return {};
        return {palette[index].red, palette[index].green, palette[index].blue};
    }
    return rgb_from_colorref(colorref & 0x00FFFFFF);
}

std::uint32_t encode_color(const Canvas& canvas, std::uint32_t colorref) {
    return PixelCodec(canvas.pixels).encode(resolve_color(colorref));
}

void Painter::touch(int x0, int x1, int y) {
    // The first box is taken as it is; merging it with the initial zeros would stretch the bounds
    // to the origin.
    if (!m_any) {
        m_left = x0;
        m_right = x1;
        m_top = y;
        m_bottom = y + 1;
        m_any = true;
        return;
    }
    m_left = std::min(m_left, x0);
    m_right = std::max(m_right, x1);
    m_top = std::min(m_top, y);
    m_bottom = std::max(m_bottom, y + 1);
}

void Painter::plot(std::int64_t x, std::int64_t y) {
    const Rect& c = m_canvas.clip;
    if (x < c.left() || x >= c.right() || y < c.top() || y >= c.bottom()) return;
    int px = static_cast<int>(x), py = static_cast<int>(y);
    store_pixel(m_canvas.pixels.row(py), px, m_canvas.pixels.format.bits_per_pixel, m_raw);
    touch(px, px + 1, py);
}

void Painter::span(std::int64_t y, std::int64_t x0, std::int64_t x1) {
    const Rect& c = m_canvas.clip;
    if (y < c.top() || y >= c.bottom()) return;
    int l = static_cast<int>(std::max<std::int64_t>(x0, c.left()));
    int r = static_cast<int>(std::min<std::int64_t>(x1, c.right()));
    if (l >= r) return;
    int py = static_cast<int>(y);
    const int bpp = m_canvas.pixels.format.bits_per_pixel;
    std::uint8_t* row = m_canvas.pixels.row(py);
    // From 8 bits up a pixel starts on a byte of its own and the run can be filled by address.
    // Smaller pixels share bytes, so each goes through store_pixel.
    if (bpp >= 8)
        m_fill(row + static_cast<std::ptrdiff_t>(l) * (bpp / 8), r - l);
    else
        for (int x = l; x < r; ++x)
            store_pixel(row, x, bpp, m_raw);
    touch(l, r, py);
}

void Painter::fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom) {
    const Rect& c = m_canvas.clip;
    const std::int64_t t = std::max<std::int64_t>(top, c.top()),
                       b = std::min<std::int64_t>(bottom, c.bottom());
    const std::int64_t l = std::max<std::int64_t>(left, c.left()),
                       r = std::min<std::int64_t>(right, c.right());
    const int bpp = m_canvas.pixels.format.bits_per_pixel;
    if (t >= b || l >= r || bpp < 8) {
        for (std::int64_t y = t; y < b; ++y)
            span(y, left, right);
        return;
    }
    // The clipped box row by row, its bounds noted once.
    const int x0 = static_cast<int>(l), x1 = static_cast<int>(r);
    const int y0 = static_cast<int>(t), y1 = static_cast<int>(b);
    const std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(x0) * (bpp / 8);
    for (int y = y0; y < y1; ++y)
        m_fill(m_canvas.pixels.row(y) + offset, x1 - x0);
    // The first and last rows are enough to bound the whole box.
    touch(x0, x1, y0);
    touch(x0, x1, y1 - 1);
}

Rect Painter::dirty() const {
    return m_any ? Rect::from_edges(m_left, m_top, m_right, m_bottom) : Rect{};
}

} // namespace kivo::gdi
