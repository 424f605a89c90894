/*
 * Decides which object may change the screen, and creates surfaces that match it. One process-wide
 * pointer names the holder of exclusive mode; each object also keeps the level it last asked for,
 * and level() reconciles the two, so an object that lost the mode to another reads as normal
 * without being told. Mode changes and surface creation go through level() first, and a change of
 * mode ends by marking the live surfaces lost.
 */
#include "core/ddraw/device.h"

#include <mutex>

#include "core/backend.h"
#include "core/ddraw/faults.h"

namespace kivo::ddraw {
namespace {

std::mutex exclusive_mutex;
Device* exclusive_holder = nullptr; // guarded by exclusive_mutex

bool holds_exclusive(const Device* device) {
    std::lock_guard lock(exclusive_mutex);
    return exclusive_holder == device;
}

} // namespace

bool is_surface_format(const PixelFormat& format) {
    return format == formats::rgb565 || format == formats::rgb555 || format == formats::bgr24 ||
           format == formats::xrgb8888 || format == formats::indexed8;
}

Device::~Device() {
    leave_exclusive();
}

CooperativeLevel Device::level() const {
    if (m_level == CooperativeLevel::exclusive && !holds_exclusive(this))
        return CooperativeLevel::normal; // another object took exclusive mode
    return m_level;
}

Result Device::set_cooperative_level(CooperativeLevel level) {
    if (level == CooperativeLevel::exclusive) {
        std::lock_guard lock(exclusive_mutex);
        exclusive_holder = this;
    } else {
        leave_exclusive();
    }
    m_level = level;
    return Result::ok;
}

void Device::leave_exclusive() {
    {
        std::lock_guard lock(exclusive_mutex);
        // An object that has lost the mode to another stops here, so its leaving or destruction
        // cannot undo the new holder's display mode.
        if (exclusive_holder != this) return;
        exclusive_holder = nullptr;
    }
    // The lock has ended by here: std::mutex is not recursive, so display or surface code that
    // reached level() under it would deadlock.
    Display& display = Display::instance();
    if (display.current_mode()) {
        display.restore_desktop_mode();
        lose_all_surfaces();
    }
    backend().show_full_screen(PixelView{});
}

Result Device::set_display_mode(const DisplayMode& mode) {
    if (level() != CooperativeLevel::exclusive) return Result::no_exclusive_mode;
    Display& display = Display::instance();
    // Asking for the mode already set succeeds without losing surfaces; a mode refused on the next
    // line does not lose them either.
    if (display.current_mode() == mode) return Result::ok;
    if (!display.set_mode(mode)) return Result::unsupported_mode;
    lose_all_surfaces();
    return Result::ok;
}

Result Device::restore_display_mode() {
    if (level() != CooperativeLevel::exclusive) return Result::no_exclusive_mode;
    Display& display = Display::instance();
    if (!display.current_mode()) return Result::ok;
    display.restore_desktop_mode();
    lose_all_surfaces();
    return Result::ok;
}

Result Device::create_surface(const SurfaceRequest& request, std::shared_ptr<Surface>& out) {
    const CooperativeLevel now = level();
    if (now == CooperativeLevel::unset) return Result::no_cooperative_level;
    Display& display = Display::instance();
    const PixelFormat screen_format = display.screen_format();
    if (!is_surface_format(screen_format)) return Result::invalid_pixel_format;

    if (request.kind == SurfaceRequest::Kind::offscreen) {
        PixelFormat format = request.format.value_or(screen_format);
        if (!is_surface_format(format)) return Result::invalid_pixel_format;
        if (request.size.width <= 0 || request.size.height <= 0 ||
            request.size.width > max_surface_side || request.size.height > max_surface_side)
            return Result::invalid_params;
        out = Surface::create(SurfaceRole::offscreen, request.size, format);
        if (!out) return Result::out_of_memory;
        // Only a surface created without a format of its own is told to follow the display; an
        // explicit format gives false, even if it equals the screen's.
        out->follow_display(!request.format);
        return Result::ok;
    }

    // m_primary is weak, so it does not keep the surface alive: a new primary is allowed once the
    // last owner has let go of the old one.
    if (!m_primary.expired()) return Result::primary_exists;
    if (request.kind == SurfaceRequest::Kind::flipping_primary &&
        now != CooperativeLevel::exclusive)
        return Result::no_exclusive_mode;
    const Size screen = display.screen_size();
    if (now == CooperativeLevel::normal) {
        out = Surface::create_desktop(screen, screen_format);
    } else {
        out = Surface::create(SurfaceRole::screen_primary, screen, screen_format);
        if (out && request.kind == SurfaceRequest::Kind::flipping_primary) {
            std::shared_ptr<Surface> back =
                Surface::create(SurfaceRole::back_buffer, screen, screen_format);
            // Without its back buffer a flipping primary is given up whole, so out is null and the
            // caller gets out_of_memory rather than half a chain.
            if (!back)
                out.reset();
            else
                out->attach_back_buffer(std::move(back));
        }
        if (out) out->show();
    }
    if (!out) return Result::out_of_memory;
    m_primary = out;
    return Result::ok;
}

} // namespace kivo::ddraw
