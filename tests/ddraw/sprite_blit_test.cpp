// Keyed copies of sprites through the surface blits, whole surfaces and rectangles cut from
// sheets, on both sides of the row lengths from which their runs are copied: every drawing,
// before the runs are made and after, is the reference's.
#include <gtest/gtest.h>

#include <memory>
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
    {"16 bit, the whole surface given as a rectangle", formats::rgb565, {70, 6}, Rect{0, 0, 70, 6}},
    {"32 bit, whole, rows of 12 bytes", formats::xrgb8888, {3, 9}, {}},
    {"32 bit, whole, rows of 16 bytes", formats::xrgb8888, {4, 9}, {}},
    {"32 bit, whole 70 x 6", formats::xrgb8888, {70, 6}, {}},
    {"32 bit, cut, rows of 60 bytes", formats::xrgb8888, {100, 9}, Rect{7, 1, 15, 8}},
    {"32 bit, cut, rows of 64 bytes", formats::xrgb8888, {100, 9}, Rect{7, 1, 16, 8}},
    {"32 bit, cut at the right and bottom edges", formats::xrgb8888, {100, 9}, Rect{70, 4, 30, 5}},
    {"32 bit, cut at the left and top edges", formats::xrgb8888, {100, 9}, Rect{0, 0, 30, 5}},
    {"32 bit, the whole surface given as a rectangle",
     formats::xrgb8888,
     {70, 6},
     Rect{0, 0, 70, 6}},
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

