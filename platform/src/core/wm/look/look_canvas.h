// What the window system's painters draw with: filled rectangles, the 3-D edges of
// the classic look and lines of text, over pixels of any format, never outside a clip.
// Rectangles use the pixels' own coordinates; fills go through GDI's pixel
// writer and texts through the platform's text renderer, so a drawn window looks exactly
// as the same parts drawn by a program would.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/base/geometry.h"
#include "core/gdi/canvas.h"
#include "core/pixels/pixel_format.h"
#include "core/text/font.h"
#include "core/wm/look/label.h"

namespace kivo::wm::look {

enum class Edge {
    raised,      // two pixels: light and highlight over shadow and dark shadow (windows, buttons)
    sunken,      // two pixels: the reverse (a pressed button)
    raised_thin, // one pixel: highlight over shadow (an item under the cursor)
    sunken_thin, // one pixel: shadow over highlight (an open menu-bar item)
};

class LookCanvas {
  public:
    LookCanvas(const PixelView& pixels, Rect clip);

    void fill(Rect rect, std::uint32_t color);
    void outline(Rect rect, std::uint32_t color);
    void edge(Rect rect, Edge kind);

    // Draws `cp932` with the top-left of its cell at `at`, with no background.
    void text(const text::Font* font, std::string_view bytes, Point at, std::uint32_t color);
    // A label with its mnemonic underlined.
    void label(const text::Font* font, const Label& label, Point at, std::uint32_t color);
    // A label as a disabled item: embossed, in highlight one pixel down and right, then grey.
    void disabled_label(const text::Font* font, const Label& label, Point at);

    // Everything drawn so far, in pixel coordinates; empty when nothing was.
    Rect dirty() const { return m_dirty; }
    // Adds what another canvas over the same pixels drew.
    void include(Rect dirty) { touched(dirty); }
    const PixelView& pixels() const { return m_canvas.pixels; }

  private:
    void touched(Rect rect);

    gdi::Canvas m_canvas;
    Rect m_dirty;
};

} // namespace kivo::wm::look
