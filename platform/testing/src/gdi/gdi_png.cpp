#include "testing/gdi_png.h"

#include <png.h>

#include <cstring>

namespace kivo::panel {
namespace {

static_assert(sizeof(Rgba) == 4, "Rgba pixels are handed to libpng as packed RGBA bytes");

png_image blank_png_image() {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    return image;
}

} // namespace

bool save_png(const std::string& path, const RgbaImage& image) {
    if (image.is_empty() || image.width > max_png_side || image.height > max_png_side ||
        image.pixels.size() !=
            static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return false;
    png_image png = blank_png_image();
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGBA;
    const bool written =
        png_image_write_to_file(&png, path.c_str(), 0, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return written;
}

std::optional<RgbaImage> load_png(const std::string& path) {
    png_image png = blank_png_image();
    if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
    if (png.width == 0 || png.height == 0 || png.width > max_png_side ||
        png.height > max_png_side) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    RgbaImage image =
        RgbaImage::filled(static_cast<int>(png.width), static_cast<int>(png.height), {});
    const bool read = png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr) != 0;
    png_image_free(&png); // harmless when finish_read has let go of its state already
    if (!read) return std::nullopt;
    return image;
}

} // namespace kivo::panel
