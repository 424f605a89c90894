/*
 * Draws points, lines, boxes and curves on a context's pixels. The drawing calls share one path: a
 * PixelHold gives the canvas, logical coordinates are shifted by its origin, a Painter made with
 * one encoded color does the drawing, and its dirty rectangle goes back through the hold. A shape
 * with both fill and outline uses a separate Painter for each, the fill first so that the outline
 * ends up on top.
 */
#include "core/gdi/drawing.h"

#include <algorithm>

#include "core/gdi/ellipse.h"
#include "core/gdi/painter.h"
#include "core/gdi/pixel_hold.h"
#include "core/pixels/pixel_codec.h"

namespace kivo::gdi {
namespace {

LinePoint to_pixels(const Canvas& canvas, LinePoint p) {
    return {p.x + canvas.origin.x, p.y + canvas.origin.y};
}

// Left 10 and right 2 become 2 and 10, so the shape code can count on left <= right; equal sides
// still give an empty box.
EllipseBox to_pixels(const Canvas& canvas, const LogicalBox& b) {
    // A box given right to left or bottom to top means the same box.
    return {
        std::min(b.left, b.right) + canvas.origin.x, std::min(b.top, b.bottom) + canvas.origin.y,
        std::max(b.left, b.right) + canvas.origin.x, std::max(b.top, b.bottom) + canvas.origin.y};
}

// Null stands for no outline, either because no pen is selected or because its style draws
// nothing; callers then skip the outline or change the size of the shape.
const Pen* drawing_pen(const DeviceContext& dc) {
    const auto& pen = dc.state().pen.object;
    return pen && pen->style() != PenStyle::null ? pen.get() : nullptr;
}

const Brush* drawing_brush(const DeviceContext& dc) {
    const auto& brush = dc.state().brush.object;
    return brush && !brush->is_hollow() ? brush.get() : nullptr;
}

// Strokes a polyline in pixel coordinates with the pen.
void stroke(Painter& painter, const Pen& pen, const std::vector<LinePoint>& points) {
    if (pen.width() <= 1) {
        // Widths 0 and 1 both draw here, one line for each pair of neighbouring points. Writing i
        // + 1 < size keeps an empty list out of the loop, where size - 1 would wrap around.
        for (std::size_t i = 0; i + 1 < points.size(); ++i)
            draw_thin_line(painter, points[i], points[i + 1]);
        return;
    }
    std::vector<CurvePoint> centers;
    centers.reserve(points.size());
    for (const auto& p : points)
        centers.push_back(wide_center(p, pen.width()));
    stroke_wide(painter, centers, pen.width());
}

// The outline path of a box, through the centers of its border pixels.
std::vector<LinePoint> frame_path(const EllipseBox& b) {
    // Right and bottom lie just outside the box, so a box from (0, 0) to (10, 6) runs through (9,
    // 0), (9, 5) and (0, 5). The first corner is repeated to close the path.
    return {{b.left, b.top},
            {b.right - 1, b.top},
            {b.right - 1, b.bottom - 1},
            {b.left, b.bottom - 1},
            {b.left, b.top}};
}

} // namespace

std::optional<std::uint32_t> set_pixel(DeviceContext& dc, LinePoint at, std::uint32_t colorref) {
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    LinePoint p = to_pixels(canvas, at);
    if (canvas.is_empty() || p.x < canvas.clip.left() || p.x >= canvas.clip.right() ||
        p.y < canvas.clip.top() || p.y >= canvas.clip.bottom())
        return std::nullopt;
    PixelCodec codec(canvas.pixels);
    std::uint32_t raw = codec.encode(resolve_color(colorref));
    Painter painter(canvas, raw);
    painter.plot(p.x, p.y);
    hold.changed(painter.dirty());
    return colorref_from_rgb(codec.decode(raw));
}

std::optional<std::uint32_t> get_pixel(DeviceContext& dc, LinePoint at) {
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    LinePoint p = to_pixels(canvas, at);
    if (canvas.is_empty() || p.x < canvas.clip.left() || p.x >= canvas.clip.right() ||
        p.y < canvas.clip.top() || p.y >= canvas.clip.bottom())
        return std::nullopt;
    // The clip lies inside the view, so a point that passed the test above fits an int and names a
    // real row and column.
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    std::uint32_t raw = load_pixel(canvas.pixels.row(y), x, canvas.pixels.format.bits_per_pixel);
    return colorref_from_rgb(PixelCodec(canvas.pixels).decode(raw));
}

void fill_rect(DeviceContext& dc, const LogicalBox& box, const Brush& brush) {
    if (brush.is_hollow()) return;
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    if (canvas.is_empty()) return;
    // FillRect takes the rectangle as given: one with right <= left or bottom <= top is empty.
    Painter painter(canvas, encode_color(canvas, brush.color()));
    painter.fill(box.left + canvas.origin.x, box.top + canvas.origin.y, box.right + canvas.origin.x,
                 box.bottom + canvas.origin.y);
    hold.changed(painter.dirty());
}

void line_to(DeviceContext& dc, LinePoint to) {
    const Point from = dc.state().position;
    // The position moves before any drawing, so it also moves when polyline returns early for a
    // missing pen or an empty clip. The start point has to be copied before this line overwrites
    // it.
    dc.state().position = {static_cast<std::int32_t>(to.x), static_cast<std::int32_t>(to.y)};
    polyline(dc, {{from.x, from.y}, to});
}

void polyline(DeviceContext& dc, const std::vector<LinePoint>& points) {
    const Pen* pen = drawing_pen(dc);
    if (!pen) return;
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    if (canvas.is_empty()) return;
    std::vector<LinePoint> pixels;
    pixels.reserve(points.size());
    for (const auto& p : points)
        pixels.push_back(to_pixels(canvas, p));
    Painter painter(canvas, encode_color(canvas, pen->color()));
    stroke(painter, *pen, pixels);
    hold.changed(painter.dirty());
}

void rectangle(DeviceContext& dc, const LogicalBox& box) {
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    if (canvas.is_empty()) return;
    EllipseBox b = to_pixels(canvas, box);
    const Pen* pen = drawing_pen(dc);
    const Brush* brush = drawing_brush(dc);
    Rect dirty;
    if (brush) {
        // For a box from 0 to 10 the brush covers pixels 1 to 8 when a pen will draw the border at
        // 0 and 9, and pixels 0 to 8 when there is none.
        Painter painter(canvas, encode_color(canvas, brush->color()));
        // Without a pen the filled part is one pixel smaller each way, as on the platform.
        if (pen)
            painter.fill(b.left + 1, b.top + 1, b.right - 1, b.bottom - 1);
        else
            painter.fill(b.left, b.top, b.right - 1, b.bottom - 1);
        dirty = painter.dirty();
    }
    // An empty box has to stop here: with left and right both 5, the left edge below would still
    // paint column 5.
    if (pen && b.right > b.left && b.bottom > b.top) {
        Painter painter(canvas, encode_color(canvas, pen->color()));
        if (pen->width() <= 1) {
            painter.fill(b.left, b.top, b.right, b.top + 1);
            painter.fill(b.left, b.bottom - 1, b.right, b.bottom);
            painter.fill(b.left, b.top, b.left + 1, b.bottom);
            painter.fill(b.right - 1, b.top, b.right, b.bottom);
        } else {
            stroke(painter, *pen, frame_path(b));
        }
        hold.changed(painter.dirty());
    }
    hold.changed(dirty);
}

void ellipse(DeviceContext& dc, const LogicalBox& box) {
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    if (canvas.is_empty()) return;
    EllipseBox b = to_pixels(canvas, box);
    const Pen* pen = drawing_pen(dc);
    const Brush* brush = drawing_brush(dc);
    if (!pen) {
        // Without a pen the box loses its right column and bottom row, as in Rectangle.
        b.right -= 1;
        b.bottom -= 1;
    }
    if (brush) {
        // The interior fill leaves the border pixels to the outline. With a pen they get the pen's
        // color; without one the brush must draw the outline too, or the shape would lack its rim.
        Painter painter(canvas, encode_color(canvas, brush->color()));
        fill_ellipse_interior(painter, b);
        if (!pen) draw_ellipse_outline(painter, b);
        hold.changed(painter.dirty());
    }
    if (pen) {
        Painter painter(canvas, encode_color(canvas, pen->color()));
        if (pen->width() <= 1)
            draw_ellipse_outline(painter, b);
        else
            stroke_wide(painter, ellipse_path(b, std::nullopt), pen->width());
        hold.changed(painter.dirty());
    }
}

void arc(DeviceContext& dc, const LogicalBox& box, LinePoint start, LinePoint end) {
    const Pen* pen = drawing_pen(dc);
    if (!pen) return;
    PixelHold hold(dc);
    const Canvas& canvas = hold.canvas();
    if (canvas.is_empty()) return;
    EllipseBox b = to_pixels(canvas, box);
    // The box and both points are shifted by the same origin before angles are measured, so the
    // range does not depend on where the context lies in its target.
    ArcRange range = arc_range(b, to_pixels(canvas, start), to_pixels(canvas, end));
    Painter painter(canvas, encode_color(canvas, pen->color()));
    if (pen->width() <= 1)
        draw_ellipse_outline(painter, b, range);
    else
        stroke_wide(painter, ellipse_path(b, range), pen->width());
    hold.changed(painter.dirty());
}

} // namespace kivo::gdi
