// Reference screenshots: PNG files in tests/look/reference/, compared exactly outside the
// text and with a tolerance inside the text's boxes, which survives font anti-aliasing but
// not a missing or moved button, frame line, menu item or text. On a mismatch the actual picture
// and a diff are saved in look_output/ next to the test's output; with KIVO_UPDATE_REFERENCES=1 in
// the environment the reference is written instead.
#pragma once

#include <string>

#include "testing/gdi_image.h"
#include "testing/gdi_screenshot.h"

namespace look_test {

// The look's flat colors, the rest being text; the box rules of the test panel's defaults.
kivo::panel::ScreenshotTolerance screenshot_tolerance();

// Empty when the picture matches the reference `name` (a file name without ".png"),
// otherwise what differed and where the pictures were saved.
std::string
compare_with_reference(const kivo::panel::RgbaImage& actual, const std::string& name,
                       const kivo::panel::ScreenshotTolerance& tolerance = screenshot_tolerance());

} // namespace look_test
