// The blitters: rectangle copies, color-keyed copies, fills, and stretched or mirrored
// copies by nearest sample, between pixel views of one format. These are the hot paths of
// every frame; each has a plain twin in blit_reference.h that the tests hold it against.
//
// Callers check the rectangles: every rectangle lies inside its view. Source and
// destination may be the same memory and overlap; the result is then what copying through
// a scratch buffer would give.
#pragma once

#include <optional>

#include "core/base/geometry.h"
#include "core/ddraw/key_runs.h"
#include "core/ddraw/keyed_block.h"
#include "core/ddraw/source_key.h"
#include "core/ddraw/sprite_runs.h"
#include "core/pixels/pixel_format.h"

namespace kivo::ddraw {

void copy_rect(const PixelView& dst, Point to, const PixelView& src, const Rect& from);

// Leaves out the source pixels the key names. `runs`, when given, describes `src` under
// the same key and lets whole opaque runs be copied without looking at each pixel; so
// does `sprite` for rows long enough (see sprite_rows_use_runs), when it holds the runs
// of exactly `from`. Either is left unused where it does not apply.
void copy_rect_keyed(const PixelView& dst, Point to, const PixelView& src, const Rect& from,
                     const SourceKey& key, const KeyRuns* runs = nullptr,
                     const SpriteRuns* sprite = nullptr);

// The same for source and destination memory that are known not to overlap (two
// surfaces), under the key and with the kernel of `keyed`: the path of every sprite, which
// neither looks for an overlap nor chooses a kernel.
void copy_rect_keyed_apart(const PixelView& dst, Point to, const PixelView& src, const Rect& from,
                           const KeyedBlock& keyed, const KeyRuns* runs = nullptr,
                           const SpriteRuns* sprite = nullptr);

// Keyed copies with rows narrower than this do not search the surface's description for
// runs (key_runs.h): for them the search and the branches at each run's ends cost more than
// testing every pixel.
constexpr int min_row_bytes_for_runs = 1024;
// Rows from this many bytes up copy their rectangle's runs (sprite_runs.h) when the source
// has them made; below it testing every pixel is faster than copying run by run, since each
// of a sheet's many rectangles brings runs of its own to read.
constexpr int min_sprite_row_bytes = 64;
// The same for a whole surface drawn as one sprite: its one short list of runs stays in the
// cache, and copying runs writes only the opaque pixels, where testing every pixel must read
// the destination as well.
constexpr int min_whole_sprite_row_bytes = 16;

// True when a keyed copy of `from`, out of a source of `source_size` with pixels of
// `bytes_per_pixel`, copies its rectangle's runs.
constexpr bool sprite_rows_use_runs(const Rect& from, int bytes_per_pixel, Size source_size) {
    const bool whole = from.x == 0 && from.y == 0 && from.width == source_size.width &&
                       from.height == source_size.height;
    return from.width * bytes_per_pixel >=
           (whole ? min_whole_sprite_row_bytes : min_sprite_row_bytes);
}

void fill_rect(const PixelView& dst, Rect area, std::uint32_t value);

// `source` is drawn onto `dest`, scaled when the sizes differ and mirrored when asked;
// only the pixels of dest inside `clip` are written, each with the source pixel it has in
// the whole unclipped picture. Destination pixel offset o (0 .. dest width - 1) takes the
// source pixel at offset floor((o + 0.5) × source width / dest width), computed exactly in
// integers as ((2o + 1) × source width) / (2 × dest width); mirroring takes o from the far
// edge. Rows likewise.
struct Stretch {
    Rect dest;
    Rect source;
    Rect clip;
    bool mirror_x = false;
    bool mirror_y = false;
    std::optional<SourceKey> key;
};
void stretch_rect(const PixelView& dst, const PixelView& src, const Stretch& stretch);

// The source offset that destination offset `o` samples (see Stretch).
constexpr int sample_offset(int o, int source_length, int dest_length) {
    return static_cast<int>((2 * static_cast<std::int64_t>(o) + 1) * source_length /
                            (2 * static_cast<std::int64_t>(dest_length)));
}

} // namespace kivo::ddraw
