// Ellipses inside a bounding box whose right and bottom edges are left out: the pixels
// whose centers lie inside the ellipse touching the box's edges. The outline of a
// one-pixel pen is the part of those pixels that touches the outside (through an edge),
// so outline and fill meet without gap or overlap; an arc is the part of the outline
// whose angle from the center lies between its start and end radials, counterclockwise.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/gdi/lines.h"
#include "core/gdi/painter.h"

namespace kivo::gdi {

struct EllipseBox {
    std::int64_t left, top, right, bottom; // pixels; right and bottom left out
};

// Angles in radians, counterclockwise on the screen (y grows downwards).
struct ArcRange {
    double start = 0;
    double sweep = 0; // 0 < sweep <= 2 pi
    bool contains(double angle) const;
};

// The arc from the radial through `start` to the one through `end`; full when they meet.
ArcRange arc_range(const EllipseBox& box, LinePoint start, LinePoint end);

void fill_ellipse_interior(Painter& painter, const EllipseBox& box);
void draw_ellipse_outline(Painter& painter, const EllipseBox& box,
                          std::optional<ArcRange> arc = std::nullopt);

// Points along the outline's center line, for wide pens.
std::vector<CurvePoint> ellipse_path(const EllipseBox& box, std::optional<ArcRange> arc);

} // namespace kivo::gdi
