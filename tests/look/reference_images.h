// Reference screenshots: PNG files in tests/look/reference/, compared with a tolerance that
// survives font anti-aliasing (a per-channel difference allowed on each pixel, and a
// fraction of pixels allowed beyond it). On a mismatch the actual picture and a diff are
// saved in look_output/ next to the test's output; with KIVO_UPDATE_REFERENCES=1 in the
// environment the reference is written instead.
#pragma once

#include <string>

#include "testing/gdi_compare.h"
#include "testing/gdi_image.h"

namespace look_test {

inline constexpr kivo::panel::Tolerance screenshot_tolerance{48, 0.02};

// Empty when the picture matches the reference `name` (a file name without ".png"),
// otherwise what differed and where the pictures were saved.
std::string compare_with_reference(const kivo::panel::RgbaImage& actual, const std::string& name,
                                   kivo::panel::Tolerance tolerance = screenshot_tolerance);

} // namespace look_test
