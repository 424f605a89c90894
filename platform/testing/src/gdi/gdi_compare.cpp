/*
 * Compares two pictures pixel by pixel, and on a mismatch writes files that show where they
 * differ. The comparison and the diff picture share one per-pixel test, so the red pixels are
 * exactly the counted ones. A size mismatch ends the comparison before any pixel is read, and no
 * diff is drawn for it.
 */
#include "testing/gdi_compare.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "testing/gdi_png.h"

namespace kivo::panel {
namespace {

int largest_channel_difference(Rgba a, Rgba b) {
    // The 8-bit channels are promoted to int before subtracting, so 10 - 13 gives -3 and a
    // distance of 3, with no wrap-around.
    return std::max(
        {std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b), std::abs(a.a - b.a)});
}

bool pixel_differs(Rgba a, Rgba b, const Tolerance& tolerance) {
    // The limit itself still passes: with a tolerance of 3, a distance of 3 is equal and 4
    // differs. At 255 no pixel can differ.
    return largest_channel_difference(a, b) > std::clamp(tolerance.channel, 0, 255);
}

} // namespace

std::string Comparison::describe() const {
    std::ostringstream out;
    if (!same_size) {
        out << "the pictures differ in size";
    } else {
        out << differing << " of " << total << " pixels differ";
        if (first_difference)
            out << ", first at (" << first_difference->x << ", " << first_difference->y
                << "): " << actual_there << " instead of " << expected_there;
    }
    for (const std::string& path : saved)
        out << "; saved " << path;
    return out.str();
}

Comparison compare_images(const RgbaImage& actual, const RgbaImage& expected, Tolerance tolerance) {
    Comparison result;
    result.same_size = actual.width == expected.width && actual.height == expected.height;
    if (!result.same_size) return result;
    result.total = actual.pixels.size();
    for (int y = 0; y < actual.height; ++y)
        for (int x = 0; x < actual.width; ++x) {
            if (!pixel_differs(actual.at(x, y), expected.at(x, y), tolerance)) continue;
            // The count is tested before it goes up, so only the first difference in row order is
            // recorded.
            if (result.differing++ == 0) {
                result.first_difference = POINT{x, y};
                result.actual_there = actual.at(x, y);
                result.expected_there = expected.at(x, y);
            }
        }
    const double allowed =
        std::clamp(tolerance.differing_fraction, 0.0, 1.0) * static_cast<double>(result.total);
    // A 10 × 10 picture with a fraction of 0.25 allows 25 differing pixels; 26 fail. Two empty
    // pictures of the same size match, as 0 <= 0.
    result.matches = static_cast<double>(result.differing) <= allowed;
    return result;
}

RgbaImage difference_image(const RgbaImage& actual, const RgbaImage& expected,
                           Tolerance tolerance) {
    RgbaImage diff = expected;
    for (int y = 0; y < diff.height; ++y)
        for (int x = 0; x < diff.width; ++x) {
            // Refers into the copy, so overwriting it leaves the expected picture intact for the
            // comparison.
            Rgba& pixel = diff.at(x, y);
            if (pixel_differs(actual.at(x, y), expected.at(x, y), tolerance))
                pixel = {255, 0, 0, 255};
            else
                pixel = {static_cast<std::uint8_t>(pixel.r / 4),
                         static_cast<std::uint8_t>(pixel.g / 4),
                         static_cast<std::uint8_t>(pixel.b / 4), 255};
        }
    return diff;
}

Comparison compare_and_save(const RgbaImage& actual, const RgbaImage& expected, Tolerance tolerance,
                            const std::string& stem) {
    Comparison result = compare_images(actual, expected, tolerance);
    if (result.matches) return result;
    const std::filesystem::path folder = std::filesystem::path(stem).parent_path();
    std::error_code ignored; // a folder that cannot be made shows as files not saved
    // A stem without a folder part has an empty parent path, and there is nothing to make.
    if (!folder.empty()) std::filesystem::create_directories(folder, ignored);
    const std::string actual_path = stem + ".actual.png";
    if (save_png(actual_path, actual)) result.saved.push_back(actual_path);
    // difference_image reads both pictures at the expected one's coordinates, which could lie
    // outside an actual picture of another size.
    if (result.same_size) {
        const std::string diff_path = stem + ".diff.png";
        if (save_png(diff_path, difference_image(actual, expected, tolerance)))
            result.saved.push_back(diff_path);
    }
    return result;
}

} // namespace kivo::panel
