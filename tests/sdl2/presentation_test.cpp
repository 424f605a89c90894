// Where pictures land on displays of any size and density, and where the pointer lands
// back in them: the arithmetic behind sharp windows, letterboxed full screen and exact
// mouse positions.
#include <gtest/gtest.h>

#include "backends/sdl2/presentation.h"

namespace {

using kivo::Point;
using kivo::Rect;
using kivo::Size;
using namespace kivo::sdl2;

TEST(WindowPlacement, WholeNumberScaleOfTheDrawable) {
    struct Case {
        const char* name;
        Size image, output;
        Rect expected;
    };
    const Case cases[] = {
        {"ordinary display", {324, 282}, {324, 282}, {0, 0, 324, 282}},
        {"doubled desktop", {324, 282}, {648, 564}, {0, 0, 648, 564}},
        {"one and a half: stays at one", {324, 282}, {486, 423}, {0, 0, 324, 282}},
        {"drawable not yet grown: never below one", {324, 282}, {100, 100}, {0, 0, 324, 282}},
        {"the tighter side decides", {100, 100}, {300, 250}, {0, 0, 200, 200}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(window_placement(c.image, c.output), c.expected);
    }
}

TEST(Letterbox, KeepsTheAspectAndCentres) {
    struct Case {
        const char* name;
        Size frame, output;
        Rect expected;
    };
    const Case cases[] = {
        {"4:3 on 16:9: bars left and right", {640, 480}, {1920, 1080}, {240, 0, 1440, 1080}},
        {"4:3 on 5:4: bars top and bottom", {640, 480}, {1280, 1024}, {0, 32, 1280, 960}},
        {"same aspect fills it", {640, 480}, {1600, 1200}, {0, 0, 1600, 1200}},
        {"odd remainder", {640, 480}, {1366, 768}, {171, 0, 1024, 768}},
        {"smaller screen scales down", {640, 480}, {320, 320}, {0, 40, 320, 240}},
        {"no frame", {0, 0}, {1920, 1080}, {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(letterbox(c.frame, c.output), c.expected);
    }
}

// Every image pixel's square of output pixels maps back to that pixel, and the pixels
// beside the picture map outside it, on ordinary, doubled and letterboxed outputs.
TEST(ImagePoint, EveryOutputPixelMapsBackToTheImagePixelDrawnThere) {
    struct Case {
        const char* name;
        Size window, output, image;
        Rect placement;
    };
    const Case cases[] = {
        {"ordinary", {324, 282}, {324, 282}, {324, 282}, {0, 0, 324, 282}},
        {"doubled", {324, 282}, {648, 564}, {324, 282}, {0, 0, 648, 564}},
        {"letterboxed 1920x1080", {1920, 1080}, {1920, 1080}, {640, 480}, {240, 0, 1440, 1080}},
        {"letterboxed on a doubled desktop",
         {960, 540},
         {1920, 1080},
         {640, 480},
         {240, 0, 1440, 1080}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Window units the pointer can be at: each maps to the image pixel whose output
        // square holds the output pixel at the unit's top-left.
        for (int y = 0; y < c.window.height; y += 7) {
            for (int x = 0; x < c.window.width; x += 5) {
                const Point p = image_point({x, y}, c.window, c.output, c.placement, c.image);
                const int ox = x * c.output.width / c.window.width;
                const int oy = y * c.output.height / c.window.height;
                const bool inside = c.placement.contains({ox, oy});
                EXPECT_EQ(Rect({0, 0, c.image.width, c.image.height}).contains(p), inside)
                    << x << "," << y;
                if (!inside) continue;
                const int sx = (ox - c.placement.x) * c.image.width / c.placement.width;
                const int sy = (oy - c.placement.y) * c.image.height / c.placement.height;
                ASSERT_EQ(p, (Point{sx, sy})) << x << "," << y;
            }
        }
    }
}

TEST(ImagePoint, OutsideTheWindowKeepsCountingOutward) {
    const Size window{324, 282};
    const Rect placement{0, 0, 648, 564};
    EXPECT_EQ(image_point({-1, -1}, window, {648, 564}, placement, window), (Point{-1, -1}));
    EXPECT_EQ(image_point({330, 290}, window, {648, 564}, placement, window), (Point{330, 290}));
    // Left of a letterboxed picture: before its first column, not on it.
    EXPECT_EQ(image_point({239, 0}, {1920, 1080}, {1920, 1080}, {240, 0, 1440, 1080}, {640, 480}).x,
              -1);
}

} // namespace
