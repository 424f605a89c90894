// Drawing: pixels, rectangles, lines, polylines, arcs and ellipses.
#include <vector>

#include "core/gdi/device_context.h"
#include "core/gdi/drawing.h"
#include "core/gdi/objects.h"
#include "core/kernel/threads.h"
#include "platform/gdi.h"

using namespace kivo;
using namespace kivo::gdi;

namespace {
// Passes the GDI drawing calls on to the core drawing functions. A call opens its context through
// DcAccess, packs the coordinates into points or a LogicalBox, and lets the core routine draw. The
// current position is kept in the context's state, where MoveToEx writes it and
// GetCurrentPositionEx reads it. A handle that opens no context gives the call's failure value,
// and no last error is set here.
LogicalBox box(int left, int top, int right, int bottom) {
    return {left, top, right, bottom};
}
} // namespace

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return CLR_INVALID;
    // An empty result from set_pixel() becomes CLR_INVALID, the same value a bad handle gives.
    return set_pixel(*context, {x, y}, color).value_or(CLR_INVALID);
}

BOOL SetPixelV(HDC dc, int x, int y, COLORREF color) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    // Tests whether a color came back, not which one, so black, whose COLORREF is 0, still counts
    // as success.
    return set_pixel(*context, {x, y}, color) ? TRUE : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return CLR_INVALID;
    return get_pixel(*context, {x, y}).value_or(CLR_INVALID);
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    kernel::checkpoint();
    if (!rect) return 0;
    auto object = ObjectTable::instance().get_as<Brush>(from_handle(brush));
    DcAccess context(dc);
    if (!context || !object) return 0;
    fill_rect(*context, box(rect->left, rect->top, rect->right, rect->bottom), *object);
    return 1;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    rectangle(*context, box(left, top, right, bottom));
    return TRUE;
}

BOOL MoveToEx(HDC dc, int x, int y, LPPOINT previous) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    // A reference into the context's state, so the old position must be copied out before the
    // assignment below overwrites it.
    Point& position = context->state().position;
    if (previous) *previous = {position.x, position.y};
    position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC dc, LPPOINT position) {
    kernel::checkpoint();
    DcAccess context(dc);
    // The output pointer is required here, while MoveToEx accepts null for its own.
    if (!context || !position) return FALSE;
    *position = {context->state().position.x, context->state().position.y};
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    line_to(*context, {x, y});
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    kernel::checkpoint();
    // One point makes no segment. The test also keeps negative counts from the cast below, where
    // -1 would turn into a huge size.
    if (!points || count < 2) return FALSE;
    DcAccess context(dc);
    if (!context) return FALSE;
    // The core takes LinePoint values, so the caller's POINT array is converted into a list of its
    // own first.
    std::vector<LinePoint> path;
    path.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        path.push_back({points[i].x, points[i].y});
    polyline(*context, path);
    return TRUE;
}

BOOL Arc(HDC dc, int left, int top, int right, int bottom, int start_x, int start_y, int end_x,
         int end_y) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    arc(*context, box(left, top, right, bottom), {start_x, start_y}, {end_x, end_y});
    return TRUE;
}

BOOL Ellipse(HDC dc, int left, int top, int right, int bottom) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    ellipse(*context, box(left, top, right, bottom));
    return TRUE;
}
