// PNG files of the panel's pictures: 8-bit RGBA, written and read through libpng.
// Saving then loading gives back the same pixels exactly. Loading accepts any PNG libpng
// reads (palettes, gray, 16-bit samples are turned into 8-bit RGBA) up to max_png_side
// pixels a side, so a damaged or hostile file cannot make us allocate without bound.
#pragma once

#include <optional>
#include <string>

#include "testing/gdi_image.h"

namespace kivo::panel {

inline constexpr int max_png_side = 16384;

// False when the image is empty or the file cannot be written.
bool save_png(const std::string& path, const RgbaImage& image);
// nullopt when the file cannot be read, is no PNG or is larger than allowed.
std::optional<RgbaImage> load_png(const std::string& path);

} // namespace kivo::panel
