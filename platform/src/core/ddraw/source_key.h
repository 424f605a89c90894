// A source color key as the blitters use it: pixel values whose color bits lie in
// [low, high] are left out. The usual key has low == high.
#pragma once

#include <cstdint>

namespace kivo::ddraw {

struct SourceKey {
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    std::uint32_t mask = 0xFFFFFFFF; // the bits of a pixel that are compared

    constexpr bool is_single() const { return (low & mask) == (high & mask); }
    constexpr bool leaves_out(std::uint32_t pixel) const {
        std::uint32_t p = pixel & mask;
        return p >= (low & mask) && p <= (high & mask);
    }
    friend constexpr bool operator==(const SourceKey&, const SourceKey&) = default;
};

} // namespace kivo::ddraw
