/*
 * Makes and ends contexts over pixels owned elsewhere, leaving registration and release to
 * DcTable.
 */
#include "core/gdi/draw_target.h"

#include "core/gdi/device_context.h"

namespace kivo::gdi {

HDC create_target_dc(std::shared_ptr<DrawTarget> target, Point origin, Rect clip, TargetKind kind) {
    if (!target) return nullptr;
    DeviceInfo device = screen_device();
    // A surface answers for its own pixels, so their format and size are read once here, under the
    // target's mutex where it has one.
    if (kind == TargetKind::surface) {
        std::unique_lock<std::mutex> hold;
        if (std::mutex* pixel_mutex = target->pixel_mutex()) hold = std::unique_lock(*pixel_mutex);
        PixelView pixels = target->pixels();
        device = {pixels.format, {pixels.width, pixels.height}, false};
    }
    return DcTable::instance().add(
        DeviceContext::make_target(std::move(target), origin, clip, device));
}

bool destroy_target_dc(HDC dc) {
    return DcTable::instance().remove(dc, DeviceContext::Kind::target);
}

} // namespace kivo::gdi
