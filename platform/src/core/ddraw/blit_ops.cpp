#include "core/ddraw/blit_ops.h"

#include "core/base/display_pace.h"
#include "core/ddraw/blit.h"
#include "core/ddraw/desktop_blit.h"
#include "core/ddraw/faults.h"

namespace kivo::ddraw {
namespace {

inline bool inside(const Rect& r, const Rect& bounds) {
    return r.width > 0 && r.height > 0 && r.x >= bounds.x && r.y >= bounds.y &&
           r.right() <= bounds.right() && r.bottom() <= bounds.bottom();
}

bool is_primary(const Surface& s) {
    return s.role() == SurfaceRole::desktop_primary || s.role() == SurfaceRole::screen_primary;
}

inline Result check_surfaces(const Surface& dest, const Surface* source) {
    if (dest.is_lost() || (source && source->is_lost())) return Result::surface_lost;
    if (dest.is_busy() || (source && source->is_busy())) return Result::surface_busy;
    if (source && !source->has_pixels()) return Result::unsupported;
    if (source && dest.has_pixels() && !(source->format() == dest.format()))
        return Result::invalid_pixel_format;
    return Result::ok;
}

// The key a keyed blit leaves out, and the source's run description when it applies.
void choose_key(Surface& source, bool keyed, const std::optional<SourceKey>& key_override,
                Drawing& drawing) {
    if (key_override) {
        drawing.key = key_override;
    } else if (keyed && source.source_key()) {
        drawing.key = source.source_key();
        drawing.runs = source.key_runs_for_keyed_blit();
    }
}

Result draw(Surface& dest, const Drawing& drawing) {
    const Rect clip = drawing.dest.intersected(dest.bounds());
    if (dest.role() == SurfaceRole::desktop_primary) {
        std::uintptr_t window = dest.clipper() ? dest.clipper()->window() : 0;
        return draw_on_desktop(drawing, clip, window);
    }
    apply_drawing(dest.pixels(), {0, 0}, drawing, clip);
    dest.note_written();
    return Result::ok;
}

// A drawing onto a primary surface hands the display a frame, at the display's pace.
template <typename Drawer> Result show(bool wait, const Drawer& drawer) {
    if (take_still_drawing_answer()) return Result::still_drawing;
    DisplayPace& pace = DisplayPace::instance();
    if (!pace.before_show(wait)) return Result::still_drawing;
    const Result drawn = drawer();
    pace.after_show();
    return drawn;
}

} // namespace

Result blit(Surface& dest, const BlitRequest& request) {
    if (!request.color_fill && !request.source) return Result::invalid_params;
    Surface* source = request.color_fill ? nullptr : request.source;
    if (Result r = check_surfaces(dest, source); r != Result::ok) return r;

    Drawing drawing;
    drawing.dest = request.dest.value_or(dest.bounds());
    if (drawing.dest.is_empty()) return Result::invalid_rect;
    if (!dest.clipper() && !inside(drawing.dest, dest.bounds())) return Result::invalid_rect;
    if (request.color_fill) {
        drawing.fill = true;
        drawing.fill_value = request.fill_value & pixel_value_mask(dest.format());
    } else {
        drawing.source_rect = request.source_rect.value_or(source->bounds());
        if (!inside(drawing.source_rect, source->bounds())) return Result::invalid_rect;
        drawing.source = source->pixels();
        drawing.mirror_x = request.mirror_x;
        drawing.mirror_y = request.mirror_y;
        choose_key(*source, request.keyed, request.key_override, drawing);
        const bool same_size = drawing.dest.width == drawing.source_rect.width &&
                               drawing.dest.height == drawing.source_rect.height;
        if (drawing.key && !request.key_override && same_size && !drawing.mirror_x &&
            !drawing.mirror_y && inside(drawing.dest, dest.bounds()) &&
            sprite_rows_use_runs(drawing.source_rect.width * source->format().bytes_per_pixel()))
            drawing.sprite_runs = source->sprite_runs_for_keyed_blit(drawing.source_rect);
    }
    if (is_primary(dest)) return show(request.wait, [&] { return draw(dest, drawing); });
    return draw(dest, drawing);
}

Result blit_fast(Surface& dest, Point at, Surface& source, const Rect* source_rect, bool keyed,
                 bool wait) {
    if (Result r = check_surfaces(dest, &source); r != Result::ok) return r;
    if (dest.clipper()) return Result::fast_blit_cannot_clip;
    const Rect from = source_rect ? *source_rect : source.bounds();
    if (!inside(from, source.bounds())) return Result::invalid_rect;
    const Rect to{at.x, at.y, from.width, from.height};
    if (!inside(to, dest.bounds())) return Result::invalid_rect;
    const KeyedBlock* key = keyed ? source.keyed_block() : nullptr;
    if (dest.role() != SurfaceRole::desktop_primary) {
        // Straight to the blitters: this runs once per sprite of every frame, and the
        // general drawing path costs as much as a small sprite's pixels.
        auto copy = [&] {
            if (key && &dest != &source) {
                // Rows too short for either description go straight to the kernel.
                const int row_bytes = from.width * key->bytes_per_pixel();
                const SpriteRuns* sprite_runs = sprite_rows_use_runs(row_bytes)
                                                    ? source.sprite_runs_for_keyed_blit(from)
                                                    : nullptr;
                const KeyRuns* runs = !sprite_runs && row_bytes >= min_row_bytes_for_runs
                                          ? source.key_runs_for_keyed_blit()
                                          : nullptr;
                copy_rect_keyed_apart(dest.pixels(), at, source.pixels(), from, *key, runs,
                                      sprite_runs);
            } else if (key) {
                copy_rect_keyed(dest.pixels(), at, source.pixels(), from, key->key(),
                                source.key_runs_for_keyed_blit());
            } else {
                copy_rect(dest.pixels(), at, source.pixels(), from);
            }
            dest.note_written();
            return Result::ok;
        };
        return is_primary(dest) ? show(wait, copy) : copy();
    }
    Drawing drawing;
    drawing.dest = to;
    drawing.source = source.pixels();
    drawing.source_rect = from;
    choose_key(source, keyed, std::nullopt, drawing);
    return show(wait, [&] { return draw(dest, drawing); });
}

} // namespace kivo::ddraw
