/*
 * Reduces the different BMP header versions to one checked BmpHeader. parse_header first takes the
 * version from the header size, because that decides the field widths, the place of the masks and
 * the palette entry size. Dimensions, compression and masks follow, and the palette and pixel
 * offsets come last, since masks stored after the header push the palette back. Everything is
 * collected in a local header that is copied to `out` at the very end, so a failed parse leaves
 * `out` untouched.
 */
#include "core/bmp/bmp_header.h"

#include "core/bmp/channel_mask.h"

namespace kivo::bmp {
namespace {

// The 4-byte pixel offset at byte 10 ends the file header, so the next header starts at 14. The
// literal offsets in parse_header count from the start of the file: 18 is field 4 of that header.
constexpr std::size_t file_header_size = 14;
constexpr std::size_t info_header_offset = file_header_size;

// Compression codes as files store them.
constexpr std::uint32_t code_rgb = 0;
constexpr std::uint32_t code_rle8 = 1;
constexpr std::uint32_t code_rle4 = 2;
constexpr std::uint32_t code_bitfields = 3; // Huffman 1D in OS/2 2.x headers
constexpr std::uint32_t code_alpha_bitfields = 6;

enum class HeaderKind { core, os2, info, v2, v3, v4, v5 };

// Sizes 40, 52 and 56 also lie in the OS/2 2.x range, so their exact cases must win over the range
// test in `default`. `kind` is not set when this returns false.
bool header_kind(std::uint32_t size, HeaderKind& kind) {
    switch (size) {
    case 12:
        kind = HeaderKind::core;
        return true;
    case 40:
        kind = HeaderKind::info;
        return true;
    case 52:
        kind = HeaderKind::v2;
        return true;
    case 56:
        kind = HeaderKind::v3;
        return true;
    case 108:
        kind = HeaderKind::v4;
        return true;
    case 124:
        kind = HeaderKind::v5;
        return true;
    default:
        // OS/2 2.x headers may stop after any field from the bit count on; the fields left
        // out are zero.
        if (size >= 16 && size <= 64) {
            kind = HeaderKind::os2;
            return true;
        }
        return false;
    }
}

bool valid_bit_count(int bits) {
    switch (bits) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        return true;
    default:
        return false;
    }
}

bool valid_masks(const BitMasks& m, int bits_per_pixel) {
    for (std::uint32_t mask : {m.red, m.green, m.blue, m.alpha})
        if (!ChannelMask::is_contiguous(mask)) return false;
    // No bit may belong to two channels: red 0xFC00 and green 0x07E0 share 0x0400 and are refused.
    if ((m.red & m.green) || (m.red & m.blue) || (m.green & m.blue) ||
        ((m.red | m.green | m.blue) & m.alpha))
        return false;
    if (bits_per_pixel == 16 && ((m.red | m.green | m.blue | m.alpha) & 0xFFFF0000u)) return false;
    return true;
}

// Reads a field of the info header; fields that a short OS/2 2.x header leaves out read 0.
std::uint32_t optional_u32(const ByteReader& file, std::uint32_t header_size, std::size_t field) {
    std::uint32_t value = 0;
    // A 16-byte header ends before the compression field, which would need 16 + 4 = 20 bytes, so
    // compression reads as 0, which is code_rgb.
    if (field + 4 <= header_size) file.u32(info_header_offset + field, value);
    return value;
}

} // namespace

