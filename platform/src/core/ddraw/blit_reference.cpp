/*
 * Copies, fills and stretches one pixel at a time, with no run descriptions and no special case
 * for overlap. The copies and the stretch first read the whole source rectangle through get, then
 * write through put. No bounds are checked here: source rectangles and written areas must lie
 * inside their views, though a stretch's dest may reach outside if its clip does not.
 */
#include "core/ddraw/blit_reference.h"

#include <cmath>
#include <vector>

#include "core/ddraw/pixel_access.h"

namespace kivo::ddraw::reference {
namespace {

std::uint32_t get(const PixelView& view, int x, int y) {
    int bytes = view.format.bytes_per_pixel();
    return load_pixel(view.row(y) + x * bytes, bytes);
}

void put(const PixelView& view, int x, int y, std::uint32_t value) {
    int bytes = view.format.bytes_per_pixel();
    store_pixel(view.row(y) + x * bytes, bytes, value);
}

// The source rectangle read out first, so that overlapping copies read the old pixels.
std::vector<std::uint32_t> read_rect(const PixelView& src, Rect from) {
    std::vector<std::uint32_t> pixels;
    // Row by row, so the callers find offset (x, y) at y * width + x: (2, 1) of a rectangle 5 wide
    // is entry 7.
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            pixels.push_back(get(src, from.x + x, from.y + y));
    return pixels;
}

} // namespace

void copy_rect(const PixelView& dst, Point to, const PixelView& src, const Rect& from) {
    std::vector<std::uint32_t> pixels = read_rect(src, from);
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x)
            put(dst, to.x + x, to.y + y, pixels[static_cast<std::size_t>(y * from.width + x)]);
}

void copy_rect_keyed(const PixelView& dst, Point to, const PixelView& src, const Rect& from,
                     const SourceKey& key) {
    std::vector<std::uint32_t> pixels = read_rect(src, from);
    for (int y = 0; y < from.height; ++y)
        for (int x = 0; x < from.width; ++x) {
            std::uint32_t p = pixels[static_cast<std::size_t>(y * from.width + x)];
            // A pixel left out keeps what the destination held.
            if (!key.leaves_out(p)) put(dst, to.x + x, to.y + y, p);
        }
}

void fill_rect(const PixelView& dst, Rect area, std::uint32_t value) {
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            put(dst, x, y, value);
}

void stretch_rect(const PixelView& dst, const PixelView& src, const Stretch& s) {
    std::vector<std::uint32_t> pixels = read_rect(src, s.source);
    Rect area = s.clip.intersected(s.dest);
    for (int y = area.y; y < area.bottom(); ++y) {
        // Counted from dest's edge, not the clip's, so clipping never shifts which source pixel is
        // sampled.
        int oy = y - s.dest.y;
        if (s.mirror_y) oy = s.dest.height - 1 - oy;
        // The 0.5 samples at the pixel's centre and keeps the division in floating point. Drawing
        // 3 rows onto 2 takes row 0 (0.75) and row 2 (2.25).
        int sy = static_cast<int>(std::floor((oy + 0.5) * s.source.height / s.dest.height));
        for (int x = area.x; x < area.right(); ++x) {
            int ox = x - s.dest.x;
            if (s.mirror_x) ox = s.dest.width - 1 - ox;
            int sx = static_cast<int>(std::floor((ox + 0.5) * s.source.width / s.dest.width));
            std::uint32_t p = pixels[static_cast<std::size_t>(sy * s.source.width + sx)];
            if (!s.key || !s.key->leaves_out(p)) put(dst, x, y, p);
        }
    }
}

} // namespace kivo::ddraw::reference
