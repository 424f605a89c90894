#include "core/ddraw/blit_ops.h"

#include "core/base/display_pace.h"
#include "core/ddraw/blit.h"
#include "core/ddraw/desktop_blit.h"
#include "core/ddraw/faults.h"

namespace kivo::ddraw {
namespace {

// Whether `r` is not empty and lies inside a surface of `size`. The far edges are compared
// as room left past the near ones: a place near the largest coordinate must not wrap its
// far edge around to a small value.
inline bool inside(const Rect& r, Size size) {
    return r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.width <= size.width - r.x &&
           r.height <= size.height - r.y;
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
    // An override wins even when `keyed` is false. It goes without runs, since those describe the
    // source under its own key.
    if (key_override) {
        drawing.key = key_override;
    } else if (keyed && source.source_key()) {
        drawing.key = source.source_key();
        drawing.runs = source.key_runs_for_keyed_blit();
    }
}

Result draw(Surface& dest, const Drawing& drawing) {
    // A destination with a clipper may reach past the surface; this cuts the written area while
    // drawing.dest keeps its full size, so the picture is not squeezed.
    const Rect clip = drawing.dest.intersected(dest.bounds());
    if (dest.role() == SurfaceRole::desktop_primary) {
        std::uintptr_t window = dest.clipper() ? dest.clipper()->window() : 0;
        return draw_on_desktop(drawing, clip, window);
    }
    apply_drawing(dest.pixels(), {0, 0}, drawing, clip);
    dest.note_written();
    return Result::ok;
}

// A keyed fast blit with rows long enough for its rectangle's runs that they do not serve:
// runs not made yet, or runs that do not pay. (This and the other paths a sprite does not take
// are out of line and take their rectangles by value: a rectangle whose address is taken
// anywhere lives in memory, and the sprite path then waits on its stores and loads.)
[[gnu::noinline]] void copy_keyed_unserved(const PixelView& dst, Point at, Surface& source,
                                           Rect from, const KeyedBlock& key) {
    const PixelView& src = source.pixels();
    const int bytes = key.bytes_per_pixel();
    if (from.width * bytes < min_row_bytes_for_runs) // too short for the surface's description
        key(dst.row(at.y) + at.x * bytes, dst.pitch, src.row(from.y) + from.x * bytes, src.pitch,
            from.width, from.height);
    else
        copy_rect_keyed_apart(dst, at, src, from, key, source.key_runs_for_keyed_blit());
}

// The unkeyed fast blit, and the keyed one of a surface onto itself.
[[gnu::noinline]] void copy_plain_or_onto_itself(Surface& dest, Point at, Surface& source,
                                                 Rect from, const KeyedBlock* key) {
    if (key)
        copy_rect_keyed(dest.pixels(), at, source.pixels(), from, key->key(),
                        source.key_runs_for_keyed_blit());
    else
        copy_rect(dest.pixels(), at, source.pixels(), from);
}

// A fast blit between surfaces with pixels of their own, straight to the blitters: this runs
// once per sprite of every frame, and the general drawing path costs as much as a small
// sprite's pixels. A whole surface whose packed runs are made is copied from them before
// anything else of the source is read: they exist only under its key, and are dropped
// whenever its pixels or its key change. (Inlined into the offscreen path, which every
// sprite takes.)
__attribute__((always_inline)) inline Result copy_fast(Surface& dest, Point at, Surface& source,
                                                       Rect from, bool keyed, bool whole) {
    if (keyed && &dest != &source) {
        const SpriteRuns* whole_runs = whole ? source.whole_sprite_runs() : nullptr;
        const int bytes = source.format().bytes_per_pixel();
        if (whole_runs && whole_runs->has_packed_pixels()) {
            const PixelView& dst = dest.pixels();
            whole_runs->copy_packed(dst.row(at.y) + at.x * bytes, dst.pitch);
            dest.note_written();
            return Result::ok;
        }
        const KeyedBlock* key = source.keyed_block();
        if (key && !sprite_rows_use_runs(from, bytes, source.size())) {
            // Rows too short for any runs, every pixel tested: the kernel is called from
            // here, the rectangle still in registers, rather than through
            // copy_keyed_unserved, which takes it whole in a call of its own.
            const PixelView& dst = dest.pixels();
            const PixelView& src = source.pixels();
            (*key)(dst.row(at.y) + at.x * bytes, dst.pitch, src.row(from.y) + from.x * bytes,
                   src.pitch, from.width, from.height);
            dest.note_written();
            return Result::ok;
        }
        const SpriteRuns* sprite = key ? source.sprite_runs_for_keyed_blit(from) : nullptr;
        if (sprite) {
            const PixelView& dst = dest.pixels();
            const PixelView& src = source.pixels();
            sprite->copy(dst.row(at.y) + at.x * bytes, dst.pitch, src.row(from.y) + from.x * bytes,
                         src.pitch);
        } else if (key) {
            copy_keyed_unserved(dest.pixels(), at, source, from, *key);
        } else {
            copy_plain_or_onto_itself(dest, at, source, from, nullptr);
        }
    } else {
        copy_plain_or_onto_itself(dest, at, source, from, keyed ? source.keyed_block() : nullptr);
    }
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

// A fast blit onto a primary surface, a show (out of line as copy_keyed_unserved is).
[[gnu::noinline]] Result blit_fast_onto_primary(Surface& dest, Point at, Surface& source, Rect from,
                                                bool keyed, bool wait) {
    if (dest.role() == SurfaceRole::screen_primary)
        return show(wait, [&] { return copy_fast(dest, at, source, from, keyed, false); });
    Drawing drawing;
    drawing.dest = {at.x, at.y, from.width, from.height};
    drawing.source = source.pixels();
    drawing.source_rect = from;
    choose_key(source, keyed, std::nullopt, drawing);
    return show(wait, [&] { return draw(dest, drawing); });
}

} // namespace

Result blit(Surface& dest, const BlitRequest& request) {
    if (!request.color_fill && !request.source) return Result::invalid_params;
    Surface* source = request.color_fill ? nullptr : request.source;
    if (Result r = check_surfaces(dest, source); r != Result::ok) return r;

    Drawing drawing;
    drawing.dest = request.dest.value_or(dest.bounds());
    if (drawing.dest.is_empty()) return Result::invalid_rect;
    if (!dest.clipper() && !inside(drawing.dest, dest.size())) return Result::invalid_rect;
    if (request.color_fill) {
        drawing.fill = true;
        drawing.fill_value = request.fill_value & pixel_value_mask(dest.format());
    } else {
        drawing.source_rect = request.source_rect.value_or(source->bounds());
        if (!inside(drawing.source_rect, source->size())) return Result::invalid_rect;
        drawing.source = source->pixels();
        drawing.mirror_x = request.mirror_x;
        drawing.mirror_y = request.mirror_y;
        choose_key(*source, request.keyed, request.key_override, drawing);
        const bool same_size = drawing.dest.width == drawing.source_rect.width &&
                               drawing.dest.height == drawing.source_rect.height;
        if (drawing.key && !request.key_override && same_size && !drawing.mirror_x &&
            !drawing.mirror_y && inside(drawing.dest, dest.size()) &&
            sprite_rows_use_runs(drawing.source_rect, source->format().bytes_per_pixel(),
                                 source->size()))
            drawing.sprite_runs = source->sprite_runs_for_keyed_blit(drawing.source_rect);
    }
    if (is_primary(dest)) return show(request.wait, [&] { return draw(dest, drawing); });
    return draw(dest, drawing);
}

// The whole source, the common case of a sprite drawn from a surface of its own: a
// function of its own, so that no rectangle of the caller's is read and none is built in
// memory. The checks are blit_fast_cut's, in its order; the source's bounds lie inside it.
Result blit_fast_whole(Surface& dest, Point at, Surface& source, bool keyed, bool wait) {
    if (Result r = check_surfaces(dest, &source); r != Result::ok) return r;
    if (dest.clipper()) return Result::fast_blit_cannot_clip;
    const Rect from = source.bounds();
    if (!inside({at.x, at.y, from.width, from.height}, dest.size())) return Result::invalid_rect;
    if (!is_primary(dest)) return copy_fast(dest, at, source, from, keyed, true);
    return blit_fast_onto_primary(dest, at, source, from, keyed, wait);
}

Result blit_fast_cut(Surface& dest, Point at, Surface& source, const Rect& source_rect, bool keyed,
                     bool wait) {
    if (Result r = check_surfaces(dest, &source); r != Result::ok) return r;
    if (dest.clipper()) return Result::fast_blit_cannot_clip;
    const Rect from = source_rect;
    if (!inside(from, source.size())) return Result::invalid_rect;
    const Rect to{at.x, at.y, from.width, from.height};
    if (!inside(to, dest.size())) return Result::invalid_rect;
    if (!is_primary(dest)) return copy_fast(dest, at, source, from, keyed, from == source.bounds());
    return blit_fast_onto_primary(dest, at, source, from, keyed, wait);
}

} // namespace kivo::ddraw
