/*
 * Turns the bytes of a BMP file into an image whose rows are laid out as a DIB stores them. Both
 * halves of the work parse the headers and pass them to describe, which settles the pixel format,
 * the row size and the path the rows take. describe_bmp drops that path and adds the palette;
 * decode_bmp_rows derives the path again and hands the pixel data to the matching row function.
 * decode_bmp runs the two in turn, with a zero-filled buffer made in between.
 */
#include "core/bmp/bmp_decoder.h"

#include <algorithm>

#include "core/bmp/bmp_header.h"
#include "core/bmp/bmp_rle.h"
#include "core/bmp/bmp_rows.h"
#include "core/bmp/byte_reader.h"

namespace kivo::bmp {
namespace {

// The bit-field layouts a DIB holds as they are; all others are converted to 32 bits.
bool is_dib_layout(const BmpHeader& h) {
    const BitMasks& m = h.masks;
    // Any alpha bit rules a 16-bit layout out: 5-5-5 colors with an alpha mask of 0x8000 return
    // false here and are converted, which keeps their alpha.
    if (h.bits_per_pixel == 16)
        return m.alpha == 0 && m.blue == 0x001F &&
               ((m.red == 0x7C00 && m.green == 0x03E0) || (m.red == 0xF800 && m.green == 0x07E0));
    return m.red == 0xFF0000 && m.green == 0x00FF00 && m.blue == 0x0000FF &&
           (m.alpha == 0 || m.alpha == 0xFF000000u);
}

enum class RowPath { copy, expand_2bit, convert_bitfields, rle8, rle4 };

// Chooses the image's format for the file's and how the rows get there.
RowPath describe(const BmpHeader& h, DecodedBitmap& image) {
    image.width = h.width;
    image.height = h.height;
    image.top_down = h.top_down;
    RowPath path = RowPath::copy;
    int bits = h.bits_per_pixel;
    if (h.compression == FileCompression::rle8) path = RowPath::rle8;
    if (h.compression == FileCompression::rle4) path = RowPath::rle4;
    // The depth has to change before the format is built, because the palette length and row size
    // follow from it. A row 5 pixels wide takes 4 bytes in the file but 8 in the image.
    if (bits == 2) {
        bits = 8;
        path = RowPath::expand_2bit;
    }
    image.format = PixelFormat{bits, 0, 0, 0, 0};
    if (bits == 24) image.format = formats::bgr24;
    if (bits == 16 || bits == 32) {
        if (is_dib_layout(h)) {
            image.format =
                PixelFormat{bits, h.masks.red, h.masks.green, h.masks.blue, h.masks.alpha};
            if (h.compression == FileCompression::bitfields)
                image.compression = DibCompression::bitfields;
        } else {
            image.format = formats::xrgb8888;
            // A nonzero mask here is also what tells convert_bitfield_rows to fill the alpha byte.
            if (h.masks.alpha) image.format.alpha_mask = 0xFF000000u;
            path = RowPath::convert_bitfields;
        }
    }
    // This comes last because it needs the image's final depth, not the file's: 5 pixels at 16
    // bits take 12 bytes, but 20 once converted to 32.
    image.row_bytes = dib_row_bytes(image.width, image.format.bits_per_pixel);
    return path;
}

// The file's palette, padded with black to the full 2^bits entries so that every index a row
// can hold has a color.
void read_palette(const ByteReader& file, const BmpHeader& h, DecodedBitmap& image) {
    if (!image.format.is_indexed()) return;
    image.palette.assign(std::size_t{1} << image.format.bits_per_pixel, PaletteEntry{0, 0, 0, 0});
    std::span<const std::uint8_t> bytes = file.tail(h.palette_offset);
    // Nothing is checked in this loop. It relies on palette_entries counting only entries present
    // in the file, at most 2^bits. Three bytes are read per entry, so 3-byte and 4-byte entries
    // both work.
    for (std::size_t i = 0; i < h.palette_entries; ++i) {
        const std::uint8_t* entry = bytes.data() + i * h.palette_entry_size;
        image.palette[i] = PaletteEntry{entry[0], entry[1], entry[2], 0};
    }
}

} // namespace

DecodeResult describe_bmp(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    DecodeResult result;
    ByteReader file(bytes);
    BmpHeader header;
    result.error = parse_header(file, limits, header);
    if (!result.ok()) return result;
    describe(header, result.image);
    read_palette(file, header, result.image);
    return result;
}

bool decode_bmp_rows(std::span<const std::uint8_t> bytes, const DecodedBitmap& description,
                     std::span<std::uint8_t> rows) {
    // The headers are read again, so rows are only ever written by the layout they describe.
    ByteReader file(bytes);
    BmpHeader header;
    DecodeLimits limits;
    // The caller's own limits are not passed in, so the described size takes their place. An image
    // admitted under limits above the defaults is then not held to the defaults here.
    limits.max_side = std::max(description.width, description.height);
    limits.max_pixels = std::int64_t{description.width} * description.height;
    if (parse_header(file, limits, header) != DecodeError::none) return false;
    DecodedBitmap image;
    RowPath path = describe(header, image);
    // The row functions index `rows` by this height and row size without checking again, so
    // everything must match before one of them runs.
    if (image.width != description.width || image.height != description.height ||
        image.format != description.format || image.row_bytes != description.row_bytes ||
        rows.size() != image.row_bytes * static_cast<std::size_t>(image.height))
        return false;

    std::span<const std::uint8_t> data = file.tail(header.pixel_offset);
    switch (path) {
    case RowPath::copy:
        return copy_rows(data, image, rows);
    case RowPath::expand_2bit:
        return expand_2bit_rows(data, image, rows);
    case RowPath::convert_bitfields:
        // The header goes along because the file's masks are only there; image.format already
        // holds the masks of the converted pixels.
        return convert_bitfield_rows(data, header, image, rows);
    case RowPath::rle8:
        return expand_rle(data, RleDepth::eight_bit, image, rows);
    case RowPath::rle4:
        return expand_rle(data, RleDepth::four_bit, image, rows);
    }
    return false;
}

DecodeResult decode_bmp(std::span<const std::uint8_t> bytes, const DecodeLimits& limits) {
    DecodeResult result = describe_bmp(bytes, limits);
    if (!result.ok()) return result;
    DecodedBitmap& image = result.image;
    // The zeros matter: pixels an RLE stream skips must read as index 0, and row padding that is
    // not written stays zero.
    image.bits.assign(image.row_bytes * static_cast<std::size_t>(image.height), 0);
    if (!decode_bmp_rows(bytes, image, image.bits)) {
        // The same bytes passed the header checks a moment ago, so a failure here is put down to
        // the pixel data. The partly filled image is replaced by an empty one.
        result.error = DecodeError::truncated_pixels;
        result.image = DecodedBitmap{};
    }
    return result;
}

// Returns string literals, so the caller frees nothing. The last return covers a value outside the
// enum.
const char* to_string(DecodeError error) {
    switch (error) {
    case DecodeError::none:
        return "none";
    case DecodeError::not_bmp:
        return "not a BMP file";
    case DecodeError::truncated_header:
        return "truncated header";
    case DecodeError::unknown_header:
        return "unknown header size";
    case DecodeError::bad_planes:
        return "planes is not 1";
    case DecodeError::bad_bit_count:
        return "unsupported bits per pixel";
    case DecodeError::bad_dimensions:
        return "bad width or height";
    case DecodeError::too_large:
        return "image too large";
    case DecodeError::unsupported_compression:
        return "unsupported compression";
    case DecodeError::top_down_compressed:
        return "top-down compressed image";
    case DecodeError::bad_masks:
        return "bad bit-field masks";
    case DecodeError::bad_offset:
        return "bad pixel data offset";
    case DecodeError::truncated_pixels:
        return "truncated pixel data";
    }
    return "unknown error";
}

} // namespace kivo::bmp
