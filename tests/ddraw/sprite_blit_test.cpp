// Keyed copies of sprites through the surface blits, whole surfaces and rectangles cut from
// sheets, on both sides of the row lengths from which their runs are copied: every drawing,
// before the runs are made and after, is the reference's.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/ddraw/blit.h"
#include "core/ddraw/blit_ops.h"
#include "core/ddraw/blit_reference.h"
#include "core/ddraw/surface.h"
#include "pixel_pictures.h"

namespace kivo::ddraw {
namespace {

using namespace test;

// Rows of key alone, rows with no key, and rows of opaque runs between stretches of key.
std::uint32_t sprite_pixel(const PixelFormat& format, int x, int y) {
    const SourceKey key = key_for(format);
    const bool opaque = y % 4 == 1 || (y % 4 > 1 && (x + 5 * y) % 13 < 8);
    if (!opaque) return key.low;
    const std::uint32_t p =
        static_cast<std::uint32_t>(0x30201 + x * 29 + y * 577) & pixel_value_mask(format);
    return key.leaves_out(p) ? p ^ 0x2 : p;
}

struct SpriteCase {
    const char* name;
    PixelFormat format;
    Size source;
    std::optional<Rect> from; // none: the whole source
};

const SpriteCase sprite_cases[] = {
    {"16 bit, whole 1 x 1", formats::rgb565, {1, 1}, {}},
    {"16 bit, whole, rows of 14 bytes", formats::rgb565, {7, 9}, {}},
    {"16 bit, whole, rows of 16 bytes", formats::rgb565, {8, 9}, {}},
    {"16 bit, whole 70 x 6", formats::rgb565, {70, 6}, {}},
    {"16 bit, cut, rows of 62 bytes", formats::rgb565, {100, 9}, Rect{5, 1, 31, 8}},
    {"16 bit, cut, rows of 64 bytes", formats::rgb565, {100, 9}, Rect{5, 1, 32, 8}},
    {"16 bit, cut at the right and bottom edges", formats::rgb565, {100, 9}, Rect{60, 3, 40, 6}},
    {"16 bit, cut at the left and top edges", formats::rgb565, {100, 9}, Rect{0, 0, 40, 5}},
    {"16 bit, cut of whole rows", formats::rgb565, {100, 9}, Rect{0, 2, 100, 4}},
    {"32 bit, whole, rows of 12 bytes", formats::xrgb8888, {3, 9}, {}},
    {"32 bit, whole, rows of 16 bytes", formats::xrgb8888, {4, 9}, {}},
    {"32 bit, whole 70 x 6", formats::xrgb8888, {70, 6}, {}},
    {"32 bit, cut, rows of 60 bytes", formats::xrgb8888, {100, 9}, Rect{7, 1, 15, 8}},
    {"32 bit, cut, rows of 64 bytes", formats::xrgb8888, {100, 9}, Rect{7, 1, 16, 8}},
    {"32 bit, cut at the right and bottom edges", formats::xrgb8888, {100, 9}, Rect{70, 4, 30, 5}},
    {"32 bit, cut at the left and top edges", formats::xrgb8888, {100, 9}, Rect{0, 0, 30, 5}},
    {"32 bit, cut of one row with no key", formats::xrgb8888, {100, 9}, Rect{0, 1, 100, 1}},
    {"32 bit, cut of one row of key alone", formats::xrgb8888, {100, 9}, Rect{0, 4, 100, 1}},
};

TEST(SpriteBlits, KeyedCopiesOfWholeSurfacesAndCutsMatchReferenceOnEveryUse) {
    for (const SpriteCase& c : sprite_cases)
        for (bool by_blit_fast : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (by_blit_fast ? ", fast blit" : ", blit"));
            const auto source = Surface::create(SurfaceRole::offscreen, c.source, c.format);
            const auto dest = Surface::create(SurfaceRole::offscreen, {110, 12}, c.format);
            ASSERT_TRUE(source && dest);
            paint_each(source->pixels(),
                       [&](int x, int y) { return sprite_pixel(c.format, x, y); });
            source->set_source_key(key_for(c.format));
            const Rect from = c.from.value_or(source->bounds());
            const Point to{3, 2};
            SurfacePixels expected = make({110, 12}, c.format);
            auto background = [&](int x, int y) { return sprite_pixel(c.format, x + 1, y + 1); };
            paint_each(expected.view(), background);
            reference::copy_rect_keyed(expected.view(), to, source->pixels(), from,
                                       key_for(c.format));
            // The runs are made on the second use and copied from the third on.
            for (int use = 0; use < 4; ++use) {
                SCOPED_TRACE(use);
                paint_each(dest->pixels(), background);
                Result result;
                if (by_blit_fast) {
                    result =
                        blit_fast(*dest, to, *source, c.from ? &*c.from : nullptr, true, false);
                } else {
                    BlitRequest request;
                    request.dest = Rect{to.x, to.y, from.width, from.height};
                    request.source = source.get();
                    request.source_rect = c.from;
                    request.keyed = true;
                    result = blit(*dest, request);
                }
                ASSERT_EQ(result, Result::ok);
                ASSERT_TRUE(same_pixels(dest->pixels(), expected.view()));
            }
        }
}

} // namespace
} // namespace kivo::ddraw
