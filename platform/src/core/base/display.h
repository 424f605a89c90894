// The emulated display: the desktop's size and pixel format, and the mode that exclusive
// full screen has set. GDI reads the screen's format from here (screen device contexts,
// compatible bitmaps), DirectDraw sets and restores modes, and the window manager lays
// windows out on the desktop's size.
//
// A test can give the desktop another depth and a list of modes or depths the display
// refuses, so that every branch of a program's mode fallback can be driven.
#pragma once

#include <mutex>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"

namespace kivo {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bits_per_pixel = 0;
    friend bool operator==(const DisplayMode&, const DisplayMode&) = default;
};

// The pixel format the display uses at a depth: 16 bits is RGB565 unless the display was
// told to use RGB555 there.
PixelFormat display_format_for_depth(int bits_per_pixel, bool rgb555_at_16);

class Display {
  public:
    static Display& instance();

    // The desktop in windowed use. Defaults: the backend's desktop size, 32 bits.
    Size desktop_size() const;
    PixelFormat desktop_format() const;
    void set_desktop(Size size, int bits_per_pixel);

    // The format of the screen now: the full-screen mode's while one is set.
    PixelFormat screen_format() const;
    Size screen_size() const;

    // Sets an exclusive full-screen mode; false when the display refuses it.
    bool set_mode(const DisplayMode& mode);
    // Goes back to the desktop's own mode.
    void restore_desktop_mode();
    std::optional<DisplayMode> current_mode() const;

    // Test controls.
    void refuse_mode(const DisplayMode& mode); // exact mode
    void refuse_depth(int bits_per_pixel);     // any size at this depth
    void use_rgb555_at_16(bool on);
    void reset_refusals();

  private:
    Display();
    bool refused(const DisplayMode& mode) const;

    mutable std::mutex m_mutex;
    Size m_desktop_size;
    int m_desktop_bits = 32;
    std::optional<DisplayMode> m_mode;
    std::vector<DisplayMode> m_refused_modes;
    std::vector<int> m_refused_depths;
    bool m_rgb555_at_16 = false;
};

} // namespace kivo
