/*
 * Works out which pixels a line covers and hands them to a Painter. Thin lines use integers: the
 * steps are first cut down to those inside the clip, then each pixel is computed from its step
 * number alone, so clipping never shifts the rest of the line. Wide strokes use doubles: each
 * segment tests pixel centers by distance and emits one span per row.
 */
#include "core/gdi/lines.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kivo::gdi {
namespace {

// ceil(a / b) for b > 0; wide enough for the products of two 33-bit coordinates.
std::int64_t ceil_div(__int128 a, __int128 b) {
    // Integer division truncates toward zero, which is already the ceiling for a negative
    // quotient; only a positive inexact one needs the extra 1. So 7 / 2 gives 4 and -7 / 2 gives
    // -3.
    __int128 q = a / b;
    return static_cast<std::int64_t>((a % b != 0 && a > 0) ? q + 1 : q);
}

// A line of `major` steps: the minor offset at step i is i * minor / major rounded to the
// nearest integer, halves going to the smaller value.
struct Stepper {
    // Must be positive, since it is the divisor; draw_thin_line returns early when both
    // differences are 0.
    std::int64_t major;
    std::int64_t minor;
    std::int64_t offset(std::int64_t i) const {
        // This is ceil(i * minor / major - 1/2) with both sides doubled to stay in integers. With
        // major 4 and minor 2, step 1 is at 0.5 and gives 0, step 3 is at 1.5 and gives 1; with
        // minor -2, step 1 is at -0.5 and gives -1.
        return ceil_div(__int128{2} * i * minor - major, __int128{2} * major);
    }
};

} // namespace

void draw_thin_line(Painter& painter, LinePoint from, LinePoint to) {
    const std::int64_t dx = to.x - from.x, dy = to.y - from.y;
    if (dx == 0 && dy == 0) return;
    // Stepping along the longer axis keeps the minor coordinate from moving more than one pixel
    // per step, so the line has no holes.
    const bool x_major = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t major = x_major ? std::llabs(dx) : std::llabs(dy);
    const std::int64_t step = (x_major ? dx : dy) > 0 ? 1 : -1;
    const Stepper stepper{major, x_major ? dy : dx};
    const std::int64_t major0 = x_major ? from.x : from.y;
    const std::int64_t minor0 = x_major ? from.y : from.x;

    // Limit the steps to those whose pixel can lie inside the clip: the major coordinate
    // directly, the minor one by bisection (it moves monotonically with i).
    const Rect& clip = painter.clip();
    if (clip.is_empty()) return;
    const std::int64_t major_lo = x_major ? clip.left() : clip.top();
    const std::int64_t major_hi = (x_major ? clip.right() : clip.bottom()) - 1;
    const std::int64_t minor_lo = x_major ? clip.top() : clip.left();
    const std::int64_t minor_hi = (x_major ? clip.bottom() : clip.right()) - 1;
    // Stopping at major - 1 is what leaves the end point out.
    std::int64_t first = 0, last = major - 1;
    if (step > 0) {
        first = std::max(first, major_lo - major0);
        last = std::min(last, major_hi - major0);
    } else {
        // Going backwards, the clip's high edge is met first, so the bounds trade places. From 10
        // leftwards with clip columns 0 to 7, the steps run from 3 to at most 10.
        first = std::max(first, major0 - major_hi);
        last = std::min(last, major0 - major_lo);
    }
    if (first > last) return;
    auto minor_at = [&](std::int64_t i) { return minor0 + stepper.offset(i); };
    const bool increasing = stepper.minor >= 0;
    auto below = [&](std::int64_t i) {
        return increasing ? minor_at(i) < minor_lo : minor_at(i) > minor_hi;
    };
    auto beyond = [&](std::int64_t i) {
        return increasing ? minor_at(i) > minor_hi : minor_at(i) < minor_lo;
    };
    // First step not below the range.
    std::int64_t lo = first, hi = last + 1;
    while (lo < hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (below(mid))
            lo = mid + 1;
        else
            hi = mid;
    }
    // If no step reaches the range, this is last + 1; the second search then has nothing to
    // examine and the drawing loop runs zero times.
    first = lo;
    // Last step not beyond the range.
    lo = first;
    hi = last + 1;
    while (lo < hi) {
        std::int64_t mid = lo + (hi - lo) / 2;
        if (beyond(mid))
            hi = mid;
        else
            lo = mid + 1;
    }
    last = lo - 1;
    for (std::int64_t i = first; i <= last; ++i) {
        std::int64_t a = major0 + step * i, b = minor_at(i);
        if (x_major)
            painter.plot(a, b);
        else
            painter.plot(b, a);
    }
}

CurvePoint wide_center(LinePoint p, int width) {
    // With width 2 at row 10 the center is 9.5 and the radius 1, so rows 9 and 10 are covered.
    // Unshifted, the strict distance test would keep row 10 alone.
    double shift = (width % 2 == 0) ? 0.5 : 0.0;
    return {static_cast<double>(p.x) - shift, static_cast<double>(p.y) - shift};
}

namespace {

void stroke_segment(Painter& painter, CurvePoint a, CurvePoint b, double radius) {
    const Rect& clip = painter.clip();
    double left = std::max(std::min(a.x, b.x) - radius, static_cast<double>(clip.left()));
    double right = std::min(std::max(a.x, b.x) + radius, static_cast<double>(clip.right() - 1));
    double top = std::max(std::min(a.y, b.y) - radius, static_cast<double>(clip.top()));
    double bottom = std::min(std::max(a.y, b.y) + radius, static_cast<double>(clip.bottom() - 1));
    if (left > right || top > bottom) return;
    const double ex = b.x - a.x, ey = b.y - a.y;
    const double length2 = ex * ex + ey * ey;
    const double r2 = radius * radius;
    const auto x0 = static_cast<std::int64_t>(std::ceil(left));
    const auto x1 = static_cast<std::int64_t>(std::floor(right));
    for (auto y = static_cast<std::int64_t>(std::ceil(top));
         y <= static_cast<std::int64_t>(std::floor(bottom)); ++y) {
        // The covered pixels of a row form one run (the shape is convex).
        std::int64_t run_start = 0;
        bool in_run = false;
        // Goes one column past x1, where nothing counts as inside, so a run that reaches the right
        // edge is still closed and drawn.
        for (std::int64_t x = x0; x <= x1 + 1; ++x) {
            bool inside = false;
            if (x <= x1) {
                double px = static_cast<double>(x) - a.x, py = static_cast<double>(y) - a.y;
                // Position of the nearest point on the segment, 0 at a and 1 at b. The clamp makes
                // the caps round; a segment without length uses a itself, which avoids dividing by
                // zero and yields a dot.
                double t = length2 > 0 ? std::clamp((px * ex + py * ey) / length2, 0.0, 1.0) : 0.0;
                double qx = px - t * ex, qy = py - t * ey;
                inside = qx * qx + qy * qy < r2;
            }
            if (inside && !in_run) {
                run_start = x;
                in_run = true;
            } else if (!inside && in_run) {
                painter.span(y, run_start, x);
                break;
            }
        }
    }
}

} // namespace

void stroke_wide(Painter& painter, const std::vector<CurvePoint>& points, int width) {
    if (points.empty() || painter.clip().is_empty()) return;
    const double radius = width / 2.0;
    if (points.size() == 1) {
        stroke_segment(painter, points[0], points[0], radius);
        return;
    }
    // Both neighbors cover a full disc around their shared point, which forms the round join.
    // Pixels drawn twice get the same raw value again.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        stroke_segment(painter, points[i], points[i + 1], radius);
}

} // namespace kivo::gdi
