// Comparing two pictures with a tolerance: a pixel differs when any of its four channels
// differs by more than `channel`, and the pictures match when they have the same size and
// at most `differing_fraction` of their pixels differ. The result counts the differing
// pixels and names the first one in row order, so a failed test says where to look.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "testing/gdi_image.h"

namespace kivo::panel {

struct Tolerance {
    int channel = 0;                 // 0-255; values outside are taken as the nearest end
    double differing_fraction = 0.0; // 0-1 of all pixels
};

struct Comparison {
    bool matches = false;
    bool same_size = false;
    std::size_t differing = 0; // pixels beyond the channel tolerance
    std::size_t total = 0;
    std::optional<POINT> first_difference;
    Rgba actual_there; // the two pixels at first_difference
    Rgba expected_there;
    std::vector<std::string> saved; // the files compare_and_save wrote

    // One line for a failed test: sizes, count, the first differing pixel, saved files.
    std::string describe() const;
};

Comparison compare_images(const RgbaImage& actual, const RgbaImage& expected,
                          Tolerance tolerance = {});

// Compares; on a mismatch saves `<stem>.actual.png` and, when the sizes agree,
// `<stem>.diff.png` (differing pixels red on a dimmed copy of the expected picture),
// making the stem's folder when it is missing.
Comparison compare_and_save(const RgbaImage& actual, const RgbaImage& expected, Tolerance tolerance,
                            const std::string& stem);

// The picture compare_and_save saves as the diff; the two must have the same size.
RgbaImage difference_image(const RgbaImage& actual, const RgbaImage& expected, Tolerance tolerance);

} // namespace kivo::panel
