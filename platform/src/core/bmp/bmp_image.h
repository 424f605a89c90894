// What the BMP decoder hands back: an image already laid out as a device-independent bitmap,
// so that the caller only has to create a DIB of the same description and copy the rows in.
//
// The decoder never returns a format a DIB section cannot hold. Files in such a format are
// converted on the way: 2-bit indexed rows become 8-bit indexed rows (same palette, padded),
// RLE8 and RLE4 streams are expanded into 8- and 4-bit indexed rows, and bit-field layouts
// other than 5-5-5 and 5-6-5 (16 bits) or 8-8-8 with an optional top alpha byte (32 bits)
// become 32-bit XRGB (ARGB when the file has an alpha mask).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/pixels/pixel_format.h"

namespace kivo::bmp {

// Caps on what one file may make us allocate. Every side at most 65535 pixels and at most
// 2^28 pixels in all: a 32-bit image then needs at most 1 GiB, and a header alone can never
// ask for more.
struct DecodeLimits {
    std::int64_t max_side = 65535;
    std::int64_t max_pixels = std::int64_t{1} << 28;
};

enum class DibCompression {
    rgb,       // indexed, 24-bit, or the default masks of 16 (5-5-5) and 32 bits (8-8-8)
    bitfields, // 16 or 32 bits with the masks in `format`
};

struct DecodedBitmap {
    std::int32_t width = 0;
    std::int32_t height = 0; // always positive; `top_down` gives the row order
    bool top_down = false;   // the first row in `bits` is the top row of the picture
    PixelFormat format;      // bits per pixel, and the masks of direct-color formats
    DibCompression compression = DibCompression::rgb;
    // Indexed formats: exactly 2^bits_per_pixel entries; entries the file does not give are
    // black. Direct-color formats: empty.
    std::vector<PaletteEntry> palette;
    std::size_t row_bytes = 0;      // bytes per row, a multiple of 4
    std::vector<std::uint8_t> bits; // height * row_bytes bytes, rows in memory order
};

enum class DecodeError {
    none,
    not_bmp,                 // no "BM" file header
    truncated_header,        // file ends inside the headers or the bit-field masks
    unknown_header,          // header size of no known version
    bad_planes,              // planes is not 1
    bad_bit_count,           // bits per pixel of no known format
    bad_dimensions,          // width not positive, height zero
    too_large,               // over DecodeLimits
    unsupported_compression, // JPEG, PNG, Huffman, RLE24, or compression and depth disagree
    top_down_compressed,     // RLE files are always bottom-up
    bad_masks,               // overlapping, non-contiguous or wider than the pixel
    bad_offset,              // pixel data overlapping the headers or starting past the end
    truncated_pixels,        // pixel data ends before the last pixel, or before the RLE end mark
};

struct DecodeResult {
    DecodeError error = DecodeError::none;
    DecodedBitmap image;

    bool ok() const { return error == DecodeError::none; }
};

const char* to_string(DecodeError error);

// Bytes in one row of `width` pixels of `bits` each, padded to a whole number of DWORDs, as
// both BMP files and DIBs store rows.
constexpr std::size_t dib_row_bytes(std::int64_t width, int bits) {
    return static_cast<std::size_t>((width * bits + 31) / 32 * 4);
}

} // namespace kivo::bmp
