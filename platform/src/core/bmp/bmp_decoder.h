// The BMP file decoder: bytes of a whole file in, a DIB-shaped image out (see bmp_image.h).
//
// A BMP file is outside input. Every size, offset and count is checked against the file and
// against `limits` before anything is allocated or read; a file whose headers lie is refused.
// Pixel data that ends early (a cut-off file, an RLE stream without its end mark) is read as
// far as it goes, and the rest of the image stays index 0 or black.
#pragma once

#include <cstdint>
#include <span>

#include "core/bmp/bmp_image.h"

namespace kivo::bmp {

DecodeResult decode_bmp(std::span<const std::uint8_t> file, const DecodeLimits& limits = {});

// The two halves of decode_bmp, for a caller that owns the pixel memory (a DIB section), so
// that the pixels are never held twice. describe_bmp checks the headers and reads the palette;
// the image's `bits` stay empty. decode_bmp_rows then decodes the same file's pixels into
// `rows`: zero-filled memory of description.row_bytes * description.height bytes. It returns
// whether the pixel data was complete, and false without writing when `file` or `rows` do
// not match `description`.
DecodeResult describe_bmp(std::span<const std::uint8_t> file, const DecodeLimits& limits = {});
bool decode_bmp_rows(std::span<const std::uint8_t> file, const DecodedBitmap& description,
                     std::span<std::uint8_t> rows);

} // namespace kivo::bmp
