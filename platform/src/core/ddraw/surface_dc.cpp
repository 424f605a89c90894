/*
 * Lends a surface's pixels out as an HDC: opening marks the surface busy and wraps it in a target
 * that shares its ownership, and closing destroys the context before the surface counts as
 * written.
 */
#include "core/ddraw/surface_dc.h"

#include "core/gdi/draw_target.h"

namespace kivo::ddraw {
namespace {

class SurfaceTarget final : public gdi::DrawTarget {
  public:
    explicit SurfaceTarget(std::shared_ptr<Surface> surface) : m_surface(std::move(surface)) {}
    PixelView pixels() override { return m_surface->pixels(); }

  private:
    // Keeps the pixels alive while the context exists, even past the surface's release.
    std::shared_ptr<Surface> m_surface;
};

} // namespace

Result open_surface_dc(const std::shared_ptr<Surface>& surface, HDC& out) {
    if (Result r = surface->begin_device_context(); r != Result::ok) return r;
    out =
        gdi::create_target_dc(std::make_shared<SurfaceTarget>(surface), {0, 0}, surface->bounds());
    if (!out) {
        // Takes the busy mark back, or later locks would be refused.
        surface->end_device_context();
        return Result::cannot_create_dc;
    }
    return Result::ok;
}

Result close_surface_dc(Surface& surface, HDC dc) {
    if (!surface.has_device_context()) return Result::no_dc;
    // On failure the surface stays marked, so the caller can still close it with the right
    // context.
    if (!gdi::destroy_target_dc(dc)) return Result::invalid_params;
    return surface.end_device_context();
}

} // namespace kivo::ddraw
