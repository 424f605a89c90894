// What other threads hand over for the window thread to show: only which parts are new
// (widened, never queued), and pictures copied at 32 bits; never a backlog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "backends/sdl2/staged_images.h"

namespace {

using namespace kivo;
using namespace kivo::sdl2;

// A small 16-bit (RGB565) image filled with one value.
struct Image565 {
    Image565(int w, int h, std::uint16_t value) : pixels(static_cast<std::size_t>(w * h), value) {
        view =
            PixelView{reinterpret_cast<std::uint8_t*>(pixels.data()), w, h, w * 2, formats::rgb565};
    }
    std::vector<std::uint16_t> pixels;
    PixelView view;
};

TEST(StagedImages, ManyChangesBeforeAShowAreOnePartHoldingThemAll) {
    StagedImages staged;
    for (int frame = 0; frame < 1000; ++frame)
        staged.window_image_changed(7, {frame % 2, 1, 2, 2});
    staged.window_image_changed(7, {5, 5, 0, 3}); // empty: nothing
    EXPECT_EQ(staged.take_changed_part(7), (Rect{0, 1, 3, 2}));
    EXPECT_EQ(staged.take_changed_part(7), std::nullopt) << "nothing new after a show";
    EXPECT_EQ(staged.take_changed_part(8), std::nullopt) << "a window never heard of";
    EXPECT_FALSE(staged.anything_unshown());
}

TEST(CopyPixels, ConvertsTheClippedPartAndANewSizeTakesTheWholeImage) {
    StagedImage picture;
    Image565 red(4, 4, 0xF800);
    // The picture has no size yet, so the 1 by 1 part asked for gives way to the whole image.
    copy_pixels(picture, red.view, {2, 2, 1, 1});
    EXPECT_EQ(picture.size, (Size{4, 4}));
    EXPECT_EQ(picture.unshown, (Rect{0, 0, 4, 4})) << "a first image is taken whole";
    EXPECT_EQ(picture.pixels[0], 0xFF0000u);

    // Stands in for a show: with nothing left unshown, the next value comes from the second copy
    // alone.
    picture.unshown = {};
    Image565 blue(4, 4, 0x001F);
    copy_pixels(picture, blue.view, {3, 3, 100, 100});
    EXPECT_EQ(picture.unshown, (Rect{3, 3, 1, 1})) << "clipped to the image";
    // Pixel (3, 3) sits at 3 * 4 + 3 = 15 in rows of four, and 14 is its left neighbour.
    EXPECT_EQ(picture.pixels[15], 0x0000FFu);
    EXPECT_EQ(picture.pixels[14], 0xFF0000u) << "outside the part: unchanged";

    Image565 larger(6, 5, 0x07E0);
    // The change of size outweighs the small part, since the old pixels no longer fit the new
    // rows.
    copy_pixels(picture, larger.view, {0, 0, 1, 1});
    EXPECT_EQ(picture.size, (Size{6, 5}));
    EXPECT_EQ(picture.unshown, (Rect{0, 0, 6, 5}));
    EXPECT_EQ(picture.pixels.back(), 0x00FF00u);
}

TEST(StagedImages, WindowUpdatesKeepTheNewestPlaceAndEndWithDestruction) {
    StagedImages staged;
    staged.window_changed(3, {0, 0, 10, 10}, false);
    // Replaces the first entry for window 3 before it is taken, so two updates come out for three
    // calls.
    staged.window_changed(3, {5, 5, 10, 10}, true);
    staged.window_changed(4, {1, 1, 2, 2}, true);
    auto updates = staged.take_window_updates();
    ASSERT_EQ(updates.size(), 2u);
    EXPECT_EQ(updates[0].window, 3u);
    EXPECT_EQ(updates[0].frame, (Rect{5, 5, 10, 10}));
    EXPECT_TRUE(updates[0].visible);
    EXPECT_TRUE(staged.take_window_updates().empty());

    // Recorded before the window goes, so the test proves that destruction drops a part still
    // waiting.
    staged.window_image_changed(3, {0, 0, 2, 2});
    staged.window_destroyed(3);
    updates = staged.take_window_updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_TRUE(updates[0].destroyed);
    EXPECT_EQ(staged.take_changed_part(3), std::nullopt) << "a destroyed window shows nothing";
}

// The frame is copied when it is handed over: after the flip its memory is the program's
// back buffer, drawn into for the next frame. An RGB565 frame is kept as it is; leaving
// full screen ends it.
TEST(StagedImages, FullScreenFramesAreCopiedAtOnceAndLeavingEndsThem) {
    StagedImages staged;
    EXPECT_FALSE(staged.take_full_screen_state().changed);
    Image565 frame(4, 3, 0x001F);
    staged.full_screen_frame(frame.view);
    std::fill(frame.pixels.begin(), frame.pixels.end(), std::uint16_t{0xF800});
    auto state = staged.take_full_screen_state();
    EXPECT_TRUE(state.on);
    EXPECT_TRUE(state.changed);
    EXPECT_TRUE(staged.anything_unshown());
    auto first_pixel = [](const PixelView& view) {
        std::uint16_t value;
        std::memcpy(&value, view.bits, 2);
        return value;
    };
    bool shown = staged.show_full_screen_frame(
        false, [&](const PixelView& image, Rect part, std::span<const RowSpan>) {
            EXPECT_EQ(image.width, 4);
            EXPECT_EQ(image.height, 3);
            EXPECT_EQ(image.format, formats::rgb565);
            EXPECT_EQ(first_pixel(image), 0x001F) << "the frame as it was when handed over";
            EXPECT_EQ(part, (Rect{0, 0, 4, 3}));
        });
    EXPECT_TRUE(shown);
    EXPECT_FALSE(staged.show_full_screen_frame(
        false, [](const PixelView&, Rect, std::span<const RowSpan>) {}));
    // Shown again (the screen was uncovered): the same frame, nothing of it new.
    EXPECT_TRUE(staged.show_full_screen_frame(
        true, [&](const PixelView& image, Rect part, std::span<const RowSpan>) {
            EXPECT_EQ(first_pixel(image), 0x001F);
            EXPECT_TRUE(part.is_empty());
        }));

    staged.full_screen_frame(PixelView{});
    state = staged.take_full_screen_state();
    EXPECT_FALSE(state.on);
    EXPECT_TRUE(state.changed);
}

// Frames handed over before one is shown add up, row by row: the one shown is told every
// row's span that changed since the last one shown, and after that only newer changes.
TEST(StagedImages, RowsChangedSinceTheLastFrameShownAddUp) {
    StagedImages staged;
    // Rows of 24 pixels: one block, three steps of 8 pixels.
    Image565 frame(24, 4, 0x001F);
    staged.full_screen_frame(frame.view);
    staged.show_full_screen_frame(false, [](const PixelView&, Rect, std::span<const RowSpan>) {});
    auto set = [&](int x, int y) { frame.pixels[static_cast<std::size_t>(y * 24 + x)] = 0xF800; };
    set(1, 1);
    staged.full_screen_frame(frame.view);
    set(17, 1);
    set(10, 2);
    staged.full_screen_frame(frame.view);
    auto spans_shown = [&] {
        std::vector<std::pair<int, int>> spans;
        EXPECT_TRUE(staged.show_full_screen_frame(
            false, [&](const PixelView&, Rect, std::span<const RowSpan> rows) {
                for (const RowSpan& span : rows)
                    spans.emplace_back(span.left < span.right ? span.left : 0,
                                       span.left < span.right ? span.right : 0);
            }));
        return spans;
    };
    EXPECT_EQ(spans_shown(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 24}, {8, 16}, {0, 0}}));
    set(0, 3);
    staged.full_screen_frame(frame.view);
    EXPECT_EQ(spans_shown(), (std::vector<std::pair<int, int>>{{0, 0}, {0, 0}, {0, 0}, {0, 8}}));
}

