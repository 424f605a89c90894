// The memory of one surface: rows of pixels in one of the display's formats, 64-byte
// aligned, each row a multiple of 4 bytes long (as device-independent bitmaps are, so that
// a 640-pixel row at 16 bits is exactly 1,280 bytes).
#pragma once

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"

namespace kivo::ddraw {

// The largest side a surface may have; keeps every size and offset in 32-bit range.
constexpr int max_surface_side = 16384;

class SurfacePixels {
  public:
    // Zero-filled memory for `size` pixels of `format`; empty when the size is out of
    // range or the memory cannot be had.
    static std::optional<SurfacePixels> allocate(Size size, PixelFormat format);

    // The whole memory (kept, not made per call: every blit asks for it).
    const PixelView& view() const { return m_view; }
    Size size() const { return m_size; }
    const PixelFormat& format() const { return m_format; }
    std::ptrdiff_t pitch() const { return m_pitch; }

    // Exchanges the memory of two surfaces of the same size and format (a flip).
    void swap(SurfacePixels& other) noexcept;

  private:
    struct Free {
        void operator()(std::uint8_t* bits) const { std::free(bits); }
    };
    SurfacePixels(std::uint8_t* bits, Size size, PixelFormat format, std::ptrdiff_t pitch);

    std::unique_ptr<std::uint8_t, Free> m_bits;
    Size m_size;
    PixelFormat m_format;
    std::ptrdiff_t m_pitch = 0;
    PixelView m_view;
};

// The palette of 8-bit surfaces: 3 bits of red, 3 of green, 2 of blue.
const PaletteEntry* indexed8_palette();

// The bits of a pixel value that carry its color (the key compares only these).
constexpr std::uint32_t color_bits_mask(const PixelFormat& format) {
    if (format.is_indexed()) return (1u << format.bits_per_pixel) - 1;
    return format.red_mask | format.green_mask | format.blue_mask;
}

// The bits a pixel value of this format can have at all.
constexpr std::uint32_t pixel_value_mask(const PixelFormat& format) {
    return format.bits_per_pixel >= 32 ? 0xFFFFFFFFu : (1u << format.bits_per_pixel) - 1;
}

} // namespace kivo::ddraw
