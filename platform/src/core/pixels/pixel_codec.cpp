/*
 * Reads and writes raw pixel values in rows of 1, 4, 8, 16, 24 or 32 bits per pixel and converts
 * between those values and colors. Conversion has two paths: an indexed format searches or looks
 * up a private copy of the palette, while the others shift each channel through the fields worked
 * out from the format's masks. The row functions do no bounds checks, so the caller must keep x
 * inside the row.
 */
#include "core/pixels/pixel_codec.h"

#include <cstring>
#include <limits>

namespace kivo {

std::uint32_t load_pixel(const std::uint8_t* row, int x, int bits_per_pixel) {
    switch (bits_per_pixel) {
    case 1:
        // The leftmost pixel sits in the highest bit: x = 10 reads byte 1, bit 5.
        return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4:
        return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xFu;
    case 8:
        return row[x];
    case 16: {
        // memcpy allows a row at an odd address, which a cast pointer would not.
        std::uint16_t v;
        std::memcpy(&v, row + 2 * x, 2);
        return v;
    }
    case 24: {
        const std::uint8_t* p = row + 3 * x;
        return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
    }
    default: {
        std::uint32_t v;
        std::memcpy(&v, row + 4 * x, 4);
        return v;
    }
    }
}

void store_pixel(std::uint8_t* row, int x, int bits_per_pixel, std::uint32_t value) {
    switch (bits_per_pixel) {
    case 1: {
        std::uint8_t bit = static_cast<std::uint8_t>(0x80u >> (x & 7));
        // Only this pixel's bit changes; the other seven belong to its neighbours.
        row[x >> 3] =
            static_cast<std::uint8_t>((value & 1u) ? (row[x >> 3] | bit) : (row[x >> 3] & ~bit));
        break;
    }
    case 4: {
        std::uint8_t& byte = row[x >> 1];
        byte = (x & 1) ? static_cast<std::uint8_t>((byte & 0xF0u) | (value & 0xFu))
                       : static_cast<std::uint8_t>((byte & 0x0Fu) | ((value & 0xFu) << 4));
        break;
    }
    case 8:
        row[x] = static_cast<std::uint8_t>(value);
        break;
    case 16: {
        std::uint16_t v = static_cast<std::uint16_t>(value);
        std::memcpy(row + 2 * x, &v, 2);
        break;
    }
    case 24: {
        std::uint8_t* p = row + 3 * x;
        p[0] = static_cast<std::uint8_t>(value);
        p[1] = static_cast<std::uint8_t>(value >> 8);
        p[2] = static_cast<std::uint8_t>(value >> 16);
        break;
    }
    default:
        std::memcpy(row + 4 * x, &value, 4);
        break;
    }
}

PixelCodec::PixelCodec(const PixelFormat& format, const PaletteEntry* palette, int palette_size)
    : m_format(format), m_red(ChannelField::from_mask(format.red_mask)),
      m_green(ChannelField::from_mask(format.green_mask)),
      m_blue(ChannelField::from_mask(format.blue_mask)) {
    // An indexed format without a palette keeps an empty copy: encode then gives index 0 and
    // decode gives black.
    if (format.is_indexed() && palette) {
        m_palette.reserve(static_cast<std::size_t>(palette_size));
        for (int i = 0; i < palette_size; ++i)
            m_palette.push_back({palette[i].red, palette[i].green, palette[i].blue});
    }
}

std::uint32_t PixelCodec::encode(Rgb color) const {
    if (m_format.is_indexed())
        return static_cast<std::uint32_t>(nearest_palette_index(m_palette, color));
    // With a red mask of 0xF800, red 255 becomes 31 and lands at bit 11, giving 0xF800.
    return m_red.encode(color.r) | m_green.encode(color.g) | m_blue.encode(color.b);
}

Rgb PixelCodec::decode(std::uint32_t raw) const {
    // An index past the palette's end reads as black.
    if (m_format.is_indexed()) return raw < m_palette.size() ? m_palette[raw] : Rgb{};
    return {m_red.decode(raw), m_green.decode(raw), m_blue.decode(raw)};
}

int nearest_palette_index(const std::vector<Rgb>& palette, Rgb color) {
    int best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (std::size_t i = 0; i < palette.size(); ++i) {
        int dr = palette[i].r - color.r, dg = palette[i].g - color.g, db = palette[i].b - color.b;
        int distance = dr * dr + dg * dg + db * db;
        // The strict comparison keeps the lowest index among equal distances. The largest distance
        // is 3 * 255 * 255 = 195075, well within an int.
        if (distance < best_distance) {
            best_distance = distance;
            best = static_cast<int>(i);
            if (distance == 0) break;
        }
    }
    return best;
}

} // namespace kivo
