#include "reference_images.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

#ifndef KIVO_LOOK_REFERENCE_DIR
#error "KIVO_LOOK_REFERENCE_DIR names the folder of the reference screenshots"
#endif

namespace look_test {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

int channel(std::uint32_t pixel, int shift) { return static_cast<int>((pixel >> shift) & 0xFF); }

std::string output_dir() {
    std::filesystem::path dir = std::filesystem::current_path() / "look_output";
    std::filesystem::create_directories(dir);
    return dir.string();
}

} // namespace

bool write_png(const std::string& path, const kivo::panel::DesktopImage& image) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file || image.width <= 0 || image.height <= 0) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<std::size_t>(image.width) * 3);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const std::uint32_t p = image.at(x, y);
            row[static_cast<std::size_t>(x) * 3] = static_cast<png_byte>(channel(p, 16));
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<png_byte>(channel(p, 8));
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<png_byte>(channel(p, 0));
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

std::optional<kivo::panel::DesktopImage> read_png(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    kivo::panel::DesktopImage out;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels.resize(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height));
    for (std::size_t i = 0; i < out.pixels.size(); ++i)
        out.pixels[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    return out;
}

std::string compare_with_reference(const kivo::panel::DesktopImage& actual, const std::string& name,
                                   Tolerance tolerance) {
    const std::string reference_path = std::string(KIVO_LOOK_REFERENCE_DIR) + "/" + name + ".png";
    if (const char* update = std::getenv("KIVO_UPDATE_REFERENCES"); update && std::string(update) == "1") {
        return write_png(reference_path, actual) ? std::string() : "cannot write " + reference_path;
    }
    const std::string actual_path = output_dir() + "/" + name + ".actual.png";
    auto reference = read_png(reference_path);
    if (!reference) {
        write_png(actual_path, actual);
        return "no reference " + reference_path + "; the picture is in " + actual_path;
    }
    std::ostringstream report;
    if (reference->width != actual.width || reference->height != actual.height) {
        write_png(actual_path, actual);
        report << "size " << actual.width << "x" << actual.height << " but the reference is "
               << reference->width << "x" << reference->height << "; the picture is in " << actual_path;
        return report.str();
    }
    kivo::panel::DesktopImage diff = actual;
    std::size_t differing = 0;
    int first_x = -1, first_y = -1;
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            const std::uint32_t a = actual.at(x, y), r = reference->at(x, y);
            int worst = 0;
            for (int shift : {0, 8, 16}) worst = std::max(worst, std::abs(channel(a, shift) - channel(r, shift)));
            std::uint32_t& out = diff.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(actual.width) +
                                            static_cast<std::size_t>(x)];
            if (worst > tolerance.channel) {
                if (differing++ == 0) first_x = x, first_y = y;
                out = 0xFF0000;
            } else {
                out = (a >> 2) & 0x3F3F3F;
            }
        }
    const double fraction = static_cast<double>(differing) / static_cast<double>(actual.pixels.size());
    if (fraction <= tolerance.differing_fraction) return {};
    const std::string diff_path = output_dir() + "/" + name + ".diff.png";
    write_png(actual_path, actual);
    write_png(diff_path, diff);
    report << differing << " pixels (" << fraction * 100 << "%) differ by more than " << tolerance.channel
           << ", the first at " << first_x << "," << first_y << "; saved " << actual_path << " and " << diff_path;
    return report.str();
}

} // namespace look_test
