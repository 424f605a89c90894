// A small owned pixel buffer for drawing tests, in any direct or 8-bit palette format.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"
#include "core/text/text_painter.h"

namespace kivo::text::testing_support {

// Pixels are stored top row first, and a new canvas is all zero bytes. The accessors do not check
// coordinates: callers must keep x and y inside bounds().
class Canvas {
  public:
    // Rows are padded to whole 32-bit units: 3 pixels of 16 bits are 48 bits, (48 + 31) / 32 * 4 =
    // 8 bytes, of which 6 hold pixels.
    Canvas(int width, int height, PixelFormat format = formats::xrgb8888)
        : m_format(format), m_width(width), m_height(height),
          m_pitch((width * format.bits_per_pixel + 31) / 32 * 4),
          m_bytes(static_cast<std::size_t>(m_pitch) * height) {
        if (format.is_indexed()) {
            // A gray ramp, so that colors can be read back as levels.
            const int entries = 1 << format.bits_per_pixel;
            for (int i = 0; i < entries; ++i) {
                // Spreads the indices over 0 to 255: with 4 bits there are 16 entries in steps of
                // 17, so index 15 gives 255.
                const auto level = static_cast<std::uint8_t>(i * 255 / (entries - 1));
                m_palette.push_back({level, level, level, 0});
            }
        }
    }

    // The view borrows the pixels and the palette, so it must not outlive the canvas.
    PixelView view() {
        PixelView v;
        v.bits = m_bytes.data();
        v.width = m_width;
        v.height = m_height;
        v.pitch = m_pitch;
        v.format = m_format;
        v.palette = m_palette.empty() ? nullptr : m_palette.data();
        v.palette_size = static_cast<int>(m_palette.size());
        return v;
    }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    // The raw pixel value at (x, y) (a palette index for palette formats).
    std::uint32_t raw(int x, int y) const {
        const int bits = m_format.bits_per_pixel;
        const std::uint8_t* row = m_bytes.data() + static_cast<std::ptrdiff_t>(y) * m_pitch;
        if (bits < 8) {
            // The leftmost pixel sits in the highest bits: with 4 bits per pixel, x = 0 gives
            // shift 4 and x = 1 gives shift 0.
            const int shift = 8 - bits * (x % (8 / bits) + 1);
            return (row[x * bits / 8] >> shift) & ((1u << bits) - 1);
        }
        // Whole-byte pixels are put together with the lowest byte first, as set_raw stores them.
        std::uint32_t value = 0;
        for (int i = 0; i < bits / 8; ++i)
            value |= std::uint32_t{row[x * bits / 8 + i]} << (8 * i);
        return value;
    }

    // The pixel as 8-bit red, green and blue.
    Rgb rgb(int x, int y) const {
        const std::uint32_t value = raw(x, y);
        if (m_format.is_indexed()) {
            // In range because raw() returns fewer than 1 << bits values and the palette has that
            // many entries.
            const PaletteEntry& e = m_palette[value];
            return {e.red, e.green, e.blue};
        }
        return {channel(value, m_format.red_mask), channel(value, m_format.green_mask),
                channel(value, m_format.blue_mask)};
    }

    void fill_raw(std::uint32_t value) {
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                set_raw(x, y, value);
    }
    void set_raw(int x, int y, std::uint32_t value) {
        const int bits = m_format.bits_per_pixel;
        std::uint8_t* row = m_bytes.data() + static_cast<std::ptrdiff_t>(y) * m_pitch;
        if (bits < 8) {
            const int shift = 8 - bits * (x % (8 / bits) + 1);
            std::uint8_t& byte = row[x * bits / 8];
            const auto mask = static_cast<std::uint8_t>(((1u << bits) - 1) << shift);
            // Replaces only this pixel's bits and keeps its neighbours in the byte; excess bits of
            // `value` are masked off.
            byte = static_cast<std::uint8_t>((byte & ~mask) | ((value << shift) & mask));
            return;
        }
        for (int i = 0; i < bits / 8; ++i)
            row[x * bits / 8 + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    // The smallest rectangle holding every pixel whose raw value is not `background`.
    Rect changed_box(std::uint32_t background) const {
        // The edges start inside out, so the first differing pixel sets all four. Right and bottom
        // are exclusive: a lone pixel at (5, 7) gives edges 5, 7, 6, 8. With no such pixel, right
        // stays 0 and the result is empty.
        int left = m_width, top = m_height, right = 0, bottom = 0;
        for (int y = 0; y < m_height; ++y)
            for (int x = 0; x < m_width; ++x)
                if (raw(x, y) != background) {
                    left = std::min(left, x), top = std::min(top, y);
                    right = std::max(right, x + 1), bottom = std::max(bottom, y + 1);
                }
        return right > left ? Rect::from_edges(left, top, right, bottom) : Rect{};
    }

    // Compares the stored bytes only, row padding included, and not size, format or palette.
    bool same_pixels(const Canvas& other) const { return m_bytes == other.m_bytes; }

  private:
    // Scales a channel to 0 to 255, rounding down: for 0x1234 and mask 0x07E0 the shift is 5, the
    // maximum 63 and the field 17, which gives 68. A zero mask must return early, or the shift
    // loop would find no set bit to stop at.
    static std::uint8_t channel(std::uint32_t value, std::uint32_t mask) {
        if (!mask) return 0;
        int shift = 0;
        while (!(mask >> shift & 1))
            ++shift;
        const std::uint32_t max = mask >> shift;
        return static_cast<std::uint8_t>(((value & mask) >> shift) * 255 / max);
    }

    PixelFormat m_format;
    int m_width, m_height;
    // Must stay declared before m_bytes, whose initializer reads it.
    std::ptrdiff_t m_pitch;
    std::vector<std::uint8_t> m_bytes;
    std::vector<PaletteEntry> m_palette;
};

} // namespace kivo::text::testing_support
