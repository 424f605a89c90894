// Drawing a picture scaled into a larger or equal area of memory by nearest sample, as the
// window surfaces are drawn where the display has no GPU: every output pixel takes the
// image pixel under its top-left corner, so pixels stay sharp. A picture in another format
// than XRGB is converted a row at a time on the way. No SDL calls.
#pragma once

#include <cstdint>

#include "core/backend_calls.h"

namespace kivo::sdl2 {

// 32-bit XRGB memory: `pitch` bytes from row to row.
struct XrgbTarget {
    std::uint8_t* pixels = nullptr;
    int pitch = 0;
    Size size;
};

// The output pixels whose samples fall in `part` of an image of `image` pixels shown at
// `placement` (output pixels).
Rect scaled_part(Size image, Rect part, Rect placement);

// Draws `part` of the image, shown at `placement`, into the target (what lies outside it
// is left alone); returns the output pixels written.
Rect draw_scaled(const PixelView& image, Rect part, Rect placement, const XrgbTarget& target);

} // namespace kivo::sdl2
