// Uncompressed pixel rows of a BMP file, moved into rows laid out as `image` describes. The
// rows arrive zero-filled, image.row_bytes * image.height bytes; each function returns whether
// `data` held every pixel (the last row's padding may be missing). When it did not, what was
// written to `rows` is only part of the picture.
#pragma once

#include <cstdint>
#include <span>

#include "core/bmp/bmp_header.h"
#include "core/bmp/bmp_image.h"

namespace kivo::bmp {

// Rows whose layout is already the image's own (same depth, same masks).
bool copy_rows(std::span<const std::uint8_t> data, const DecodedBitmap& image,
               std::span<std::uint8_t> rows);

// 2-bit indexed rows into an 8-bit indexed image.
bool expand_2bit_rows(std::span<const std::uint8_t> data, const DecodedBitmap& image,
                      std::span<std::uint8_t> rows);

// 16- or 32-bit bit-field rows with masks of any width into a 32-bit image: each channel is
// scaled to 8 bits; the alpha byte is filled only when the image's format has an alpha mask.
bool convert_bitfield_rows(std::span<const std::uint8_t> data, const BmpHeader& header,
                           const DecodedBitmap& image, std::span<std::uint8_t> rows);

} // namespace kivo::bmp
