// Small BMP files made in the test: a file header, a header of any version, masks, palette
// and pixel bytes, each field settable, so one test can tell one lie.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace kivo::bmp::testing {

struct BmpBuilder {
    std::uint32_t header_size = 40; // 12: OS/2 1.x core header (16-bit sizes, RGB triples)
    std::int32_t width = 4;
    std::int32_t height = 2;
    std::uint16_t planes = 1;
    std::uint16_t bits = 8;
    std::uint32_t compression = 0;
    std::uint32_t colors_used = 0;
    std::vector<std::uint32_t> masks;   // after a 40-byte header, inside longer ones
    std::vector<std::uint32_t> palette; // 0x00RRGGBB
    std::vector<std::uint8_t> pixels;
    std::optional<std::uint32_t> pixel_offset; // default: right after the palette

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> out;
        auto u8 = [&](std::uint32_t v) { out.push_back(static_cast<std::uint8_t>(v)); };
        auto u16 = [&](std::uint32_t v) {
            u8(v);
            u8(v >> 8);
        };
        auto u32 = [&](std::uint32_t v) {
            u16(v);
            u16(v >> 16);
        };
        const bool core = header_size == 12;
        const std::size_t masks_after = header_size == 40 ? masks.size() * 4 : 0;
        const std::size_t entry = core ? 3 : 4;
        const std::uint32_t offset = pixel_offset.value_or(
            static_cast<std::uint32_t>(14 + header_size + masks_after + palette.size() * entry));

        u16(0x4D42);
        u32(0); // file size: readers ignore it
        u32(0);
        u32(offset);
        const std::size_t header_start = out.size();
        u32(header_size);
        if (core) {
            u16(static_cast<std::uint32_t>(width));
            u16(static_cast<std::uint32_t>(height));
            u16(planes);
            u16(bits);
        } else {
            u32(static_cast<std::uint32_t>(width));
            u32(static_cast<std::uint32_t>(height));
            u16(planes);
            u16(bits);
            u32(compression);
            u32(0); // image size
            u32(2835);
            u32(2835);
            u32(colors_used);
            u32(0);
            if (header_size > 40)
                for (std::uint32_t m : masks)
                    u32(m);
        }
        out.resize(header_start + header_size, 0); // cuts short OS/2 2.x headers, pads long ones
        if (header_size == 40)
            for (std::uint32_t m : masks)
                u32(m);
        for (std::uint32_t color : palette) {
            u8(color);
            u8(color >> 8);
            u8(color >> 16);
            if (!core) u8(0);
        }
        if (out.size() < offset) out.resize(offset, 0);
        out.insert(out.end(), pixels.begin(), pixels.end());
        return out;
    }
};

} // namespace kivo::bmp::testing
