// Lines as the platform draws them.
//
// One-pixel lines step along their major axis and leave the end point out, so that a
// polyline draws each shared vertex once. Where the line passes exactly halfway between
// two pixels of the minor axis, the smaller coordinate is taken; so a line and its reverse
// may differ by a pixel, as on the platform programs were written for.
//
// Wide lines are the set of pixel centers nearer than half the width to the segment:
// round caps and round joins, end points included. For even widths the line runs half a
// pixel up and to the left of the pixel centers, so that a width of w covers w rows.
#pragma once

#include <cstdint>
#include <vector>

#include "core/gdi/painter.h"

namespace kivo::gdi {

struct LinePoint {
    std::int64_t x = 0;
    std::int64_t y = 0;
};

struct CurvePoint {
    double x = 0;
    double y = 0;
};

void draw_thin_line(Painter& painter, LinePoint from, LinePoint to);

// Strokes the polyline through `points` (a single point draws a round dot).
void stroke_wide(Painter& painter, const std::vector<CurvePoint>& points, int width);

// The center line of a wide pen through pixel (x, y).
CurvePoint wide_center(LinePoint p, int width);

} // namespace kivo::gdi
