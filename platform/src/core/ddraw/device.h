// A DirectDraw object in the core: its cooperative level, the display mode it set, and the
// creation of surfaces in the display's format.
//
// Exclusive mode belongs to one object at a time, process-wide: an object that takes it
// takes it from any other, and only the holder's leaving restores the desktop's mode.
// A change of display mode (setting one, or going back to the desktop's) loses every
// surface, as it does on the screen it stands for.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/base/display.h"
#include "core/ddraw/surface.h"

namespace kivo::ddraw {

enum class CooperativeLevel { unset, normal, exclusive };

struct SurfaceRequest {
    enum class Kind { offscreen, primary, flipping_primary } kind = Kind::offscreen;
    Size size;                         // off-screen surfaces
    std::optional<PixelFormat> format; // off-screen surfaces; none: the display's
};

class Device {
  public:
    Device() = default;
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;
    // Leaves exclusive mode if this object holds it.
    ~Device();

    // Going back to normal from exclusive restores the desktop's mode and leaves full
    // screen. The window it is given for is checked by the caller.
    Result set_cooperative_level(CooperativeLevel level);
    CooperativeLevel level() const;

    Result set_display_mode(const DisplayMode& mode);
    Result restore_display_mode();

    Result create_surface(const SurfaceRequest& request, std::shared_ptr<Surface>& out);

  private:
    void leave_exclusive();

    CooperativeLevel m_level = CooperativeLevel::unset;
    std::weak_ptr<Surface> m_primary;
};

// The formats off-screen surfaces may ask for.
bool is_surface_format(const PixelFormat& format);

} // namespace kivo::ddraw
