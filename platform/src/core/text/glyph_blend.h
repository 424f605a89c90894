// The inner loop of text painting: one row of a glyph's coverage blended into pixels in the
// text color, at the two formats frames are drawn in. A plain version mixes every pixel;
// the SIMD version mixes eight (RGB565) or four (XRGB8888) at a time and leaves a vector
// of empty coverage alone and fills one of full coverage, which gives the same pixels: at
// those coverages the mix leaves the pixel or takes the color exactly.
#pragma once

#include <cstdint>
#include <vector>

namespace kivo::text {

struct GlyphBlends {
    const char* name;
    // RGB565: each channel moves from the pixel towards the color by weight
    // (coverage + 4) / 8 of 32, rounded down.
    void (*rgb565)(std::uint16_t* pixels, const std::uint8_t* coverage, int count,
                   std::uint16_t color);
    // XRGB8888: each channel is (color × coverage + pixel × (255 − coverage)) / 255,
    // rounded; the unused top byte is kept.
    void (*xrgb8888)(std::uint32_t* pixels, const std::uint8_t* coverage, int count,
                     std::uint32_t color);
};

// The blends the painter uses: the widest set this processor runs, chosen once.
const GlyphBlends& glyph_blends();

// Every set this processor can run, plain first; tests hold each against the plain one.
std::vector<const GlyphBlends*> available_glyph_blends();

} // namespace kivo::text
