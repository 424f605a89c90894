// RLE8 and RLE4 pixel streams, expanded into 8- and 4-bit indexed rows.
//
// The stream is drawn into the zero-filled, bottom-up image: runs and absolute runs write
// from the current position, end-of-line moves to the start of the next row up, a delta moves
// right and up, end-of-bitmap stops. Pixels that fall right of the row or above the image are
// dropped, and pixels the stream never reaches keep index 0.
#pragma once

#include <cstdint>
#include <span>

#include "core/bmp/bmp_image.h"

namespace kivo::bmp {

enum class RleDepth { four_bit, eight_bit };

// Returns true when the stream ends with its end-of-bitmap mark or moves past the last row;
// false when it runs out first (the pixels drawn so far are then only part of the picture).
// `rows` is zero-filled memory of image.row_bytes * image.height bytes.
bool expand_rle(std::span<const std::uint8_t> stream, RleDepth depth, const DecodedBitmap& image,
                std::span<std::uint8_t> rows);

} // namespace kivo::bmp
