// GDI device contexts on a surface's pixels. While one is out the surface counts as
// locked; giving it back counts as a write (the key-run description is dropped, the screen
// shows the new picture).
#pragma once

#include <memory>

#include "core/ddraw/surface.h"
#include "platform/win_types.h"

namespace kivo::ddraw {

Result open_surface_dc(const std::shared_ptr<Surface>& surface, HDC& out);
// `dc` must be the context open_surface_dc gave for this surface (the caller keeps it).
Result close_surface_dc(Surface& surface, HDC dc);

} // namespace kivo::ddraw
