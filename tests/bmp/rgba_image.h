// Pictures as the tests compare them: 8-bit red, green, blue and alpha, top row first.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "core/bmp/bmp_image.h"

namespace kivo::bmp::testing {

struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend bool operator==(const Rgba&, const Rgba&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rgba& c) {
        return out << '(' << int(c.r) << ',' << int(c.g) << ',' << int(c.b) << ',' << int(c.a)
                   << ')';
    }
};

struct RgbaImage {
    int width = 0;
    int height = 0;
    bool has_alpha = false;
    std::vector<Rgba> pixels; // width * height, top row first

    Rgba at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads a PNG file at 8 bits per channel (palettes and gray expanded, 16-bit samples scaled
// with rounding); false when the file cannot be read.
bool read_png(const std::string& path, RgbaImage& out);

// The color a DIB viewer shows for pixel (x, y), y = 0 being the top row: the palette entry of
// an index, or each masked channel scaled to 0..255. Alpha is 255 unless the format has an
// alpha mask. Reads only inside `image.bits` and `image.palette`, and fails the test if an
// index has no palette entry.
Rgba pixel_at(const DecodedBitmap& image, int x, int y);

RgbaImage to_rgba(const DecodedBitmap& image);

} // namespace kivo::bmp::testing
