#include "testing/gdi_image.h"

#include "core/base/geometry.h"

namespace kivo::panel {

RgbaImage RgbaImage::filled(int width, int height, Rgba fill) {
    RgbaImage image;
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    image.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
    return image;
}

RgbaImage RgbaImage::cropped(const RECT& area) const {
    const Rect part = to_rect(area).intersected({0, 0, width, height});
    RgbaImage out;
    if (part.is_empty()) return out;
    out.width = part.width;
    out.height = part.height;
    out.pixels.reserve(static_cast<std::size_t>(part.width) *
                       static_cast<std::size_t>(part.height));
    for (int y = part.top(); y < part.bottom(); ++y)
        for (int x = part.left(); x < part.right(); ++x)
            out.pixels.push_back(at(x, y));
    return out;
}

} // namespace kivo::panel
