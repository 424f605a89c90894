// The test panel's picture type: 8-bit red, green, blue and alpha per pixel, top row first.
// Everything the panel reads (the desktop, a window, a device context's bitmap) comes back
// as one, so tests compare, save and load them the same way whatever the pixels' format.
// Pixels read from the screen or a bitmap are opaque (alpha 255); only loaded PNG files
// may carry other alpha values.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "platform/win_types.h"

namespace kivo::panel {

struct Rgba {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    std::uint8_t a = 255;

    static constexpr Rgba from_colorref(COLORREF c) {
        return {GetRValue(c), GetGValue(c), GetBValue(c), 255};
    }
    constexpr COLORREF colorref() const { return RGB(r, g, b); }

    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a)
                   << ')';
    }
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<Rgba> pixels; // width × height, top row first

    // An image of the size, every pixel `fill`.
    static RgbaImage filled(int width, int height, Rgba fill);

    bool is_empty() const { return width <= 0 || height <= 0; }
    // The pixel at (x, y); (x, y) must lie inside the image.
    Rgba at(int x, int y) const { return pixels[index(x, y)]; }
    Rgba& at(int x, int y) { return pixels[index(x, y)]; }
    // The part inside `area` (image coordinates), cut to the image; empty when nothing is.
    RgbaImage cropped(const RECT& area) const;

    friend bool operator==(const RgbaImage&, const RgbaImage&) = default;

  private:
    std::size_t index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    }
};

} // namespace kivo::panel
