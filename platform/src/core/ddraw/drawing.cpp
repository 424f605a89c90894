/*
 * Carries out one described blit on a pixel target, choosing the routine that fits: a fill, a
 * straight or keyed copy when the sizes agree and nothing is mirrored, a stretch otherwise. The
 * destination is cut to the clip first and then moved into the target's own coordinates. An
 * unkeyed source in another format is converted into a scratch image and sent through the same
 * choice again.
 */
#include "core/ddraw/drawing.h"

#include "core/ddraw/blit.h"
#include "core/ddraw/surface_pixels.h"
#include "core/pixels/row_convert.h"

namespace kivo::ddraw {
namespace {

// A source in another format than the target's, converted first (windows whose image
// kept the desktop's former format).
void apply_converted(const PixelView& target, Point origin, const Drawing& drawing, Rect clip) {
    std::optional<SurfacePixels> scratch = SurfacePixels::allocate(
        {drawing.source_rect.width, drawing.source_rect.height}, target.format);
    if (!scratch) return;
    convert_pixels(drawing.source, {drawing.source_rect.x, drawing.source_rect.y}, scratch->view(),
                   {0, 0, drawing.source_rect.width, drawing.source_rect.height});
    // The whole source rectangle is converted, not only the clipped part, so dest and source_rect
    // keep their scale and offsets; with the formats now equal, the second apply_drawing cannot
    // come back here.
    Drawing converted = drawing;
    converted.source = scratch->view();
    converted.source_rect = {0, 0, drawing.source_rect.width, drawing.source_rect.height};
    apply_drawing(target, origin, converted, clip);
}

} // namespace

void apply_drawing(const PixelView& target, Point origin, const Drawing& d, Rect clip) {
    const Rect area = d.dest.intersected(clip);
    if (area.is_empty()) return;
    const Rect at = area.translated(-origin.x, -origin.y);
    if (d.fill) {
        fill_rect(target, at, d.fill_value);
        return;
    }
    if (!(d.source.format == target.format)) {
        if (!d.key) apply_converted(target, origin, d, clip);
        return;
    }
    const bool same_size =
        d.dest.width == d.source_rect.width && d.dest.height == d.source_rect.height;
    if (same_size && !d.mirror_x && !d.mirror_y) {
        // What the clip cut from dest's left and top is skipped in the source too: dest.x 100,
        // area.x 120 and source_rect.x 10 give from.x 30.
        Rect from{d.source_rect.x + (area.x - d.dest.x), d.source_rect.y + (area.y - d.dest.y),
                  area.width, area.height};
        if (d.key)
            copy_rect_keyed(target, {at.x, at.y}, d.source, from, *d.key, d.runs, d.sprite_runs);
        else
            copy_rect(target, {at.x, at.y}, d.source, from);
        return;
    }
    stretch_rect(target, d.source,
                 {d.dest.translated(-origin.x, -origin.y), d.source_rect, at, d.mirror_x,
                  d.mirror_y, d.key});
}

} // namespace kivo::ddraw
