/*
 * Copies a rectangle of pixels between two views, changing format where needed. convert_pixels
 * tries three ways in turn: raw bytes when format and palette match, a row converter when both
 * formats are recognised by their masks, and last the per-pixel reference, which takes indexed and
 * unusual formats. The converter lookup asks for a SIMD routine first and uses the plain C++ one
 * when that is null. All three ways walk their rows through for_each_row, and nothing is
 * remembered between calls.
 */
#include "core/pixels/row_convert.h"

#include <cstring>
#include <vector>

#include "core/pixels/pixel_codec.h"
#include "core/pixels/row_convert_portable.h"

namespace kivo {
namespace {

// none covers indexed formats and unfamiliar masks, and leads to a null converter.
enum class Known { none, rgb565, rgb555, bgr24, xrgb8888 };

// The unused bits of a 16- or 32-bit format are not part of the color, so a format is
// one of the known ones when its three masks are.
Known known(const PixelFormat& f) {
    auto masks = [&](std::uint32_t r, std::uint32_t g, std::uint32_t b) {
        return f.red_mask == r && f.green_mask == g && f.blue_mask == b;
    };
    // The masks alone do not decide: bgr24 and xrgb8888 share all three and differ only in pixel
    // size.
    switch (f.bits_per_pixel) {
    case 16:
        if (masks(0xF800, 0x07E0, 0x001F)) return Known::rgb565;
        if (masks(0x7C00, 0x03E0, 0x001F)) return Known::rgb555;
        return Known::none;
    case 24:
        return masks(0xFF0000, 0x00FF00, 0x0000FF) ? Known::bgr24 : Known::none;
    case 32:
        return masks(0xFF0000, 0x00FF00, 0x0000FF) ? Known::xrgb8888 : Known::none;
    default:
        return Known::none;
    }
}

// Equal formats need entries too, because raw_copy refuses two 32-bit formats that differ only in
// alpha mask; both are xrgb8888 here and get copy32.
RowConverter portable(Known s, Known d) {
    using namespace rows;
    switch (s) {
    case Known::bgr24:
        switch (d) {
        case Known::bgr24:
            return copy24;
        case Known::xrgb8888:
            return bgr24_to_xrgb8888;
        case Known::rgb565:
            return bgr24_to_rgb565;
        case Known::rgb555:
            return bgr24_to_rgb555;
        default:
            return nullptr;
        }
    case Known::xrgb8888:
        switch (d) {
        case Known::bgr24:
            return xrgb8888_to_bgr24;
        case Known::xrgb8888:
            return copy32;
        case Known::rgb565:
            return xrgb8888_to_rgb565;
        case Known::rgb555:
            return xrgb8888_to_rgb555;
        default:
            return nullptr;
        }
    case Known::rgb565:
        switch (d) {
        case Known::bgr24:
            return rgb565_to_bgr24;
        case Known::xrgb8888:
            return rgb565_to_xrgb8888;
        case Known::rgb565:
            return copy16;
        case Known::rgb555:
            return rgb565_to_rgb555;
        default:
            return nullptr;
        }
    case Known::rgb555:
        switch (d) {
        case Known::bgr24:
            return rgb555_to_bgr24;
        case Known::xrgb8888:
            return rgb555_to_xrgb8888;
        case Known::rgb565:
            return rgb555_to_rgb565;
        case Known::rgb555:
            return copy16;
        default:
            return nullptr;
        }
    default:
        return nullptr;
    }
}

// Null comes back both for a pair with no SIMD routine, such as any rgb555 source, and for one
// whose routine the processor cannot run. find_row_converter treats the two alike.
RowConverter simd(Known s, Known d) {
    if (s == Known::bgr24 && d == Known::xrgb8888) return rows::simd::bgr24_to_xrgb8888();
    if (s == Known::bgr24 && d == Known::rgb565) return rows::simd::bgr24_to_rgb565();
    if (s == Known::bgr24 && d == Known::rgb555) return rows::simd::bgr24_to_rgb555();
    if (s == Known::xrgb8888 && d == Known::rgb565) return rows::simd::xrgb8888_to_rgb565();
    if (s == Known::rgb565 && d == Known::xrgb8888) return rows::simd::rgb565_to_xrgb8888();
    return nullptr;
}

bool same_palette(const PixelView& a, const PixelView& b) {
    // The size test comes first so that memcmp is not given the null pointers of empty palettes.
    // The reserved byte is compared too, so palettes that differ only there count as different.
    return a.palette_size == b.palette_size &&
           (a.palette_size == 0 ||
            std::memcmp(a.palette, b.palette,
                        static_cast<std::size_t>(a.palette_size) * sizeof(PaletteEntry)) == 0);
}

// Whole bytes can be moved as they are: same format (and palette), whole pixels per byte.
bool raw_copy(const PixelView& s, int sx, const PixelView& d, int dx) {
    if (s.format != d.format || !same_palette(s, d)) return false;
    int bpp = s.format.bits_per_pixel;
    if (bpp >= 8) return true;
    // At 4 bits two pixels share a byte: starts at x 2 and x 6 pass, while x 3 falls mid-byte and
    // would need shifting. The width may be odd; convert_pixels handles the partial last byte.
    int per_byte = 8 / bpp;
    return sx % per_byte == 0 && dx % per_byte == 0;
}

// Rows in an order that never reads a row after it was overwritten, for copies within
// one piece of memory.
template <typename F>
void for_each_row(const PixelView& s, int sy, const PixelView& d, int dy, int height, F&& f) {
    const std::uint8_t* first_source = s.row(sy);
    std::uint8_t* first_dest = d.row(dy);
    bool backwards = first_dest > first_source;
    for (int i = 0; i < height; ++i) {
        int y = backwards ? height - 1 - i : i;
        f(s.row(sy + y), d.row(dy + y));
    }
}

} // namespace

RowConverter find_row_converter(const PixelFormat& source, const PixelFormat& dest) {
    Known s = known(source), d = known(dest);
    if (RowConverter fast = simd(s, d)) return fast;
    return portable(s, d);
}

RowConverter find_portable_row_converter(const PixelFormat& source, const PixelFormat& dest) {
    return portable(known(source), known(dest));
}

void convert_pixels(const PixelView& source, Point source_at, const PixelView& dest,
                    Rect dest_rect) {
    if (dest_rect.is_empty()) return;
    const int w = dest_rect.width;
    if (raw_copy(source, source_at.x, dest, dest_rect.x)) {
        const int bpp = source.format.bits_per_pixel;
        // Five 4-bit pixels are 20 bits: 2 full bytes and 4 leftover bits. From 8 bits per pixel
        // up, leftover is 0.
        const std::size_t full = static_cast<std::size_t>(w) * static_cast<std::size_t>(bpp) / 8;
        const int leftover = (w * bpp) % 8; // sub-byte formats: bits of a last, partial byte
        const std::size_t sx =
            static_cast<std::size_t>(source_at.x) * static_cast<std::size_t>(bpp) / 8;
        const std::size_t dx =
            static_cast<std::size_t>(dest_rect.x) * static_cast<std::size_t>(bpp) / 8;
        for_each_row(source, source_at.y, dest, dest_rect.y, dest_rect.height,
                     [&](const std::uint8_t* s, std::uint8_t* d) {
                         // memmove, because the two byte ranges can overlap when both views are
                         // the same memory.
                         std::memmove(d + dx, s + sx, full);
                         if (leftover) {
                             // With 4 leftover bits keep is 0x0F: the high half comes from the
                             // source, and the low half, a pixel right of the rectangle, stays as
                             // it was.
                             std::uint8_t keep = static_cast<std::uint8_t>(0xFFu >> leftover);
                             d[dx + full] = static_cast<std::uint8_t>((s[sx + full] & ~keep) |
                                                                      (d[dx + full] & keep));
                         }
                     });
        return;
    }
    if (RowConverter convert = find_row_converter(source.format, dest.format)) {
        const std::size_t sb = static_cast<std::size_t>(source.format.bytes_per_pixel());
        const std::size_t db = static_cast<std::size_t>(dest.format.bytes_per_pixel());
        for_each_row(source, source_at.y, dest, dest_rect.y, dest_rect.height,
                     [&](const std::uint8_t* s, std::uint8_t* d) {
                         convert(s + sb * static_cast<std::size_t>(source_at.x),
                                 d + db * static_cast<std::size_t>(dest_rect.x), w);
                     });
        return;
    }
    convert_pixels_reference(source, source_at, dest, dest_rect);
}

void convert_pixels_reference(const PixelView& source, Point source_at, const PixelView& dest,
                              Rect dest_rect) {
    if (dest_rect.is_empty()) return;
    // Raw values then pass through untouched. Decoding and encoding could change them: with
    // identical palette entries 3 and 7, index 7 would come back as 3, the first of equally near
    // ones.
    const bool same = source.format == dest.format && same_palette(source, dest);
    PixelCodec from(source), to(dest);
    // Remembers the last color's value: indexed targets search their palette per color.
    std::uint32_t last_raw = 0, last_out = 0;
    // 0 is a valid raw value, so last_raw alone cannot show that nothing was converted yet;
    // without the flag a leading 0 would be stored as 0 unconverted.
    bool have_last = false;
    std::vector<std::uint32_t> row(static_cast<std::size_t>(dest_rect.width));
    for_each_row(source, source_at.y, dest, dest_rect.y, dest_rect.height,
                 [&](const std::uint8_t* s, std::uint8_t* d) {
                     // The whole row is read before any of it is written, so an overlap within one
                     // row does not feed changed pixels back in.
                     for (int x = 0; x < dest_rect.width; ++x)
                         row[static_cast<std::size_t>(x)] =
                             load_pixel(s, source_at.x + x, source.format.bits_per_pixel);
                     for (int x = 0; x < dest_rect.width; ++x) {
                         std::uint32_t raw = row[static_cast<std::size_t>(x)];
                         std::uint32_t out = raw;
                         if (!same) {
                             if (!have_last || raw != last_raw) {
                                 last_raw = raw;
                                 last_out = to.encode(from.decode(raw));
                                 have_last = true;
                             }
                             out = last_out;
                         }
                         store_pixel(d, dest_rect.x + x, dest.format.bits_per_pixel, out);
                     }
                 });
}

} // namespace kivo
