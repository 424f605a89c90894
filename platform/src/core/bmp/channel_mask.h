// One color channel of a bit-field pixel: which bits hold it, and how its value maps onto
// 0..255 (rounded to the nearest step, so a full channel of any width gives 255).
#pragma once

#include <cstdint>

namespace kivo::bmp {

struct ChannelMask {
    std::uint32_t mask = 0;
    int shift = 0; // position of the lowest bit of the mask
    int width = 0; // number of bits; 0 for a channel the pixel does not carry

    // A mask whose set bits are not one unbroken run has no meaning as a channel.
    static bool is_contiguous(std::uint32_t mask) {
        if (mask == 0) return true;
        std::uint32_t low = mask & (~mask + 1);
        std::uint32_t run = mask + low; // carries past the run; zero when the run ends at bit 31
        return (run & mask) == 0;
    }

    // Expects a contiguous mask.
    static ChannelMask of(std::uint32_t mask) {
        ChannelMask channel;
        channel.mask = mask;
        if (mask == 0) return channel;
        while (((mask >> channel.shift) & 1u) == 0)
            ++channel.shift;
        while (channel.shift + channel.width < 32 &&
               ((mask >> (channel.shift + channel.width)) & 1u))
            ++channel.width;
        return channel;
    }

    std::uint8_t to8(std::uint32_t pixel) const {
        if (width == 0) return 0;
        std::uint64_t max = (std::uint64_t{1} << width) - 1;
        std::uint64_t value = (pixel & mask) >> shift;
        return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
    }
};

} // namespace kivo::bmp
