// Colors between COLORREF values (red in the low byte) and the fields of a pixel format.
//
// A channel of n bits is written from an 8-bit value by keeping its top n bits, and read
// back by bit replication (the n bits repeated down to 8), so white stays white and black
// stays black at every depth, and 8-bit channels go through exactly.
#pragma once

#include <cstdint>

namespace kivo {

struct Rgb {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
    friend constexpr bool operator==(const Rgb&, const Rgb&) = default;
};

constexpr Rgb rgb_from_colorref(std::uint32_t c) {
    return {static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c >> 8),
            static_cast<std::uint8_t>(c >> 16)};
}
constexpr std::uint32_t colorref_from_rgb(Rgb c) {
    return std::uint32_t{c.r} | (std::uint32_t{c.g} << 8) | (std::uint32_t{c.b} << 16);
}

// Where a channel lives in a pixel value: `bits` bits from bit `shift` up.
struct ChannelField {
    int shift = 0;
    int bits = 0;

    // Taken from a mask; a mask with holes keeps its lowest run of bits.
    static constexpr ChannelField from_mask(std::uint32_t mask) {
        if (mask == 0) return {};
        int shift = 0;
        while (!(mask & 1u)) {
            mask >>= 1;
            ++shift;
        }
        int bits = 0;
        while (mask & 1u) {
            mask >>= 1;
            ++bits;
        }
        return {shift, bits};
    }

    constexpr std::uint32_t encode(std::uint8_t value) const {
        if (bits == 0) return 0;
        std::uint32_t v =
            bits <= 8 ? std::uint32_t{value} >> (8 - bits) : replicate_up(value, bits);
        return v << shift;
    }

    constexpr std::uint8_t decode(std::uint32_t pixel) const {
        if (bits == 0) return 0;
        std::uint32_t v = (pixel >> shift) & ((bits >= 32) ? 0xFFFFFFFFu : ((1u << bits) - 1));
        if (bits >= 8) return static_cast<std::uint8_t>(v >> (bits - 8));
        std::uint32_t out = 0;
        int filled = 0;
        while (filled < 8) {
            out = (out << bits) | v;
            filled += bits;
        }
        return static_cast<std::uint8_t>(out >> (filled - 8));
    }

  private:
    // Widens an 8-bit value to more bits by repeating it.
    static constexpr std::uint32_t replicate_up(std::uint8_t value, int to_bits) {
        std::uint64_t out = 0;
        int filled = 0;
        while (filled < to_bits) {
            out = (out << 8) | value;
            filled += 8;
        }
        return static_cast<std::uint32_t>(out >> (filled - to_bits));
    }
};

} // namespace kivo
