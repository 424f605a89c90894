// Writes one raw pixel value into a canvas, pixel by pixel or a span at a time, never
// outside the canvas's clip, and keeps the bounds of what it touched so the context can
// report them. Coordinates are pixels of the canvas (the context's origin already added),
// as 64-bit values so that no logical coordinate overflows on the way.
#pragma once

#include <cstdint>

#include "core/gdi/canvas.h"
#include "core/gdi/span_fill.h"
#include "core/pixels/color.h"

namespace kivo::gdi {

// A COLORREF as a color: plain RGB values, and palette-relative values (0x02RRGGBB) by
// their RGB part; a palette index (0x0100iiii) names an entry of the default palette.
Rgb resolve_color(std::uint32_t colorref);

// The raw value that stands for a color in the canvas's format.
std::uint32_t encode_color(const Canvas& canvas, std::uint32_t colorref);

class Painter {
  public:
    Painter(const Canvas& canvas, std::uint32_t raw)
        : m_canvas(canvas), m_raw(raw), m_fill(canvas.pixels.format.bits_per_pixel, raw) {}

    const Canvas& canvas() const { return m_canvas; }
    const Rect& clip() const { return m_canvas.clip; }

    void plot(std::int64_t x, std::int64_t y);
    // Pixels x0 .. x1 - 1 of row y.
    void span(std::int64_t y, std::int64_t x0, std::int64_t x1);
    void fill(std::int64_t left, std::int64_t top, std::int64_t right, std::int64_t bottom);

    // The touched pixels' bounds; empty when nothing was drawn.
    Rect dirty() const;

  private:
    void touch(int x0, int x1, int y);

    Canvas m_canvas;
    std::uint32_t m_raw;
    SpanFill m_fill;
    int m_left = 0, m_top = 0, m_right = 0, m_bottom = 0;
    bool m_any = false;
};

} // namespace kivo::gdi
