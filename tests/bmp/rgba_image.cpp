/*
 * Brings reference PNGs and decoded bitmaps into one form, 8-bit RGBA with the top row first, so
 * that tests can compare them pixel by pixel. For a PNG, libpng expands the rows into a byte
 * buffer, which is then packed into pixels. For a bitmap, each pixel is looked up in the palette
 * or cut out by the channel masks. Both paths record whether the source had alpha, because the
 * pixels themselves carry an alpha value either way.
 */
#include "rgba_image.h"

#include <csetjmp>
#include <cstdio>

#include <gtest/gtest.h>
#include <png.h>

namespace kivo::bmp::testing {
namespace {

// Stretches a masked channel to 0..255, rounding to nearest. With mask 0x7C00 and a field value of
// 16, max is 31 and the result is (4080 + 15) / 31 = 132. The sums are 64-bit because a wide mask
// would overflow 32 bits when multiplied by 255.
std::uint8_t scale(std::uint32_t pixel, std::uint32_t mask) {
    // An absent channel reads as 0; without this return the loop below would never find a set bit.
    if (mask == 0) return 0;
    int shift = 0;
    while (((mask >> shift) & 1u) == 0)
        ++shift;
    std::uint64_t max = mask >> shift;
    std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
}

// libpng reports errors by longjmp; nothing with a destructor is created after setjmp.
bool read_png_rows(std::FILE* file, RgbaImage& out, std::vector<std::uint8_t>& buffer,
                   std::vector<png_bytep>& rows) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // Any later libpng error jumps back here with a nonzero value, so this one branch frees the
    // structures for both kinds of failure.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    int color_type = png_get_color_type(png, info);
    // Asked before the conversions below, which give every image an alpha channel.
    out.has_alpha = (color_type & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    // The buffer and row pointers assume exactly four bytes per pixel, so any other layout is
    // refused before reading.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(out.width) * 4) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    buffer.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    rows.resize(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y)
        rows[y] = buffer.data() + static_cast<std::size_t>(y) * out.width * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

} // namespace

bool read_png(const std::string& path, RgbaImage& out) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::vector<std::uint8_t> buffer;
    std::vector<png_bytep> rows;
    bool ok = read_png_rows(file, out, buffer, rows);
    std::fclose(file);
    if (!ok) return false;
    out.pixels.resize(static_cast<std::size_t>(out.width) * out.height);
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = {buffer[4 * i], buffer[4 * i + 1], buffer[4 * i + 2], buffer[4 * i + 3]};
    return true;
}

Rgba pixel_at(const DecodedBitmap& image, int x, int y) {
    // Bottom-up storage is flipped: in a picture 64 high, y = 0 is stored row 63.
    int row = image.top_down ? y : image.height - 1 - y;
    std::size_t offset = static_cast<std::size_t>(row) * image.row_bytes;
    const PixelFormat& f = image.format;
    // The checked at() throws on an offset outside the rows instead of reading past them.
    auto byte = [&](std::size_t i) { return image.bits.at(offset + i); };
    if (f.is_indexed()) {
        std::size_t bit = static_cast<std::size_t>(x) * f.bits_per_pixel;
        // The leftmost pixel sits in the highest bits. At 4 bits, x = 3 starts at bit 12, giving
        // byte 1 and shift 0, its low half.
        const auto shift = static_cast<unsigned>(8 - f.bits_per_pixel - bit % 8);
        std::size_t index = (byte(bit / 8) >> shift) & ((1u << f.bits_per_pixel) - 1);
        EXPECT_LT(index, image.palette.size()) << "index without a palette entry";
        if (index >= image.palette.size()) return {};
        const PaletteEntry& e = image.palette[index];
        return {e.red, e.green, e.blue, 255};
    }
    std::size_t at = static_cast<std::size_t>(x) * (f.bits_per_pixel / 8);
    std::uint32_t pixel = 0;
    // Bytes are joined lowest first, the little-endian order the masks refer to.
    for (int i = 0; i < f.bits_per_pixel / 8; ++i)
        pixel |= static_cast<std::uint32_t>(byte(at + i)) << (8 * i);
    Rgba color{scale(pixel, f.red_mask), scale(pixel, f.green_mask), scale(pixel, f.blue_mask),
               255};
    if (f.alpha_mask) color.a = scale(pixel, f.alpha_mask);
    return color;
}

RgbaImage to_rgba(const DecodedBitmap& image) {
    RgbaImage out;
    out.width = image.width;
    out.height = image.height;
    out.has_alpha = image.format.alpha_mask != 0;
    out.pixels.reserve(static_cast<std::size_t>(out.width) * out.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            out.pixels.push_back(pixel_at(image, x, y));
    return out;
}

} // namespace kivo::bmp::testing
