// Draws a laid-out line of text into pixels of any format: glyph coverage blended in the
// text color (or, in crisp fonts and in palette formats, each pixel either text or left
// alone), with the text's cell box filled in the background color first when the
// background is opaque. Nothing is drawn outside the clip.
#pragma once

#include "core/base/geometry.h"
#include "core/pixels/color.h"
#include "core/pixels/pixel_format.h"
#include "core/text/text_run.h"

namespace kivo::text {

struct TextPaint {
    Rgb text;
    Rgb background{255, 255, 255};
    bool opaque = true; // fill the cell box (width × cell height) with the background
};

// Draws `run` with the top-left corner of its cell at `origin`, both in target pixels,
// into `target`, touching only pixels inside `clip` (cut to the target). Returns the
// rectangle of pixels it may have changed, empty when none.
Rect paint_text(const PixelView& target, Rect clip, Point origin, const TextRun& run,
                const TextPaint& paint);

} // namespace kivo::text
