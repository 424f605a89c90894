/*
 * Guards a surface's state while callers lock it, draw through a device context, set its key or
 * flip it. Closing an access that may have written goes through note_written, which discards the
 * run descriptions kept for keyed blits. Those descriptions are built lazily and hold only for the
 * current pixels and key. A flip swaps pixel memory between two surface objects, while key, role
 * and clipper stay with their object.
 */
#include "core/ddraw/surface.h"

#include "core/backend.h"
#include "core/base/display.h"
#include "core/base/display_pace.h"
#include "core/ddraw/faults.h"

namespace kivo::ddraw {

std::shared_ptr<Surface> Surface::create(SurfaceRole role, Size size, PixelFormat format) {
    std::optional<SurfacePixels> pixels = SurfacePixels::allocate(size, format);
    if (!pixels) return nullptr;
    std::shared_ptr<Surface> surface(new Surface(role, size, format, std::move(pixels)));
    register_surface(surface);
    return surface;
}

std::shared_ptr<Surface> Surface::create_desktop(Size size, PixelFormat format) {
    std::shared_ptr<Surface> surface(
        new Surface(SurfaceRole::desktop_primary, size, format, std::nullopt));
    register_surface(surface);
    return surface;
}

Surface::Surface(SurfaceRole role, Size size, PixelFormat format,
                 std::optional<SurfacePixels> pixels)
    : m_role(role), m_size(size), m_format(format), m_has_pixels(pixels.has_value()),
      m_pixels(std::move(pixels)) {}

Result Surface::restore() {
    if (m_role == SurfaceRole::back_buffer) return Result::implicitly_created;
    const Display& display = Display::instance();
    if (m_follows_display && !(display.screen_format() == m_format)) return Result::wrong_mode;
    if (m_role != SurfaceRole::offscreen && !(display.screen_size() == m_size))
        return Result::wrong_mode;
    m_lost.store(false);
    drop_runs(); // what the pixels hold after a loss is not to be trusted
    // The back buffer refuses a restore of its own with implicitly_created, so its flag has to be
    // cleared here together with the front's.
    if (m_back) m_back->m_lost.store(false);
    return Result::ok;
}

Result Surface::lock(const std::optional<Rect>& rect, bool read_only, LockedPixels& out) {
    if (!has_pixels()) return Result::unsupported;
    Rect area = rect.value_or(bounds());
    // A rectangle that sticks out is refused rather than cut: on a surface 640 wide, x 600 with
    // width 80 intersects to width 40, which differs and gives invalid_params.
    if (area.is_empty() || area.intersected(bounds()) != area) return Result::invalid_params;
    if (is_lost()) return Result::surface_lost;
    if (is_busy()) return Result::surface_busy;
    m_locked = true;
    m_locked_read_only = read_only;
    out.pixels = pixels();
    out.start = out.pixels.row(area.y) + area.x * m_format.bytes_per_pixel();
    return Result::ok;
}

Result Surface::unlock() {
    if (!m_locked) return Result::not_locked;
    m_locked = false;
    if (!m_locked_read_only) note_written();
    return Result::ok;
}

Result Surface::begin_device_context() {
    if (!has_pixels()) return Result::cannot_create_dc;
    if (is_lost()) return Result::surface_lost;
    if (m_dc_out) return Result::dc_already_created;
    if (m_locked) return Result::surface_busy;
    m_dc_out = true;
    return Result::ok;
}

Result Surface::end_device_context() {
    if (!m_dc_out) return Result::no_dc;
    m_dc_out = false;
    note_written();
    return Result::ok;
}

void Surface::set_source_key(std::optional<SourceKey> key) {
    m_key = key;
    if (key)
        m_keyed_block.emplace(m_format.bytes_per_pixel(), *key);
    else
        m_keyed_block.reset();
    drop_runs();
}

const KeyRuns* Surface::key_runs_for_keyed_blit() {
    if (!m_key || !has_pixels()) return nullptr;
    // Set before any runs exist, because note_written resets the use count only when this is set.
    // Without it, one keyed use before a write and one after would add up to 2 and start a scan.
    m_described = true;
    if (m_runs) return &*m_runs;
    if (++m_keyed_uses_since_write < 2) return nullptr;
    m_runs = KeyRuns::build(pixels(), *m_key);
    return &*m_runs;
}

void Surface::drop_runs() {
    m_runs.reset();
    m_sprite_runs.clear();
    m_keyed_uses_since_write = 0;
    m_described = false;
}

Result Surface::flip(bool wait) {
    if (m_role != SurfaceRole::screen_primary || !m_back) return Result::not_flippable;
    if (is_lost() || m_back->is_lost()) return Result::surface_lost;
    if (is_busy() || m_back->is_busy()) return Result::surface_busy;
    if (take_still_drawing_answer()) return Result::still_drawing;
    DisplayPace& pace = DisplayPace::instance();
    // Asked before the swap, so that a still_drawing answer leaves both pictures in place and the
    // caller can flip again.
    if (!pace.before_show(wait)) return Result::still_drawing;
    m_pixels->swap(*m_back->m_pixels);
    // Both objects now have the other's pixels, so both drop their runs. note_written does not
    // show a front that has a back buffer, hence the explicit show.
    m_back->note_written();
    drop_runs();
    show();
    pace.after_show();
    return Result::ok;
}

void Surface::show() const {
    if (m_role == SurfaceRole::screen_primary && m_pixels) backend().show_full_screen(pixels());
}

} // namespace kivo::ddraw
