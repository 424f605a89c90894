// Nearest-sample scaling into window surfaces: every output pixel the image's part covers
// takes the image pixel under it, whatever the scale (the doubled path of a 640 × 480
// frame on a 1280-pixel screen included), and nothing outside that part is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "backends/sdl2/scaling.h"
#include "backends/sdl2/staged_images.h"

namespace {

using kivo::PixelView;
using kivo::Rect;
using kivo::Size;
using namespace kivo::sdl2;

constexpr std::uint32_t untouched = 0xDEADBEEF;

StagedImage numbered_image(Size size) {
    StagedImage image;
    image.size = size;
    image.pixels.resize(static_cast<std::size_t>(size.width) *
                        static_cast<std::size_t>(size.height));
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = static_cast<std::uint32_t>(i);
    return image;
}

// A 16-bit image whose pixel i is rgb565_number(i): every pixel of a row differs, and the
// values spread over all three channels. And what one of its pixels is at 32 bits.
std::uint16_t rgb565_number(std::uint32_t i) {
    return static_cast<std::uint16_t>(i * 40503u);
}
std::vector<std::uint16_t> numbered_565(Size size) {
    std::vector<std::uint16_t> pixels(static_cast<std::size_t>(size.width) *
                                      static_cast<std::size_t>(size.height));
    for (std::size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = rgb565_number(static_cast<std::uint32_t>(i));
    return pixels;
}
std::uint32_t xrgb_of_565(std::uint32_t v) {
    const std::uint32_t r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// What changed in row y of an image `width` pixels wide, for the cases drawn by rows: by
// turns nothing, a span from an odd column, one to the row's end, and a single pixel; with
// a second span a row, also by turns nothing, a span near the end and one that meets the
// first.
std::vector<RowSpan> changed_spans(int y, int width, int spans_per_row) {
    std::vector<RowSpan> spans;
    switch (y % 4) {
    case 0:
        spans.push_back({});
        break;
    case 1:
        spans.push_back({1, width / 2 + 1});
        break;
    case 2:
        spans.push_back({width / 3, width});
        break;
    default:
        spans.push_back({2, 3});
    }
    if (spans_per_row == 2) {
        switch (y % 3) {
        case 0:
            spans.push_back({});
            break;
        case 1:
            spans.push_back({width - 4, width - 1});
            break;
        default:
            spans.push_back({3, 6});
        }
    }
    return spans;
}

// Every case for an XRGB image and for an RGB565 one, whose rows are converted on the way.
// A case drawn by rows covers only what changed_spans says changed within the part.
TEST(DrawScaled, EveryCoveredPixelSamplesTheImageAndNoOtherIsWritten) {
    struct Case {
        const char* name;
        Size image;
        Rect part, placement;
        Size target;
        int pitch_padding;     // extra bytes per row
        int spans_per_row = 0; // drawn by rows: how many changed spans each row has
    };
    const Case cases[] = {
        {"unscaled part", {40, 30}, {5, 7, 10, 9}, {0, 0, 40, 30}, {40, 30}, 0},
        {"doubled, whole frame", {40, 30}, {0, 0, 40, 30}, {0, 0, 80, 60}, {80, 64}, 0},
        {"doubled, a part with odd edges", {40, 30}, {3, 5, 9, 7}, {0, 0, 80, 60}, {80, 60}, 0},
        {"doubled, odd width and unaligned rows",
         {13, 5},
         {0, 0, 13, 5},
         {0, 0, 26, 10},
         {27, 11},
         4},
        {"doubled, placed at an odd column", {16, 8}, {0, 0, 16, 8}, {3, 1, 32, 16}, {40, 20}, 0},
        {"two and a quarter, letterboxed",
         {64, 48},
         {0, 0, 64, 48},
         {28, 0, 144, 108},
         {200, 108},
         0},
        {"two and a quarter, a part", {64, 48}, {10, 20, 7, 3}, {28, 0, 144, 108}, {200, 108}, 0},
        {"three, rows repeated", {10, 10}, {2, 2, 5, 5}, {0, 0, 30, 30}, {30, 30}, 0},
        {"placement past the target", {20, 20}, {0, 0, 20, 20}, {10, 10, 40, 40}, {30, 30}, 0},
        {"by rows, unscaled", {40, 30}, {0, 0, 40, 30}, {0, 0, 40, 30}, {40, 30}, 0, 1},
        {"by rows, doubled", {40, 30}, {0, 0, 40, 30}, {0, 0, 80, 60}, {80, 64}, 0, 1},
        {"by rows, doubled, a part", {40, 30}, {3, 5, 9, 7}, {0, 0, 80, 60}, {80, 60}, 0, 1},
        {"by rows, doubled at an odd column",
         {16, 8},
         {0, 0, 16, 8},
         {3, 1, 32, 16},
         {40, 20},
         0,
         1},
        {"by rows, two and a quarter",
         {64, 48},
         {0, 0, 64, 48},
         {28, 0, 144, 108},
         {200, 108},
         0,
         1},
        {"by rows, three, rows repeated", {10, 10}, {2, 2, 5, 5}, {0, 0, 30, 30}, {30, 30}, 0, 1},
        {"two spans a row, unscaled", {40, 30}, {0, 0, 40, 30}, {0, 0, 40, 30}, {40, 30}, 0, 2},
        {"two spans a row, doubled", {40, 30}, {0, 0, 40, 30}, {0, 0, 80, 60}, {80, 64}, 0, 2},
        {"two spans a row, doubled, a part",
         {40, 30},
         {3, 5, 9, 7},
         {0, 0, 80, 60},
         {80, 60},
         0,
         2},
        {"two spans a row, doubled at an odd column",
         {16, 8},
         {0, 0, 16, 8},
         {3, 1, 32, 16},
         {40, 20},
         0,
         2},
        {"two spans a row, two and a quarter",
         {64, 48},
         {0, 0, 64, 48},
         {28, 0, 144, 108},
         {200, 108},
         0,
         2},
        {"two spans a row, three, rows repeated",
         {10, 10},
         {0, 0, 10, 10},
         {0, 0, 30, 30},
         {30, 30},
         0,
         2},
    };
    for (const bool rgb565 : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (rgb565 ? ", RGB565" : ", XRGB"));
            const StagedImage image = numbered_image(c.image);
            std::vector<std::uint16_t> image_565 = numbered_565(c.image);
            const PixelView view =
                rgb565 ? PixelView{reinterpret_cast<std::uint8_t*>(image_565.data()), c.image.width,
                                   c.image.height, c.image.width * 2, kivo::formats::rgb565}
                       : image.view();
            const int pitch = c.target.width * 4 + c.pitch_padding;
            std::vector<std::uint8_t> memory(
                static_cast<std::size_t>(pitch) * static_cast<std::size_t>(c.target.height) + 16);
            // Rows that start off a 16-byte boundary when the padding says so.
            std::uint8_t* base = memory.data() + (c.pitch_padding ? 4 : 0);
            for (int y = 0; y < c.target.height; ++y)
                for (int x = 0; x < c.target.width; ++x)
                    std::memcpy(base + y * pitch + x * 4, &untouched, 4);
            std::vector<RowSpan> rows;
            for (int y = 0; c.spans_per_row > 0 && y < c.image.height; ++y)
                for (const RowSpan span : changed_spans(y, c.image.width, c.spans_per_row))
                    rows.push_back(span);
            const Rect drawn =
                draw_scaled(view, c.part, c.placement, {base, pitch, c.target}, rows);

            const Rect covered = scaled_part(c.image, c.part, c.placement)
                                     .intersected(c.placement)
                                     .intersected({0, 0, c.target.width, c.target.height});
            EXPECT_EQ(drawn, covered);
            for (int y = 0; y < c.target.height; ++y)
                for (int x = 0; x < c.target.width; ++x) {
                    std::uint32_t seen;
                    std::memcpy(&seen, base + y * pitch + x * 4, 4);
                    bool inside = x >= covered.x && x < covered.right() && y >= covered.y &&
                                  y < covered.bottom();
                    const int sx = (x - c.placement.x) * c.image.width / c.placement.width;
                    const int sy = (y - c.placement.y) * c.image.height / c.placement.height;
                    if (inside && c.spans_per_row > 0) {
                        inside = false;
                        for (const RowSpan span : changed_spans(sy, c.image.width, c.spans_per_row))
                            inside = inside || (sx >= span.left && sx < span.right);
                    }
                    std::uint32_t expected = untouched;
                    if (inside) {
                        ASSERT_TRUE(sx >= c.part.x && sx < c.part.right() && sy >= c.part.y &&
                                    sy < c.part.bottom())
                            << "output " << x << "," << y << " samples outside the part";
                        expected = static_cast<std::uint32_t>(sy * c.image.width + sx);
                        if (rgb565) expected = xrgb_of_565(rgb565_number(expected));
                    }
                    ASSERT_EQ(seen, expected) << "output pixel " << x << "," << y;
                }
        }
}

// What is sent of a frame drawn by rows: for each span of a row, its runs of changed rows as
// one rectangle each, scaled as drawn and cut to the part; none where the frame is not drawn
// by rows, would need more rectangles than allowed, or changed over most of their bounds.
TEST(ChangedRects, EachSpansRunsOfChangedRowsAsOneRectangle) {
    // Rows of 16 pixels, two spans a row, doubled.
    const std::vector<RowSpan> rows = {
        {0, 4}, {},       // row 0
        {2, 6}, {},       // row 1
        {},     {10, 12}, // row 2
        {0, 2}, {10, 12}, // row 3
    };
    const Size image{16, 4};
    const Rect doubled{0, 0, 32, 8};
    struct Case {
        const char* what;
        Rect part;
        std::size_t most;
        std::vector<Rect> expected;
    };
    const Case cases[] = {
        {"the whole frame", {0, 0, 16, 4}, 8, {{0, 0, 12, 4}, {0, 6, 4, 2}, {20, 4, 4, 4}}},
        {"a part", {1, 1, 10, 2}, 8, {{4, 2, 8, 2}, {20, 4, 2, 2}}},
        {"as many as allowed", {0, 0, 16, 4}, 3, {{0, 0, 12, 4}, {0, 6, 4, 2}, {20, 4, 4, 4}}},
        {"more than allowed", {0, 0, 16, 4}, 2, {}},
        {"a part with nothing changed", {12, 0, 4, 4}, 8, {}},
    };
    auto sorted = [](std::vector<Rect> rects) {
        std::sort(rects.begin(), rects.end(), [](const Rect& a, const Rect& b) {
            return std::tie(a.x, a.y, a.width, a.height) < std::tie(b.x, b.y, b.width, b.height);
        });
        return rects;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(sorted(changed_rects(image, c.part, doubled, rows, c.most)), sorted(c.expected));
    }
    const std::vector<RowSpan> all_over(8, RowSpan{0, 8});
    EXPECT_TRUE(changed_rects(image, {0, 0, 16, 4}, doubled, all_over, 8).empty())
        << "filling their bounds: the bounds are sent instead";
    EXPECT_TRUE(changed_rects(image, {0, 0, 16, 4}, doubled, {}, 8).empty()) << "not by rows";
    EXPECT_TRUE(changed_rects(image, {0, 0, 16, 4}, doubled, std::span(rows).first(3), 8).empty())
        << "not the same number of spans for every row";
}

} // namespace
