// Drawing a picture scaled into a larger or equal area of memory by nearest sample, as the
// window surfaces are drawn where the display has no GPU: every output pixel takes the
// image pixel under its top-left corner, so pixels stay sharp. A picture in another format
// than XRGB is converted a row at a time on the way. No SDL calls.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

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

// The columns [left, right) in which a row of an image changed; left ≥ right: none.
struct RowSpan {
    int left = 0;
    int right = 0;
};

// Draws `part` of the image, shown at `placement`, into the target (what lies outside it
// is left alone); returns the output pixels the part covers. Where `changed_rows` holds
// the same number of spans for every image row (row y's from y × that number on), each
// row is drawn only in its spans within the part, and a row that changed nowhere not at
// all: a frame whose changes are spread over it (stars across the screen) costs its
// changed spans, not its bounding rectangle.
Rect draw_scaled(const PixelView& image, Rect part, Rect placement, const XrgbTarget& target,
                 std::span<const RowSpan> changed_rows = {});

// The output rectangles that hold the changed spans within `part` (as draw_scaled takes
// them) of an image shown at `placement`: for each span of a row, the runs of rows in which
// it changed, as one rectangle each. What is sent to the display is then what changed,
// not the bounding rectangle of changes spread over the frame. None when `changed_rows`
// holds no spans by rows, when there would be more than `most`, or when they would fill
// more than half of their bounds (one request for the bounds then costs the display less).
std::vector<Rect> changed_rects(Size image, Rect part, Rect placement,
                                std::span<const RowSpan> changed_rows, std::size_t most);

} // namespace kivo::sdl2
