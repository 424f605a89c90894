/*
 * Moves uncompressed rows from the file into the image, by a plain copy, by widening 2-bit indices
 * to bytes, or by rescaling masked channels to 8 bits. The two converting functions step through
 * the file by its own row size and the image by row_bytes, and stop at the first row that is cut
 * short, leaving the pixels before it written.
 */
#include "core/bmp/bmp_rows.h"

#include <algorithm>
#include <cstring>

#include "core/bmp/channel_mask.h"

namespace kivo::bmp {

bool copy_rows(std::span<const std::uint8_t> data, const DecodedBitmap& image,
               std::span<std::uint8_t> rows) {
    // The last row's pixels must all be there; only the padding after them may be missing,
    // as in the other row layouts.
    const std::size_t row_pixel_bits = static_cast<std::size_t>(image.width) *
                                       static_cast<std::size_t>(image.format.bits_per_pixel);
    // For 3 x 2 pixels at 24 bits, row_bytes is 12 and `rows` holds 24 bytes, so 24 - 12 + 9 = 21
    // must be present. Rounding up counts a last byte that is only partly used.
    const std::size_t needed = rows.size() - image.row_bytes + (row_pixel_bits + 7) / 8;
    if (data.size() < needed) return false;
    // Data after the picture is ignored, and missing final padding stays zero.
    std::memcpy(rows.data(), data.data(), std::min(data.size(), rows.size()));
    return true;
}

bool expand_2bit_rows(std::span<const std::uint8_t> data, const DecodedBitmap& image,
                      std::span<std::uint8_t> rows) {
    const std::size_t file_row = dib_row_bytes(image.width, 2);
    const std::size_t width = static_cast<std::size_t>(image.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        std::size_t start = y * file_row;
        // Without this test the subtraction below would wrap around for a row that starts past the
        // end.
        if (start >= data.size()) return false;
        std::size_t present = std::min(width, (data.size() - start) * 4);
        std::uint8_t* out = rows.data() + y * image.row_bytes;
        for (std::size_t x = 0; x < present; ++x) {
            std::uint8_t byte = data[start + x / 4];
            // The leftmost pixel sits in the top two bits: 0x1B gives 0, 1, 2, 3.
            out[x] = static_cast<std::uint8_t>((byte >> (6 - 2 * (x % 4))) & 0x3);
        }
        if (present < width) return false;
    }
    return true;
}

bool convert_bitfield_rows(std::span<const std::uint8_t> data, const BmpHeader& header,
                           const DecodedBitmap& image, std::span<std::uint8_t> rows) {
    const ChannelMask red = ChannelMask::of(header.masks.red);
    const ChannelMask green = ChannelMask::of(header.masks.green);
    const ChannelMask blue = ChannelMask::of(header.masks.blue);
    const ChannelMask alpha = ChannelMask::of(header.masks.alpha);
    const bool keep_alpha = image.format.alpha_mask != 0;
    const std::size_t in_bytes = static_cast<std::size_t>(header.bits_per_pixel / 8);
    const std::size_t file_row = dib_row_bytes(image.width, header.bits_per_pixel);
    const std::size_t width = static_cast<std::size_t>(image.width);
    for (std::size_t y = 0; y < static_cast<std::size_t>(image.height); ++y) {
        std::size_t start = y * file_row;
        if (start >= data.size()) return false;
        // Only whole pixels count: 7 bytes left at 16 bits give 3.
        std::size_t present = std::min(width, (data.size() - start) / in_bytes);
        const std::uint8_t* in = data.data() + start;
        std::uint8_t* out = rows.data() + y * image.row_bytes;
        for (std::size_t x = 0; x < present; ++x, in += in_bytes, out += 4) {
            std::uint32_t pixel =
                static_cast<std::uint32_t>(in[0]) | (static_cast<std::uint32_t>(in[1]) << 8);
            // At 16 bits these two bytes belong to the next pixel or lie past the data.
            if (in_bytes == 4)
                pixel |= (static_cast<std::uint32_t>(in[2]) << 16) |
                         (static_cast<std::uint32_t>(in[3]) << 24);
            // Blue goes first, so the bytes read as a little-endian 0xAARRGGBB value.
            out[0] = blue.to8(pixel);
            out[1] = green.to8(pixel);
            out[2] = red.to8(pixel);
            out[3] = keep_alpha ? alpha.to8(pixel) : 0;
        }
        if (present < width) return false;
    }
    return true;
}

} // namespace kivo::bmp
