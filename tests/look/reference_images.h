// Reference screenshots: PNG files in tests/look/reference/, compared with a tolerance that
// survives font anti-aliasing (a per-channel difference allowed on each pixel, and a
// fraction of pixels allowed beyond it). On a mismatch the actual picture and a diff
// (differing pixels red on a dimmed copy) are saved next to the test's output; with
// KIVO_UPDATE_REFERENCES=1 in the environment the reference is written instead.
#pragma once

#include <optional>
#include <string>

#include "testing/look_panel.h"

namespace look_test {

bool write_png(const std::string& path, const kivo::panel::DesktopImage& image);
std::optional<kivo::panel::DesktopImage> read_png(const std::string& path);

struct Tolerance {
    int channel = 48;                 // per channel, 0-255
    double differing_fraction = 0.02; // of all pixels
};

// Empty when the picture matches the reference `name` (a file name without ".png"),
// otherwise what differed and where the pictures were saved.
std::string compare_with_reference(const kivo::panel::DesktopImage& actual, const std::string& name,
                                   Tolerance tolerance = {});

} // namespace look_test
