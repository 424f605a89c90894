// Reading and writing single pixels of any format: raw values in and out of pixel memory,
// and raw values to and from colors. Used where pixels come one at a time (SetPixel,
// GetPixel, indexed formats, the reference row converter); whole rows of the common
// formats go through the row converters instead.
#pragma once

#include <cstdint>
#include <vector>

#include "core/pixels/color.h"
#include "core/pixels/pixel_format.h"

namespace kivo {

// The raw value of pixel x of a row (indexed formats: the palette index; the first pixel
// of a byte is in its high bits).
std::uint32_t load_pixel(const std::uint8_t* row, int x, int bits_per_pixel);
void store_pixel(std::uint8_t* row, int x, int bits_per_pixel, std::uint32_t value);

// Colors to and from raw values of one format. Indexed formats map a color to the nearest
// palette entry (the first of equally near ones); an index past the palette reads black.
class PixelCodec {
  public:
    PixelCodec(const PixelFormat& format, const PaletteEntry* palette, int palette_size);
    explicit PixelCodec(const PixelView& view)
        : PixelCodec(view.format, view.palette, view.palette_size) {}

    std::uint32_t encode(Rgb color) const;
    Rgb decode(std::uint32_t raw) const;
    const PixelFormat& format() const { return m_format; }

  private:
    PixelFormat m_format;
    ChannelField m_red, m_green, m_blue;
    std::vector<Rgb> m_palette;
};

// The nearest entry of a palette to a color: squared distance over the three channels.
int nearest_palette_index(const std::vector<Rgb>& palette, Rgb color);

} // namespace kivo
