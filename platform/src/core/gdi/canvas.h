// What a drawing call draws on: the pixels of a context's bitmap or target, where the
// context's logical (0, 0) lies in them, and the part it may touch.
#pragma once

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"

namespace kivo::gdi {

struct Canvas {
    PixelView pixels;
    Point origin;            // logical (0, 0), in pixels
    Rect clip;               // in pixels, inside the view; empty when nothing may be drawn
    bool monochrome = false; // a 1-bit device bitmap: blits map colors by the background color

    bool is_empty() const { return clip.is_empty() || !pixels.bits; }
    Point to_pixels(Point logical) const { return {logical.x + origin.x, logical.y + origin.y}; }
    Rect to_pixels(Rect logical) const { return logical.translated(origin.x, origin.y); }
    Rect bounds() const { return {0, 0, pixels.width, pixels.height}; }
};

} // namespace kivo::gdi
