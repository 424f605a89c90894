// Placement and pointer arithmetic; no SDL calls. A fractional desktop scale leaves part of
// a window black (see presentation.h).
#include "backends/sdl2/presentation.h"

#include <algorithm>
#include <cstdint>

namespace kivo::sdl2 {
namespace {

// Floor division that rounds towards minus infinity, so that the pixel left of the
// placement is -1 and not 0.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

} // namespace

int whole_number_scale(Size image, Size output) {
    if (image.width <= 0 || image.height <= 0) return 1;
    return std::max(1, std::min(output.width / image.width, output.height / image.height));
}

Rect window_placement(Size image, Size output) {
    const int scale = whole_number_scale(image, output);
    return {0, 0, image.width * scale, image.height * scale};
}

Rect letterbox(Size frame, Size output) {
    if (frame.width <= 0 || frame.height <= 0 || output.width <= 0 || output.height <= 0)
        return {0, 0, 0, 0};
    // Compare the aspects in integers: output.w / output.h against frame.w / frame.h.
    const std::int64_t wide = std::int64_t{output.width} * frame.height;
    const std::int64_t tall = std::int64_t{frame.width} * output.height;
    int width = output.width;
    int height = output.height;
    if (wide > tall)
        width = static_cast<int>(std::int64_t{output.height} * frame.width / frame.height);
    else if (wide < tall)
        height = static_cast<int>(std::int64_t{output.width} * frame.height / frame.width);
    return {(output.width - width) / 2, (output.height - height) / 2, width, height};
}

Point image_point(Point point, Size window_size, Size output, Rect placement, Size image) {
    if (window_size.width <= 0 || window_size.height <= 0 || placement.is_empty()) return point;
    // Window units to output pixels, then output pixels to image pixels; one rounding
    // (down) at the end, in 64-bit so large displays cannot overflow.
    const std::int64_t x = floor_div(
        (std::int64_t{point.x} * output.width - std::int64_t{placement.x} * window_size.width) *
            image.width,
        std::int64_t{window_size.width} * placement.width);
    const std::int64_t y = floor_div(
        (std::int64_t{point.y} * output.height - std::int64_t{placement.y} * window_size.height) *
            image.height,
        std::int64_t{window_size.height} * placement.height);
    return {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
}

} // namespace kivo::sdl2
