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

} // namespace kivo::bmp
