/*
 * Keeps one process-wide record of the desktop's size and depth, the full-screen mode if one is
 * set, and the modes to refuse. Pixel formats are not stored but worked out from the depth on each
 * query. Public members lock the same mutex, so each call sees a consistent state, though two
 * calls in a row may straddle a change.
 */
#include "core/base/display.h"

#include <algorithm>

#include "core/backend.h"

namespace kivo {

// A depth other than 8, 16 or 24 gets the 32-bit format, so callers must check depths themselves
// where that matters.
PixelFormat display_format_for_depth(int bits_per_pixel, bool rgb555_at_16) {
    switch (bits_per_pixel) {
    case 8:
        return formats::indexed8;
    case 16:
        return rgb555_at_16 ? formats::rgb555 : formats::rgb565;
    case 24:
        return formats::bgr24;
    default:
        return formats::xrgb8888;
    }
}

// Never destroyed: a static object that leaves exclusive mode while the process exits
// (an application object releasing its DirectDraw object) still puts the mode back.
Display& Display::instance() {
    static Display& display = *new Display;
    return display;
}

// The backend is asked for its size just once; later changes come through set_desktop.
Display::Display() : m_desktop_size(backend().desktop_size()) {}

Size Display::desktop_size() const {
    std::lock_guard lock(m_mutex);
    return m_desktop_size;
}

PixelFormat Display::desktop_format() const {
    std::lock_guard lock(m_mutex);
    return display_format_for_depth(m_desktop_bits, m_rgb555_at_16);
}

void Display::set_desktop(Size size, int bits_per_pixel) {
    std::lock_guard lock(m_mutex);
    m_desktop_size = size;
    m_desktop_bits = bits_per_pixel;
}

PixelFormat Display::screen_format() const {
    std::lock_guard lock(m_mutex);
    // With a 16-bit mode set over a 32-bit desktop this gives RGB565 by default, while
    // desktop_format still gives XRGB8888.
    return display_format_for_depth(m_mode ? m_mode->bits_per_pixel : m_desktop_bits,
                                    m_rgb555_at_16);
}

Size Display::screen_size() const {
    std::lock_guard lock(m_mutex);
    return m_mode ? Size{m_mode->width, m_mode->height} : m_desktop_size;
}

// A refused or malformed request leaves the mode that was set before in place.
bool Display::set_mode(const DisplayMode& mode) {
    std::lock_guard lock(m_mutex);
    if (mode.width <= 0 || mode.height <= 0 || refused(mode)) return false;
    switch (mode.bits_per_pixel) {
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    m_mode = mode;
    return true;
}

void Display::restore_desktop_mode() {
    std::lock_guard lock(m_mutex);
    // With no mode stored, the screen queries fall back to the desktop's values.
    m_mode.reset();
}

std::optional<DisplayMode> Display::current_mode() const {
    std::lock_guard lock(m_mutex);
    return m_mode;
}

// Consulted by set_mode only, so a mode that is already set stays.
void Display::refuse_mode(const DisplayMode& mode) {
    std::lock_guard lock(m_mutex);
    m_refused_modes.push_back(mode);
}

void Display::refuse_depth(int bits_per_pixel) {
    std::lock_guard lock(m_mutex);
    m_refused_depths.push_back(bits_per_pixel);
}

void Display::use_rgb555_at_16(bool on) {
    std::lock_guard lock(m_mutex);
    m_rgb555_at_16 = on;
}

void Display::reset_refusals() {
    std::lock_guard lock(m_mutex);
    m_refused_modes.clear();
    m_refused_depths.clear();
}

// The caller must hold m_mutex; locking it again here would be undefined, as std::mutex is not
// recursive.
bool Display::refused(const DisplayMode& mode) const {
    return std::find(m_refused_modes.begin(), m_refused_modes.end(), mode) !=
               m_refused_modes.end() ||
           std::find(m_refused_depths.begin(), m_refused_depths.end(), mode.bits_per_pixel) !=
               m_refused_depths.end();
}

} // namespace kivo
