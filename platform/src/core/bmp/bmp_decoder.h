// The BMP file decoder: bytes of a whole file in, a DIB-shaped image out (see bmp_image.h).
//
// A BMP file is outside input. Every size, offset and count is checked against the file and
// against `limits` before anything is allocated or read; a file whose headers lie is refused.
// So is a file whose pixel data ends before the picture does (a cut-off file, an RLE stream
// that runs out before its end-of-bitmap mark): half a picture is a damaged one. An RLE
// stream that reaches its end mark early is whole; the pixels it never reached stay index 0.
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
// whether the pixel data was complete (when it is not, `rows` hold a part of the picture and
// are to be thrown away), and false without writing when `file` or `rows` do not match
// `description`.
DecodeResult describe_bmp(std::span<const std::uint8_t> file, const DecodeLimits& limits = {});
bool decode_bmp_rows(std::span<const std::uint8_t> file, const DecodedBitmap& description,
                     std::span<std::uint8_t> rows);

} // namespace kivo::bmp