// A whole surface's runs keep its opaque pixels packed, up to SpriteRuns::max_packed_bytes;
// a blit from them is the reference's on every use, and so is one after the surface has
// been written (locked and changed, or drawn on) or given another key, since each of those
// drops the packed pixels with the runs.
TEST(SpriteBlits, PackedWholeSurfacesMatchReferenceAfterEveryChange) {
    const struct {
        const char* name;
        PixelFormat format;
        Size size;
        int opaque; // 0: key alone, 1: no key, 2: rows of key, of no key and of runs
        bool packed;
    } cases[] = {
        {"16 bit, rows of runs", formats::rgb565, {70, 9}, 2, true},
        {"32 bit, rows of runs", formats::xrgb8888, {70, 9}, 2, true},
        {"16 bit, every row key alone", formats::rgb565, {20, 5}, 0, true},
        {"32 bit, every row key alone", formats::xrgb8888, {20, 5}, 0, true},
        {"16 bit, no key in any row", formats::rgb565, {20, 5}, 1, true},
        {"32 bit, no key in any row", formats::xrgb8888, {20, 5}, 1, true},
        {"16 bit, past the bound on packed bytes", formats::rgb565, {730, 730}, 1, false},
        {"32 bit, past the bound on packed bytes", formats::xrgb8888, {520, 520}, 1, false},
        {"32 bit, rows of runs up to the bound", formats::xrgb8888, {700, 600}, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceKey key = key_for(c.format);
        auto pixel = [&](int x, int y) {
            const std::uint32_t p = sprite_pixel(c.format, x, y);
            if (c.opaque == 2) return p;
            if (c.opaque == 0) return key.low;
            return key.leaves_out(p) ? p ^ 0x4 : p;
        };
        const auto source = Surface::create(SurfaceRole::offscreen, c.size, c.format);
        const Size dest_size{c.size.width + 6, c.size.height + 4};
        const auto dest = Surface::create(SurfaceRole::offscreen, dest_size, c.format);
        ASSERT_TRUE(source && dest);
        paint_each(source->pixels(), pixel);
        source->set_source_key(key);
        const Point to{3, 2};
        auto background = [&](int x, int y) { return sprite_pixel(c.format, x + 1, y + 1); };
        // Three uses: the runs are made on the second and copied on the third.
        auto draw_and_check = [&](const SourceKey& leave_out) {
            SurfacePixels expected = make(dest_size, c.format);
            paint_each(expected.view(), background);
            reference::copy_rect_keyed(expected.view(), to, source->pixels(), source->bounds(),
                                       leave_out);
            for (int use = 0; use < 3; ++use) {
                SCOPED_TRACE(use);
                paint_each(dest->pixels(), background);
                ASSERT_EQ(blit_fast(*dest, to, *source, nullptr, true, false), Result::ok);
                ASSERT_TRUE(same_pixels(dest->pixels(), expected.view()));
            }
        };
        draw_and_check(key);
        const SpriteRuns* runs = source->sprite_runs_for_keyed_blit(source->bounds());
        if (c.opaque == 0 || c.packed) {
            ASSERT_NE(runs, nullptr);
        }
        EXPECT_EQ(runs && runs->has_packed_pixels(), c.packed);

        // Changed under a lock: key pixels become opaque and opaque ones key.
        LockedPixels locked;
        ASSERT_EQ(source->lock(std::nullopt, false, locked), Result::ok);
        for (int y = 0; y < c.size.height; y += 2)
            for (int x = y % 3; x < c.size.width; x += 3)
                set(locked.pixels, x, y,
                    key.leaves_out(at(locked.pixels, x, y)) ? 0x1234u : key.low);
        ASSERT_EQ(source->unlock(), Result::ok);
        draw_and_check(key);

        // Drawn on: a fill over part of it.
        BlitRequest fill;
        fill.dest = Rect{1, 1, c.size.width / 2 + 1, c.size.height / 2 + 1};
        fill.color_fill = true;
        fill.fill_value = 0x2345;
        ASSERT_EQ(blit(*source, fill), Result::ok);
        draw_and_check(key);

        // Another key: the fill's color.
        const SourceKey fill_key{0x2345, 0x2345, key.mask};
        source->set_source_key(fill_key);
        draw_and_check(fill_key);
    }
}

// A fast blit of a whole surface whose packed runs are made takes them before it reads
// anything else of its source; every refusal still comes first, with the answer it has
// without the runs, and leaves the destination as it was.
TEST(SpriteBlits, WholeSurfacesWithPackedRunsAreRefusedAsAnyOther) {
    struct Setup {
        std::shared_ptr<Surface> source, dest;
        LockedPixels locked{};
    };
    const struct {
        const char* name;
        void (*spoil)(Setup&); // makes the next blit a refused one
        Point to;
        Result expected;
    } cases[] = {
        {"destination lost", [](Setup& s) { s.dest->make_lost(); }, {3, 2}, Result::surface_lost},
        {"source lost", [](Setup& s) { s.source->make_lost(); }, {3, 2}, Result::surface_lost},
        {"destination locked",
         [](Setup& s) { ASSERT_EQ(s.dest->lock(std::nullopt, false, s.locked), Result::ok); },
         {3, 2},
         Result::surface_busy},
        {"source locked",
         [](Setup& s) { ASSERT_EQ(s.source->lock(std::nullopt, true, s.locked), Result::ok); },
         {3, 2},
         Result::surface_busy},
        {"source with a device context out",
         [](Setup& s) { ASSERT_EQ(s.source->begin_device_context(), Result::ok); },
         {3, 2},
         Result::surface_busy},
        {"destination with a clipper",
         [](Setup& s) { s.dest->set_clipper(std::make_shared<Clipper>()); },
         {3, 2},
         Result::fast_blit_cannot_clip},
        {"past the destination's right edge", [](Setup&) {}, {41, 2}, Result::invalid_rect},
        {"past the destination's bottom edge", [](Setup&) {}, {3, 7}, Result::invalid_rect},
    };
    for (const PixelFormat& format : {formats::rgb565, formats::xrgb8888})
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (format.bits_per_pixel == 16 ? ", 16" : ", 32"));
            Setup s{Surface::create(SurfaceRole::offscreen, {20, 9}, format),
                    Surface::create(SurfaceRole::offscreen, {60, 15}, format)};
            ASSERT_TRUE(s.source && s.dest);
            paint_each(s.source->pixels(),
                       [&](int x, int y) { return sprite_pixel(format, x, y); });
            s.source->set_source_key(key_for(format));
            for (int use = 0; use < 3; ++use)
                ASSERT_EQ(blit_fast(*s.dest, {3, 2}, *s.source, nullptr, true, false), Result::ok);
            ASSERT_NE(s.source->whole_sprite_runs(), nullptr);
            paint_each(s.dest->pixels(),
                       [](int x, int y) { return static_cast<std::uint32_t>(x + 3 * y); });
            SurfacePixels before = make({60, 15}, format);
            paint_each(before.view(),
                       [](int x, int y) { return static_cast<std::uint32_t>(x + 3 * y); });
            c.spoil(s);
            EXPECT_EQ(blit_fast(*s.dest, c.to, *s.source, nullptr, true, false), c.expected);
            EXPECT_TRUE(same_pixels(s.dest->pixels(), before.view()));
        }
}

} // namespace
} // namespace kivo::ddraw
