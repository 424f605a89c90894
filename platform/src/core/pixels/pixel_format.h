// Pixel formats and views of pixel memory, shared by GDI bitmaps, DirectDraw surfaces and
// the window manager's window images.
//
// A format is its bit count and, for direct-color formats, the red, green and blue masks;
// indexed formats (1, 4 and 8 bits) carry a palette instead. The four display formats are
// named constants; DIB sections may have any masks their creator gives.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivo {

struct PaletteEntry {
    std::uint8_t blue;
    std::uint8_t green;
    std::uint8_t red;
    std::uint8_t reserved;
};

struct PixelFormat {
    int bits_per_pixel = 32;
    std::uint32_t red_mask = 0;
    std::uint32_t green_mask = 0;
    std::uint32_t blue_mask = 0;
    std::uint32_t alpha_mask = 0;

    constexpr bool is_indexed() const { return bits_per_pixel <= 8; }
    constexpr int bytes_per_pixel() const { return (bits_per_pixel + 7) / 8; }
    friend constexpr bool operator==(const PixelFormat&, const PixelFormat&) = default;
};

namespace formats {
constexpr PixelFormat rgb565{16, 0xF800, 0x07E0, 0x001F, 0};
constexpr PixelFormat rgb555{16, 0x7C00, 0x03E0, 0x001F, 0};
constexpr PixelFormat bgr24{24, 0xFF0000, 0x00FF00, 0x0000FF, 0};
constexpr PixelFormat xrgb8888{32, 0xFF0000, 0x00FF00, 0x0000FF, 0};
constexpr PixelFormat indexed8{8, 0, 0, 0, 0};
constexpr PixelFormat indexed4{4, 0, 0, 0, 0};
constexpr PixelFormat indexed1{1, 0, 0, 0, 0};
} // namespace formats

// A view of pixel memory owned elsewhere. Rows are `pitch` bytes apart, top row first;
// a bottom-up bitmap is viewed with its last row first and a negative pitch.
struct PixelView {
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t pitch = 0;
    PixelFormat format;
    const PaletteEntry* palette = nullptr;
    int palette_size = 0;

    std::uint8_t* row(int y) const { return bits + pitch * y; }
};

} // namespace kivo
