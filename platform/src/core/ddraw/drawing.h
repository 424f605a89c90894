// One blit described apart from where it lands, so that the same drawing can be applied
// to a surface's pixels or, piece by piece, to the window images below the desktop.
#pragma once

#include <optional>

#include "core/base/geometry.h"
#include "core/ddraw/key_runs.h"
#include "core/ddraw/source_key.h"
#include "core/ddraw/sprite_runs.h"
#include "core/pixels/pixel_format.h"

namespace kivo::ddraw {

struct Drawing {
    Rect dest; // destination coordinates
    bool fill = false;
    std::uint32_t fill_value = 0; // a pixel value in the destination's format
    PixelView source;             // when not a fill
    Rect source_rect;
    std::optional<SourceKey> key;
    const KeyRuns* runs = nullptr;           // describes `source` under `key`, if known
    const SpriteRuns* sprite_runs = nullptr; // the runs of `source_rect`, if known
    bool mirror_x = false;
    bool mirror_y = false;
};

// Draws the part of `drawing` inside `clip` (destination coordinates) into `target`,
// whose pixel (0, 0) is destination point `origin`. `clip` must lie inside the target.
// The source must have the target's format, or the drawing must be an unkeyed copy.
void apply_drawing(const PixelView& target, Point origin, const Drawing& drawing, Rect clip);

} // namespace kivo::ddraw
