/*
 * Builds the palette that marks a picture's flat areas, and checks a drawn picture against a
 * stored PNG. The outcome travels as a string, so a test can print it directly, and an empty one
 * means success. The environment decides on each call between writing the reference and comparing
 * with it; no state is kept between calls.
 */
#include "reference_images.h"

#include <cstdlib>
#include <filesystem>

#include "core/wm/look/system_colors.h"
#include "testing/gdi_png.h"

#ifndef KIVO_LOOK_REFERENCE_DIR
#error "KIVO_LOOK_REFERENCE_DIR names the folder of the reference screenshots"
#endif

namespace look_test {

kivo::panel::ScreenshotTolerance screenshot_tolerance() {
    namespace colors = kivo::wm::look::colors;
    kivo::panel::ScreenshotTolerance tolerance;
    // A color left out of this list counts as text, so shapes drawn in it would be compared with
    // the text's tolerance.
    for (const std::uint32_t color :
         {colors::desktop, colors::active_caption, colors::inactive_caption, colors::caption_text,
          colors::inactive_caption_text, colors::face, colors::light, colors::highlight,
          colors::shadow, colors::dark_shadow, colors::window_frame, colors::text,
          colors::gray_text, colors::selection, colors::selection_text, colors::window})
        tolerance.flat_colors.push_back(kivo::panel::Rgba::from_colorref(color));
    return tolerance;
}

std::string compare_with_reference(const kivo::panel::RgbaImage& actual, const std::string& name,
                                   const kivo::panel::ScreenshotTolerance& tolerance) {
    const std::string reference = std::string(KIVO_LOOK_REFERENCE_DIR) + "/" + name + ".png";
    // Only the exact value "1" writes; "0" or an empty value still compares.
    if (const char* update = std::getenv("KIVO_UPDATE_REFERENCES");
        update && std::string(update) == "1")
        return kivo::panel::save_png(reference, actual) ? std::string()
                                                        : "cannot write " + reference;
    // Made before any comparison, because both failure paths below save pictures under this
    // folder.
    const std::filesystem::path output = std::filesystem::current_path() / "look_output";
    std::filesystem::create_directories(output);
    const std::string stem = (output / name).string();
    auto expected = kivo::panel::load_png(reference);
    if (!expected) {
        kivo::panel::save_png(stem + ".actual.png", actual);
        return "no reference " + reference + "; the picture is in " + stem + ".actual.png";
    }
    const auto comparison =
        kivo::panel::compare_screenshots_and_save(actual, *expected, tolerance, stem);
    return comparison.matches ? std::string() : comparison.describe();
}

} // namespace look_test
