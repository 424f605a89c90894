/*
 * Turns a picture check into a string that a test can print, empty for success: it either rewrites
 * the reference PNG or loads it and compares, leaving pictures in look_output under the working
 * directory when something differs.
 */
#include "reference_images.h"

#include <cstdlib>
#include <filesystem>

#include "testing/gdi_png.h"

#ifndef KIVO_LOOK_REFERENCE_DIR
#error "KIVO_LOOK_REFERENCE_DIR names the folder of the reference screenshots"
#endif

namespace look_test {

std::string compare_with_reference(const kivo::panel::RgbaImage& actual, const std::string& name,
                                   kivo::panel::Tolerance tolerance) {
    const std::string reference = std::string(KIVO_LOOK_REFERENCE_DIR) + "/" + name + ".png";
    // Only the exact value "1" switches to writing; with any other value the comparison runs as
    // usual.
    if (const char* update = std::getenv("KIVO_UPDATE_REFERENCES"); update && std::string(update) == "1")
        return kivo::panel::save_png(reference, actual) ? std::string() : "cannot write " + reference;
    const std::filesystem::path output = std::filesystem::current_path() / "look_output";
    std::filesystem::create_directories(output);
    const std::string stem = (output / name).string();
    auto expected = kivo::panel::load_png(reference);
    // A missing reference counts as a failure, and the picture is saved for inspection.
    if (!expected) {
        kivo::panel::save_png(stem + ".actual.png", actual);
        return "no reference " + reference + "; the picture is in " + stem + ".actual.png";
    }
    const auto comparison = kivo::panel::compare_and_save(actual, *expected, tolerance, stem);
    return comparison.matches ? std::string() : comparison.describe();
}

} // namespace look_test