// The display lost what it showed (the screen was uncovered): the last frame is shown
// again whole, and so is a frame with a new part, not only that part.
TEST(StagedImages, AFrameShownAgainIsNewAllOver) {
    StagedImages staged;
    Image565 frame(24, 4, 0x001F);
    staged.full_screen_frame(frame.view);
    staged.show_full_screen_frame(false, [](const PixelView&, Rect, std::span<const RowSpan>) {});
    auto shown_again = [&] {
        Rect shown{-1, -1, -1, -1};
        std::size_t rows = 99;
        EXPECT_TRUE(staged.show_full_screen_frame(
            true, [&](const PixelView&, Rect part, std::span<const RowSpan> changed_rows) {
                shown = part;
                rows = changed_rows.size();
            }));
        return std::pair{shown, rows};
    };
    EXPECT_TRUE(shown_again().first.is_empty()) << "nothing new: the last frame again";
    frame.pixels[5] = 0xF800;
    staged.full_screen_frame(frame.view);
    const auto [part, rows] = shown_again();
    EXPECT_EQ(part, (Rect{0, 0, 24, 4}));
    EXPECT_EQ(rows, 0u) << "no rows: every row is drawn";
}

// Frames whose format the outputs do not show as it is are converted to 32 bits whole, with
// the palette they have when handed over; a frame shown as it is after them starts afresh.
TEST(StagedImages, FullScreenFramesInOtherFormatsAreConvertedWhole) {
    StagedImages staged;
    std::vector<std::uint8_t> indices(8, 1);
    std::vector<PaletteEntry> palette(2, PaletteEntry{0, 0, 0xFF, 0});
    const PixelView indexed{indices.data(), 4, 2, 4, formats::indexed8, palette.data(), 2};
    staged.full_screen_frame(indexed);
    palette[1] = PaletteEntry{0xFF, 0, 0, 0};
    staged.full_screen_frame(indexed); // the same pixels, another color
    EXPECT_TRUE(staged.show_full_screen_frame(
        false, [](const PixelView& image, Rect part, std::span<const RowSpan> rows) {
            EXPECT_TRUE(rows.empty()) << "a converted frame is new all over";
            EXPECT_EQ(image.format, formats::xrgb8888);
            std::uint32_t pixel;
            std::memcpy(&pixel, image.row(1) + 12, 4);
            EXPECT_EQ(pixel, 0x0000FFu);
            EXPECT_EQ(part, (Rect{0, 0, 4, 2}));
        }));

    Image565 frame(4, 2, 0x07E0);
    staged.full_screen_frame(frame.view);
    EXPECT_TRUE(staged.show_full_screen_frame(
        false, [](const PixelView& image, Rect part, std::span<const RowSpan>) {
            EXPECT_EQ(image.format, formats::rgb565);
            EXPECT_EQ(part, (Rect{0, 0, 4, 2}));
        }));
}

