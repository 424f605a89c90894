// Pictures for the blitter tests: surfaces of pixels, reading and writing one pixel, the
// test key of a format, and comparing two pictures pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/ddraw/pixel_access.h"
#include "core/ddraw/source_key.h"
#include "core/ddraw/surface_pixels.h"

namespace kivo::ddraw::test {

inline SurfacePixels make(Size size, PixelFormat format) {
    return *SurfacePixels::allocate(size, format);
}

inline std::uint32_t at(const PixelView& v, int x, int y) {
    const int b = v.format.bytes_per_pixel();
    return load_pixel(v.row(y) + x * b, b);
}

inline void set(const PixelView& v, int x, int y, std::uint32_t p) {
    const int b = v.format.bytes_per_pixel();
    store_pixel(v.row(y) + x * b, b, p);
}

// Every pixel of `v` from a function of its place.
template <typename Paint> void paint_each(const PixelView& v, Paint paint) {
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x)
            set(v, x, y, paint(x, y));
}

// The key the tests leave out: magenta as far as the format holds it.
inline SourceKey key_for(const PixelFormat& format) {
    const std::uint32_t mask = color_bits_mask(format);
    return {0xF81F & mask & pixel_value_mask(format), 0xF81F & mask & pixel_value_mask(format),
            mask};
}

inline ::testing::AssertionResult same_pixels(const PixelView& a, const PixelView& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (at(a, x, y) != at(b, x, y))
                return ::testing::AssertionFailure()
                       << "first difference at (" << x << ", " << y << "): " << std::hex
                       << at(a, x, y) << " vs " << at(b, x, y);
    return ::testing::AssertionSuccess();
}

} // namespace kivo::ddraw::test
