// Comparing screenshots of the drawn look: exact outside the text, tolerant inside the text's
// boxes. The look paints its frames, buttons, edges and menus in a few flat colors; any
// other color in either picture is a text's anti-aliasing. Those pixels, grown by a margin
// and gathered into the boxes of their connected groups, are where fonts may render a
// little differently; everywhere else a single pixel off is a difference. A box fails when
// more than a fraction of its pixels differ beyond a per-channel tolerance, so a missing or
// moved text fails too, while a glyph's edge shaded otherwise does not.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/win_types.h"
#include "testing/gdi_image.h"

namespace kivo::panel {

struct ScreenshotTolerance {
    std::vector<Rgba> flat_colors; // the colors the look paints with (alpha ignored)
    int text_margin = 2;           // how far a text box reaches past its anti-aliased pixels
    int text_channel = 48;         // inside a box, a pixel differs beyond this per channel
    double text_fraction = 0.1;    // a box fails with more than this fraction differing
};

struct ScreenshotComparison {
    bool matches = false;
    bool same_size = false;
    std::size_t differing_outside_text = 0;
    std::optional<POINT> first_outside_text; // in row order
    Rgba actual_there;                       // the two pixels at first_outside_text
    Rgba expected_there;
    std::vector<RECT> text_boxes; // every box, from both pictures
    std::vector<RECT> failing_boxes;
    std::vector<std::string> saved; // the files compare_screenshots_and_save wrote

    // One line for a failed test: sizes, the first difference outside text, failing boxes.
    std::string describe() const;
};

ScreenshotComparison compare_screenshots(const RgbaImage& actual, const RgbaImage& expected,
                                         const ScreenshotTolerance& tolerance);

// Compares; on a mismatch saves `<stem>.actual.png` and, when the sizes agree,
// `<stem>.diff.png` (every differing pixel red on a dimmed copy of the expected picture).
ScreenshotComparison compare_screenshots_and_save(const RgbaImage& actual,
                                                  const RgbaImage& expected,
                                                  const ScreenshotTolerance& tolerance,
                                                  const std::string& stem);

} // namespace kivo::panel
