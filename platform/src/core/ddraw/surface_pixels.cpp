/*
 * Allocates and owns the pixel memory of a surface and keeps a ready-made view of it. The view has
 * a raw pointer into the owned memory, so the two must change together. 8-bit surfaces share one
 * fixed palette, built on first use.
 */
#include "core/ddraw/surface_pixels.h"

#include <array>
#include <cstring>

namespace kivo::ddraw {

std::optional<SurfacePixels> SurfacePixels::allocate(Size size, PixelFormat format) {
    if (size.width <= 0 || size.height <= 0 || size.width > max_surface_side ||
        size.height > max_surface_side)
        return std::nullopt;
    std::size_t row_bytes =
        static_cast<std::size_t>(size.width) * static_cast<std::size_t>(format.bytes_per_pixel());
    // Rounds the row up to 4 bytes and the total up to 64, since aligned_alloc wants a multiple of
    // its alignment. A 3 by 5 surface at 16 bits has 6-byte rows, a pitch of 8, and 40 bytes
    // rounded up to 64.
    std::size_t pitch = (row_bytes + 3) & ~std::size_t{3};
    std::size_t total = (pitch * static_cast<std::size_t>(size.height) + 63) & ~std::size_t{63};
    auto* bits = static_cast<std::uint8_t*>(std::aligned_alloc(64, total));
    if (!bits) return std::nullopt;
    std::memset(bits, 0, total);
    return SurfacePixels(bits, size, format, static_cast<std::ptrdiff_t>(pitch));
}

SurfacePixels::SurfacePixels(std::uint8_t* bits, Size size, PixelFormat format,
                             std::ptrdiff_t pitch)
    : m_bits(bits), m_size(size), m_format(format), m_pitch(pitch) {
    m_view.bits = m_bits.get();
    m_view.width = m_size.width;
    m_view.height = m_size.height;
    m_view.pitch = m_pitch;
    m_view.format = m_format;
    if (m_format.bits_per_pixel == 8) {
        m_view.palette = indexed8_palette();
        m_view.palette_size = 256;
    }
}

void SurfacePixels::swap(SurfacePixels& other) noexcept {
    std::swap(m_bits, other.m_bits);
    std::swap(m_size, other.m_size);
    std::swap(m_format, other.m_format);
    std::swap(m_pitch, other.m_pitch);
    // Left out, the view would still point at the memory that now belongs to the other object.
    std::swap(m_view, other.m_view);
}

const PaletteEntry* indexed8_palette() {
    static const std::array<PaletteEntry, 256> palette = [] {
        std::array<PaletteEntry, 256> entries{};
        for (int i = 0; i < 256; ++i) {
            // Index 229 splits into r 7, g 1, b 1 and becomes blue 85, green 36, red 255.
            int r = (i >> 5) & 7, g = (i >> 2) & 7, b = i & 3;
            entries[i] = {static_cast<std::uint8_t>(b * 255 / 3),
                          static_cast<std::uint8_t>(g * 255 / 7),
                          static_cast<std::uint8_t>(r * 255 / 7), 0};
        }
        return entries;
    }();
    return palette.data();
}

} // namespace kivo::ddraw
