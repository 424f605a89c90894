// What other threads hand over for the window thread to show: only the newest pixels,
// converted to 32 bits, with the part not yet shown, never a backlog.
#include <gtest/gtest.h>

#include <vector>

#include "backends/sdl2/staged_images.h"

namespace {

using namespace kivo;
using namespace kivo::sdl2;

// A small 16-bit (RGB565) image filled with one value.
struct Image565 {
    Image565(int w, int h, std::uint16_t value) : pixels(static_cast<std::size_t>(w * h), value) {
        view = PixelView{reinterpret_cast<std::uint8_t*>(pixels.data()), w, h, w * 2, formats::rgb565};
    }
    std::vector<std::uint16_t> pixels;
    PixelView view;
};

struct Shown {
    Size size;
    Rect unshown;
    std::vector<std::uint32_t> pixels;
};

std::optional<Shown> take(StagedImages& staged, std::uintptr_t window) {
    std::optional<Shown> shown;
    staged.show_window_image(window, [&](const StagedImage& image) {
        shown = Shown{image.size, image.unshown, image.pixels};
    });
    return shown;
}

TEST(StagedImages, ManyChangesBeforeAShowAreOneShowOfTheNewestPixels) {
    StagedImages staged;
    Image565 image(8, 4, 0xF800); // red
    staged.window_image_changed(7, image.view, {0, 0, 8, 4});
    ASSERT_TRUE(take(staged, 7));

    for (int frame = 0; frame < 1000; ++frame) {
        std::fill(image.pixels.begin(), image.pixels.end(), static_cast<std::uint16_t>(frame % 2 ? 0x001F : 0x07E0));
        staged.window_image_changed(7, image.view, {frame % 2, 1, 2, 2});
    }
    auto shown = take(staged, 7);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->unshown, (Rect{0, 1, 3, 2})); // the bounding box of both changed parts
    EXPECT_EQ(shown->pixels[1 * 8 + 1], 0x0000FFu);  // the last change (blue), widened to 32 bits
    EXPECT_EQ(shown->pixels[0], 0xFF0000u);          // outside every change: still red
    EXPECT_FALSE(take(staged, 7)) << "nothing new after a show";
}

TEST(StagedImages, ChangedPartsAreClippedAndANewSizeTakesTheWholeImage) {
    StagedImages staged;
    Image565 small(4, 4, 0xFFFF);
    staged.window_image_changed(1, small.view, {2, 2, 100, 100});
    auto shown = take(staged, 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size, (Size{4, 4}));
    EXPECT_EQ(shown->unshown, (Rect{0, 0, 4, 4})) << "a first image is taken whole";

    Image565 larger(6, 5, 0x07E0);
    staged.window_image_changed(1, larger.view, {0, 0, 1, 1});
    shown = take(staged, 1);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->size, (Size{6, 5}));
    EXPECT_EQ(shown->unshown, (Rect{0, 0, 6, 5}));
    EXPECT_EQ(shown->pixels.back(), 0x00FF00u);

    staged.window_image_changed(1, larger.view, {10, 10, 5, 5}); // wholly outside
    EXPECT_FALSE(take(staged, 1));
}

TEST(StagedImages, WindowUpdatesKeepTheNewestPlaceAndEndWithDestruction) {
    StagedImages staged;
    staged.window_changed(3, {0, 0, 10, 10}, false);
    staged.window_changed(3, {5, 5, 10, 10}, true);
    staged.window_changed(4, {1, 1, 2, 2}, true);
    auto updates = staged.take_window_updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].window, 3u);
    EXPECT_EQ(updates[0].frame, (Rect{5, 5, 10, 10}));
    EXPECT_TRUE(updates[0].visible);
    EXPECT_TRUE(staged.take_window_updates().empty());

    Image565 image(2, 2, 0);
    staged.window_image_changed(3, image.view, {0, 0, 2, 2});
    staged.window_destroyed(3);
    updates = staged.take_window_updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].destroyed);
    EXPECT_FALSE(take(staged, 3)) << "a destroyed window's pixels are never shown";
}

TEST(StagedImages, FullScreenFramesAndLeavingFullScreen) {
    StagedImages staged;
    EXPECT_FALSE(staged.take_full_screen_state().changed);
    Image565 frame(4, 3, 0x001F);
    staged.full_screen_frame(frame.view);
    staged.full_screen_frame(frame.view);
    auto state = staged.take_full_screen_state();
    EXPECT_TRUE(state.on);
    EXPECT_TRUE(state.changed);
    bool shown = staged.show_full_screen_frame([](const StagedImage& image) {
        EXPECT_EQ(image.size, (Size{4, 3}));
        EXPECT_EQ(image.pixels[0], 0x0000FFu);
    });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(staged.show_full_screen_frame([](const StagedImage&) {}));

    staged.full_screen_frame(PixelView{});
    state = staged.take_full_screen_state();
    EXPECT_FALSE(state.on);
    EXPECT_TRUE(state.changed);
}

} // namespace