DecodeError parse_header(const ByteReader& file, const DecodeLimits& limits, BmpHeader& out) {
    std::uint16_t magic = 0;
    if (!file.u16(0, magic) || magic != 0x4D42) return DecodeError::not_bmp; // "BM"
    std::uint32_t pixel_offset = 0, header_size = 0;
    if (!file.u32(10, pixel_offset) || !file.u32(info_header_offset, header_size))
        return DecodeError::truncated_header;
    HeaderKind kind;
    if (!header_kind(header_size, kind)) return DecodeError::unknown_header;
    // From here on the fixed fields can be read without checking each result. The core header ends
    // at 14 + 12 = 26, just after its bit count at 24; the others reach at least 14 + 16 = 30,
    // just after theirs at 28.
    if (!file.has(info_header_offset, header_size)) return DecodeError::truncated_header;

    BmpHeader h;
    std::int64_t width = 0, height = 0;
    std::uint16_t planes = 0, bits = 0;
    std::uint32_t compression = code_rgb, colors_used = 0;
    if (kind == HeaderKind::core) {
        // Core header sizes are unsigned 16-bit values, so such a file is never top-down.
        std::uint16_t w = 0, hh = 0;
        file.u16(18, w);
        file.u16(20, hh);
        file.u16(22, planes);
        file.u16(24, bits);
        width = w;
        height = hh;
    } else {
        std::int32_t w = 0, hh = 0;
        file.i32(18, w);
        file.i32(22, hh);
        file.u16(26, planes);
        file.u16(28, bits);
        width = w;
        height = hh;
        compression = optional_u32(file, header_size, 16);
        colors_used = optional_u32(file, header_size, 32);
    }
    if (planes != 1) return DecodeError::bad_planes;
    if (!valid_bit_count(bits)) return DecodeError::bad_bit_count;
    h.bits_per_pixel = bits;
    if (width <= 0 || height == 0) return DecodeError::bad_dimensions;
    h.top_down = height < 0;
    if (height < 0) height = -height; // 64-bit: even INT32_MIN negates safely
    // The product is formed only after both sides have passed max_side.
    if (width > limits.max_side || height > limits.max_side || width * height > limits.max_pixels)
        return DecodeError::too_large;
    h.width = static_cast<std::int32_t>(width);
    h.height = static_cast<std::int32_t>(height);

    bool alpha_in_header =
        kind == HeaderKind::v3 || kind == HeaderKind::v4 || kind == HeaderKind::v5;
    std::size_t mask_count_after_header = 0;
    switch (compression) {
    case code_rgb:
        h.compression = FileCompression::rgb;
        break;
    case code_rle8:
        if (bits != 8) return DecodeError::unsupported_compression;
        h.compression = FileCompression::rle8;
        break;
    case code_rle4:
        if (bits != 4) return DecodeError::unsupported_compression;
        h.compression = FileCompression::rle4;
        break;
    case code_bitfields:
    case code_alpha_bitfields:
        if (kind == HeaderKind::os2 || (bits != 16 && bits != 32))
            return DecodeError::unsupported_compression;
        h.compression = FileCompression::bitfields;
        // A 40-byte header has no mask fields, so the masks follow it: three for code 3, four for
        // code 6. Longer headers hold the masks themselves, and code 6 then needs one with an
        // alpha field.
        if (kind == HeaderKind::info)
            mask_count_after_header = compression == code_bitfields ? 3 : 4;
        else if (compression == code_alpha_bitfields && !alpha_in_header)
            return DecodeError::unsupported_compression;
        break;
    default:
        return DecodeError::unsupported_compression;
    }
    if (h.top_down &&
        (h.compression == FileCompression::rle8 || h.compression == FileCompression::rle4))
        return DecodeError::top_down_compressed;

    // Either way this is file offset 54: right after a 40-byte header, or field 40 inside a longer
    // one.
    std::size_t masks_offset = info_header_offset + (kind == HeaderKind::info ? header_size : 40);
    if (h.compression == FileCompression::bitfields) {
        if (!file.has(masks_offset, 4 * (kind == HeaderKind::info ? mask_count_after_header : 3)))
            return DecodeError::truncated_header;
        file.u32(masks_offset, h.masks.red);
        file.u32(masks_offset + 4, h.masks.green);
        file.u32(masks_offset + 8, h.masks.blue);
        // The alpha field of a longer header counts for code 3 as well. Without bit-field
        // compression the header's masks are ignored and alpha stays 0.
        if (mask_count_after_header == 4 || (kind != HeaderKind::info && alpha_in_header))
            file.u32(masks_offset + 12, h.masks.alpha);
        if (!valid_masks(h.masks, bits)) return DecodeError::bad_masks;
    } else if (bits == 16) {
        h.masks = {0x7C00, 0x03E0, 0x001F, 0};
    } else if (bits == 32) {
        h.masks = {0xFF0000, 0x00FF00, 0x0000FF, 0};
    }

    // With a 40-byte header this is 54, or 54 + 12 = 66 when three masks follow it.
    h.palette_offset = info_header_offset + header_size + 4 * mask_count_after_header;
    h.palette_entry_size = kind == HeaderKind::core ? 3 : 4;
    // Also keeps the subtraction that computes `room` below from wrapping around.
    if (pixel_offset < h.palette_offset || pixel_offset >= file.size())
        return DecodeError::bad_offset;
    h.pixel_offset = pixel_offset;
    if (bits <= 8) {
        std::size_t full = std::size_t{1} << bits;
        std::size_t wanted = colors_used == 0 || colors_used > full ? full : colors_used;
        // The palette may not run into the pixel data. With an 8-bit file, a palette at 54 and
        // pixels at 254, there is room for (254 - 54) / 4 = 50 entries, even if 256 are wanted.
        std::size_t room = (h.pixel_offset - h.palette_offset) / h.palette_entry_size;
        h.palette_entries = wanted < room ? wanted : room;
    }
    out = h;
    return DecodeError::none;
}

} // namespace kivo::bmp
