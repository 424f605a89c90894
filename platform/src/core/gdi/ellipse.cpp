/*
 * Works out which pixels an ellipse covers and splits them between fill and outline. Shape turns a
 * box into the covered range of each row; the fill and the thin outline apply the same neighbour
 * test to these ranges, so the two meet without gap or overlap. Wide pens use ellipse_path
 * instead, which gives points along the curve, and an arc limits either form by a start angle and
 * a sweep.
 */
#include "core/gdi/ellipse.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace kivo::gdi {
namespace {

constexpr double two_pi = 2 * std::numbers::pi;

// fmod keeps the sign of its input, so a negative result is moved up by one turn: -π/2 becomes
// 3π/2.
double normalized(double angle) {
    angle = std::fmod(angle, two_pi);
    return angle < 0 ? angle + two_pi : angle;
}

struct Shape {
    double cx, cy, rx, ry; // in pixel-edge coordinates

    explicit Shape(const EllipseBox& b)
        : cx((static_cast<double>(b.left) + static_cast<double>(b.right)) / 2),
          cy((static_cast<double>(b.top) + static_cast<double>(b.bottom)) / 2),
          rx((static_cast<double>(b.right) - static_cast<double>(b.left)) / 2),
          ry((static_cast<double>(b.bottom) - static_cast<double>(b.top)) / 2) {}

    // The pixels [x0, x1) of row y whose centers are inside; empty when x0 >= x1.
    std::pair<std::int64_t, std::int64_t> row(std::int64_t y) const {
        // A pixel's center lies at y + 0.5. In a 4 by 4 box at 0, row 0 has v = -0.75 and half
        // about 1.32, so its range is [1, 3); row 1 gives [0, 4).
        double v = (static_cast<double>(y) + 0.5 - cy) / ry;
        double left = 1 - v * v;
        if (left < 0) return {0, 0};
        double half = rx * std::sqrt(left);
        auto x0 = static_cast<std::int64_t>(std::ceil(cx - half - 0.5));
        auto x1 = static_cast<std::int64_t>(std::floor(cx + half - 0.5)) + 1;
        return {x0, x1};
    }

    // Taking cy - y makes angles grow counter-clockwise on screen, where y runs downward.
    double angle_of(double x, double y) const { return normalized(std::atan2(cy - y, x - cx)); }
};

// The rows of the box that lie inside the clip.
std::pair<std::int64_t, std::int64_t> rows(const Painter& painter, const EllipseBox& box) {
    return {std::max<std::int64_t>(box.top, painter.clip().top()),
            std::min<std::int64_t>(box.bottom, painter.clip().bottom())};
}

bool usable(const EllipseBox& box) {
    // Shape::row divides by ry, so a box without height must be turned away before a row is asked
    // for.
    return box.right > box.left && box.bottom > box.top;
}

} // namespace

bool ArcRange::contains(double angle) const {
    // Measuring from start lets a range cross angle 0: from 3π/2 with sweep π, the angle π/4 lies
    // 3π/4 in and counts.
    return normalized(angle - start) <= sweep;
}

ArcRange arc_range(const EllipseBox& box, LinePoint start, LinePoint end) {
    Shape shape(box);
    double a = shape.angle_of(static_cast<double>(start.x), static_cast<double>(start.y));
    double b = shape.angle_of(static_cast<double>(end.x), static_cast<double>(end.y));
    double sweep = normalized(b - a);
    return {a, sweep == 0 ? two_pi : sweep};
}

void fill_ellipse_interior(Painter& painter, const EllipseBox& box) {
    if (!usable(box)) return;
    Shape shape(box);
    auto [top, bottom] = rows(painter, box);
    for (std::int64_t y = top; y < bottom; ++y) {
        // Inside the outline: pixels whose four neighbours are all in the ellipse.
        auto [x0, x1] = shape.row(y);
        if (y == box.top || y == box.bottom - 1) continue;
        auto [ux0, ux1] = shape.row(y - 1);
        auto [dx0, dx1] = shape.row(y + 1);
        // In row 1 of a 4 by 4 box, [0, 4) loses one pixel at each end and row 0 allows [1, 3),
        // which leaves [1, 3).
        std::int64_t l = std::max({x0 + 1, ux0, dx0}), r = std::min({x1 - 1, ux1, dx1});
        if (l < r) painter.span(y, l, r);
    }
}

void draw_ellipse_outline(Painter& painter, const EllipseBox& box, std::optional<ArcRange> arc) {
    if (!usable(box)) return;
    Shape shape(box);
    auto [top, bottom] = rows(painter, box);
    const Rect& clip = painter.clip();
    for (std::int64_t y = top; y < bottom; ++y) {
        auto [x0, x1] = shape.row(y);
        if (x0 >= x1) continue;
        std::int64_t l = x1, r = x1; // the inner part of the row, left for the fill
        if (y != box.top && y != box.bottom - 1) {
            auto [ux0, ux1] = shape.row(y - 1);
            auto [dx0, dx1] = shape.row(y + 1);
            l = std::max({x0 + 1, ux0, dx0});
            r = std::min({x1 - 1, ux1, dx1});
            // With no inner part, the first draw call below takes the whole row and the second
            // gets an empty range.
            if (l >= r) l = r = x1;
        }
        auto draw = [&](std::int64_t from, std::int64_t to) {
            from = std::max<std::int64_t>(from, clip.left());
            to = std::min<std::int64_t>(to, clip.right());
            if (!arc) {
                painter.span(y, from, to);
                return;
            }
            for (std::int64_t x = from; x < to; ++x)
                if (arc->contains(
                        shape.angle_of(static_cast<double>(x) + 0.5, static_cast<double>(y) + 0.5)))
                    painter.plot(x, y);
        };
        draw(x0, l);
        draw(r, x1);
    }
}

std::vector<CurvePoint> ellipse_path(const EllipseBox& box, std::optional<ArcRange> arc) {
    std::vector<CurvePoint> points;
    if (!usable(box)) return points;
    Shape shape(box);
    // Through the centers of the outermost pixels.
    double rx = std::max(shape.rx - 0.5, 0.0), ry = std::max(shape.ry - 0.5, 0.0);
    double cx = shape.cx - 0.5, cy = shape.cy - 0.5;
    double start = arc ? arc->start : 0, sweep = arc ? arc->sweep : two_pi;
    // About one step per pixel of circumference: a 10 by 10 box has radii of 4.5, so a full turn
    // gives 28 steps and 29 points, the last one back at the first.
    int steps = static_cast<int>(std::clamp((rx + ry) * sweep / 2, 8.0, 4096.0));
    points.reserve(static_cast<std::size_t>(steps) + 1);
    for (int i = 0; i <= steps; ++i) {
        double a = start + sweep * i / steps;
        points.push_back({cx + rx * std::cos(a), cy - ry * std::sin(a)});
    }
    return points;
}

} // namespace kivo::gdi