// A frame is kept by what changed since the last one: only the steps of 8 pixels that
// differ are copied, the part returned holds exactly them, and the record of changes of
// each block of a row holds that block's.
TEST(KeepChangedPixels, CopiesOnlyWhatDiffersFromTheLastFrame) {
    struct Case {
        const char* what;
        int width;                                // of a frame 5 rows high
        std::vector<std::pair<int, int>> changed; // (x, y) of pixels set to green
        Rect part;
    };
    // Rows of 9 pixels are one step of 16 bytes and a rest; rows of 40, five steps.
    const std::vector<Case> cases = {
        {"nothing changed", 9, {}, {}},
        {"nothing changed, long rows", 40, {}, {}},
        {"one pixel", 9, {{3, 1}}, {0, 1, 8, 1}},
        {"first and last pixel of a row", 9, {{0, 2}, {8, 2}}, {0, 2, 9, 1}},
        {"the last pixel of the last row", 9, {{8, 4}}, {8, 4, 1, 1}},
        {"two rows far apart", 9, {{5, 0}, {1, 4}}, {0, 0, 8, 5}},
        {"the middle of a long row", 40, {{20, 2}}, {16, 2, 8, 1}},
        {"both ends of steps in a long row", 40, {{7, 3}, {8, 3}, {31, 3}}, {0, 3, 32, 1}},
        {"first and last pixel of a long row", 40, {{0, 0}, {39, 0}}, {0, 0, 40, 1}},
        // Rows of 150 pixels are three blocks (64, 64 and 22 pixels), each kept apart.
        {"the first and last block of a row", 150, {{10, 1}, {12, 1}, {140, 1}}, {8, 1, 136, 1}},
        {"both sides of a block's edge", 150, {{63, 2}, {64, 2}}, {56, 2, 16, 1}},
        {"every block's last pixel", 150, {{63, 0}, {127, 0}, {149, 0}}, {56, 0, 94, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        KeptFrame kept;
        Image565 frame(c.width, 5, 0x001F);
        ASSERT_EQ(keep_changed_pixels(kept, frame.view), (Rect{0, 0, c.width, 5}))
            << "a first frame is taken whole";
        const auto blocks = static_cast<std::size_t>(changed_blocks(c.width));
        ASSERT_EQ(kept.changed_rows.size(), 5 * blocks);
        for (std::size_t i = 0; i < kept.changed_rows.size(); ++i) {
            const int block = static_cast<int>(i % blocks);
            EXPECT_EQ(kept.changed_rows[i].left, block * 64);
            EXPECT_EQ(kept.changed_rows[i].right, std::min(c.width, block * 64 + 64))
                << "every block of a first frame is new";
        }
        kept.clear_changes();
        std::vector<RowSpan> expected(5 * blocks);
        for (auto [x, y] : c.changed) {
            frame.pixels[static_cast<std::size_t>(y * c.width + x)] = 0x07E0;
            RowSpan& span =
                expected[static_cast<std::size_t>(y) * blocks + static_cast<std::size_t>(x / 64)];
            const RowSpan step{x / 8 * 8, std::min({c.width, x / 64 * 64 + 64, x / 8 * 8 + 8})};
            span = span.left < span.right
                       ? RowSpan{std::min(span.left, step.left), std::max(span.right, step.right)}
                       : step;
        }
        EXPECT_EQ(keep_changed_pixels(kept, frame.view), c.part);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            const RowSpan seen = kept.changed_rows[i];
            const RowSpan want = expected[i];
            if (want.left == want.right) {
                EXPECT_GE(seen.left, seen.right)
                    << "row " << i / blocks << ", block " << i % blocks << " did not change";
            } else {
                EXPECT_EQ(seen.left, want.left) << "row " << i / blocks << ", block " << i % blocks;
                EXPECT_EQ(seen.right, want.right)
                    << "row " << i / blocks << ", block " << i % blocks;
            }
        }
        EXPECT_EQ(std::memcmp(kept.bytes.data(), frame.pixels.data(), kept.bytes.size()), 0)
            << "the kept frame is the new one";
        EXPECT_TRUE(keep_changed_pixels(kept, frame.view).is_empty()) << "nothing new again";
    }
}

TEST(KeepChangedPixels, AnotherSizeOrFormatTakesTheWholeFrame) {
    KeptFrame kept;
    Image565 frame(6, 2, 0x001F);
    keep_changed_pixels(kept, frame.view);
    PixelView as_555 = frame.view;
    as_555.format = formats::rgb555;
    EXPECT_EQ(keep_changed_pixels(kept, as_555), (Rect{0, 0, 6, 2})) << "same bytes";
    Image565 larger(7, 2, 0x001F);
    EXPECT_EQ(keep_changed_pixels(kept, larger.view), (Rect{0, 0, 7, 2}));
    EXPECT_EQ(kept.format, formats::rgb565);
    EXPECT_EQ(kept.width, 7);
}

} // namespace
