// The headers of a BMP file, read and checked: one description of where the palette and the
// pixels are and how the pixels are coded, whichever header version the file uses (OS/2 1.x
// core header, OS/2 2.x header of 16 to 64 bytes, the 40-byte info header and its 52-, 56-,
// 108- and 124-byte successors).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/bmp/bmp_image.h"
#include "core/bmp/byte_reader.h"

namespace kivo::bmp {

enum class FileCompression { rgb, rle8, rle4, bitfields };

struct BitMasks {
    std::uint32_t red = 0;
    std::uint32_t green = 0;
    std::uint32_t blue = 0;
    std::uint32_t alpha = 0;
};

struct BmpHeader {
    std::int32_t width = 0;
    std::int32_t height = 0; // positive
    bool top_down = false;
    int bits_per_pixel = 0;
    FileCompression compression = FileCompression::rgb;
    BitMasks masks;                     // 16 and 32 bits: from the file or the defaults
    std::size_t palette_offset = 0;     // first palette entry
    std::size_t palette_entries = 0;    // entries present in the file, at most 2^bits
    std::size_t palette_entry_size = 4; // 3 for the core header's RGB triples
    std::size_t pixel_offset = 0;       // first byte of pixel data, inside the file
};

// Checks every field that decides a size or an offset; on success fills `out`.
DecodeError parse_header(const ByteReader& file, const DecodeLimits& limits, BmpHeader& out);

} // namespace kivo::bmp
