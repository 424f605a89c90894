// Block transfers: BitBlt and PatBlt.
#include <mutex>
#include <optional>

#include "core/gdi/blit.h"
#include "core/gdi/device_context.h"
#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace kivo;
using namespace kivo::gdi;

namespace {

// Checks raster codes and context handles for the two block-transfer calls, then leaves the pixel
// work to blit(). Both calls first turn the ROP code into a RasterOp, and a code that this switch
// does not list ends in ERROR_INVALID_PARAMETER. BitBlt finds its contexts in DcTable and locks
// them itself, since it may need two at once, while PatBlt opens its single context through
// DcAccess.
std::optional<RasterOp> raster_op(DWORD rop) {
    switch (rop) {
    case SRCCOPY:
        return RasterOp::source_copy;
    case NOTSRCCOPY:
        return RasterOp::not_source;
    case SRCPAINT:
        return RasterOp::source_paint;
    case SRCAND:
        return RasterOp::source_and;
    case SRCINVERT:
        return RasterOp::source_invert;
    case DSTINVERT:
        return RasterOp::dest_invert;
    case PATCOPY:
        return RasterOp::pattern_copy;
    case BLACKNESS:
        return RasterOp::blackness;
    case WHITENESS:
        return RasterOp::whiteness;
    default:
        return std::nullopt;
    }
}

BOOL fail(DWORD error) {
    kernel::set_last_error(error);
    return FALSE;
}

} // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y,
            DWORD rop) {
    kernel::checkpoint();
    auto op = raster_op(rop);
    if (!op) return fail(ERROR_INVALID_PARAMETER);
    auto& table = DcTable::instance();
    auto to = table.get(dest);
    if (!to) return fail(ERROR_INVALID_HANDLE);
    // Stays null when the operation reads no source; the source handle is then never looked up, so
    // even an invalid one does not fail the call.
    std::shared_ptr<DeviceContext> from;
    if (uses_source(*op)) {
        from = table.get(source);
        if (!from) return fail(ERROR_INVALID_HANDLE);
    }
    BlitRequest request{x, y, width, height, source_x, source_y, *op};
    // Both contexts are held for the copy, in an order that cannot deadlock.
    if (from && from != to) {
        std::scoped_lock lock(to->mutex(), from->mutex());
        blit(*to, from.get(), request);
    } else {
        // Also taken when source and destination are the same context, whose one mutex must not be
        // locked twice.
        std::lock_guard lock(to->mutex());
        blit(*to, from.get(), request);
    }
    return TRUE;
}

BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
    kernel::checkpoint();
    auto op = raster_op(rop);
    // There is no source here, so a known code such as SRCCOPY is refused too.
    if (!op || uses_source(*op)) return fail(ERROR_INVALID_PARAMETER);
    DcAccess context(dc);
    if (!context) return fail(ERROR_INVALID_HANDLE);
    blit(*context, nullptr, {x, y, width, height, 0, 0, *op});
    return TRUE;
}
