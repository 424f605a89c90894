#include "gdi_view_copy.h"

#include "core/pixels/pixel_codec.h"

namespace kivo::panel {

void copy_view(const PixelView& view, Rect part, RgbaImage& into, Point at) {
    if (!view.bits) return;
    // Cut the part to the view, then to where it lands in `into`, keeping both aligned.
    Rect source = part.intersected({0, 0, view.width, view.height});
    const int dx = at.x - part.x, dy = at.y - part.y;
    const Rect landing = source.translated(dx, dy).intersected({0, 0, into.width, into.height});
    if (landing.is_empty()) return;
    source = landing.translated(-dx, -dy);
    const PixelCodec codec(view);
    for (int y = 0; y < source.height; ++y) {
        const std::uint8_t* row = view.row(source.y + y);
        for (int x = 0; x < source.width; ++x) {
            const Rgb c = codec.decode(load_pixel(row, source.x + x, view.format.bits_per_pixel));
            into.at(landing.x + x, landing.y + y) = {c.r, c.g, c.b, 255};
        }
    }
}

RgbaImage read_view(const PixelView& view, Rect part) {
    part = part.intersected({0, 0, view.width, view.height});
    RgbaImage out = RgbaImage::filled(part.width, part.height, {});
    copy_view(view, part, out, {0, 0});
    return out;
}

} // namespace kivo::panel
