// Feeds arbitrary bytes to the BMP decoder under the address and undefined-behaviour
// sanitizers. A decoded image must also be self-consistent: its buffers exactly the size its
// description gives, so that a caller copying rows by that description stays inside them.
#include <cstdint>
#include <cstdlib>

#include "core/bmp/bmp_decoder.h"

namespace {

void require(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Smaller caps than a program's keep each input fast; the checks are the same code.
    kivo::bmp::DecodeLimits limits;
    limits.max_pixels = std::int64_t{1} << 20;
    kivo::bmp::DecodeResult result = kivo::bmp::decode_bmp({data, size}, limits);
    if (!result.ok()) return 0;

    const kivo::bmp::DecodedBitmap& image = result.image;
    require(image.width > 0 && image.height > 0);
    require(image.row_bytes % 4 == 0);
    require(image.row_bytes * 8 >=
            static_cast<std::size_t>(image.width) * image.format.bits_per_pixel);
    require(image.bits.size() == image.row_bytes * static_cast<std::size_t>(image.height));
    int bits = image.format.bits_per_pixel;
    require(bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32);
    require(image.format.is_indexed() ? image.palette.size() == (std::size_t{1} << bits)
                                      : image.palette.empty());
    return 0;
}
