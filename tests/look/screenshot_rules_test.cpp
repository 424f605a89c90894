// The screenshot comparison on the About dialog's reference picture: a font shading its
// glyphs' edges otherwise still matches, while a missing or moved caption button, a missing
// frame line or a missing text fails. The share-of-pixels rule used before (2 % of the
// pixels may differ) let the missing close box, about 200 pixels, pass.
#include <functional>

#include <gtest/gtest.h>

#include "core/wm/layout.h"
#include "core/wm/look/system_colors.h"
#include "platform/windows.h"
#include "reference_images.h"
#include "testing/gdi_compare.h"
#include "testing/gdi_png.h"

namespace {

using namespace kivo;
using panel::Rgba;
using panel::RgbaImage;

RgbaImage about_picture() {
    auto picture = panel::load_png(std::string(KIVO_LOOK_REFERENCE_DIR) + "/about_dialog.png");
    EXPECT_TRUE(picture);
    return picture.value_or(RgbaImage{});
}

// The close box of the About dialog's frame (WS_POPUP | WS_CAPTION | WS_SYSMENU with a
// modal frame), in picture coordinates.
Rect close_box(const RgbaImage& picture) {
    const auto layout =
        wm::layout_for(WS_POPUP | WS_CAPTION | WS_SYSMENU, WS_EX_DLGMODALFRAME, false);
    return wm::close_box_rect({0, 0, picture.width, picture.height}, layout);
}

void fill(RgbaImage& picture, Rect area, Rgba color) {
    for (int y = area.y; y < area.bottom(); ++y)
        for (int x = area.x; x < area.right(); ++x)
            picture.at(x, y) = color;
}

bool is_flat(Rgba pixel) {
    for (const Rgba flat : look_test::screenshot_tolerance().flat_colors)
        if (pixel.r == flat.r && pixel.g == flat.g && pixel.b == flat.b) return true;
    return false;
}

struct Change {
    const char* name;
    std::function<void(RgbaImage&)> apply;
    bool matches;
    bool matched_before; // under the 2 % rule
    friend std::ostream& operator<<(std::ostream& out, const Change& c) { return out << c.name; }
};

class AboutPicture : public ::testing::TestWithParam<Change> {};

TEST_P(AboutPicture, ComparisonVerdict) {
    const Change& change = GetParam();
    const RgbaImage reference = about_picture();
    ASSERT_FALSE(reference.is_empty());
    RgbaImage changed = reference;
    change.apply(changed);

    const auto comparison =
        panel::compare_screenshots(changed, reference, look_test::screenshot_tolerance());
    EXPECT_EQ(comparison.matches, change.matches) << comparison.describe();
    EXPECT_EQ(panel::compare_images(changed, reference, {48, 0.02}).matches, change.matched_before);
}

const Rgba caption_blue = Rgba::from_colorref(wm::look::colors::active_caption);
const Rgba face_gray = Rgba::from_colorref(wm::look::colors::face);

INSTANTIATE_TEST_SUITE_P(
    Changes, AboutPicture,
    ::testing::Values(
        Change{"glyph edges shaded otherwise",
               [](RgbaImage& p) {
                   for (Rgba& pixel : p.pixels)
                       if (!is_flat(pixel)) pixel.g = static_cast<std::uint8_t>(pixel.g ^ 0x10);
               },
               true, true},
        Change{"close box missing", [](RgbaImage& p) { fill(p, close_box(p), caption_blue); },
               false, true},
        Change{"close box moved two pixels left",
               [](RgbaImage& p) {
                   const RgbaImage before = p;
                   const Rect box = close_box(p);
                   fill(p, box, caption_blue);
                   for (int y = box.y; y < box.bottom(); ++y)
                       for (int x = box.x; x < box.right(); ++x)
                           p.at(x - 2, y) = before.at(x, y);
               },
               false, true},
        Change{"frame's inner lit line missing",
               [](RgbaImage& p) {
                   fill(p, {1, 1, p.width - 2, 1}, face_gray);
               },
               false, true},
        Change{
            "a text missing",
            [](RgbaImage& p) {
                const auto boxes =
                    panel::compare_screenshots(p, p, look_test::screenshot_tolerance()).text_boxes;
                ASSERT_FALSE(boxes.empty());
                const RECT last = boxes.back(); // the support line, lowest in the dialog
                fill(p, {last.left, last.top, last.right - last.left, last.bottom - last.top},
                     face_gray);
            },
            false, true}),
    [](const auto& test) {
        std::string name = test.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

} // namespace
