// The 640 × 480 pictures the surface benchmarks draw from, with the key colors they use.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace kivo::bench::pictures {

inline constexpr int W = 640, H = 480;
inline constexpr std::uint32_t key16 = 0xF81F, key32 = 0xFF00FF;

// Sprite-like: round opaque blobs on the key, about half the pixels opaque.
inline std::vector<std::uint32_t> blob_picture(std::uint32_t key, std::uint32_t value_mask) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(W * H), key);
    std::mt19937 rng(7);
    std::size_t opaque = 0;
    while (opaque < p.size() / 2) {
        int cx = static_cast<int>(rng() % W), cy = static_cast<int>(rng() % H);
        int r = 12 + static_cast<int>(rng() % 28);
        std::uint32_t color = (static_cast<std::uint32_t>(rng()) & value_mask) | 1u;
        if (color == key) color ^= 2;
        for (int y = std::max(0, cy - r); y < std::min(H, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(W, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
                    auto& px = p[static_cast<std::size_t>(y * W + x)];
                    if (px == key) ++opaque;
                    px = color;
                }
    }
    return p;
}

} // namespace kivo::bench::pictures
