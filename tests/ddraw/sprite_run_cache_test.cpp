// The sprite-run cache's bounds on the rectangles and runs it keeps, and the forms it keeps
// runs in.
#include <gtest/gtest.h>

#include <vector>

#include "core/ddraw/blit_reference.h"
#include "core/ddraw/sprite_runs.h"
#include "core/ddraw/surface_pixels.h"
#include "pixel_pictures.h"

namespace kivo::ddraw {
namespace {

using namespace test;

// The cache keeps runs for a bounded number of rectangles and of bytes of runs in all: past
// either bound, a new rectangle is drawn without runs however often it is used, while those
// kept still have theirs. The whole surface is kept apart from the bound on rectangles, not
// from the one on bytes.
TEST(SpriteRunCache, NewRectanglesPastTheBoundsGetNoRuns) {
    const struct {
        const char* name;
        Size sheet;
        Size piece;
        int run; // opaque pixels, then as many of key, across every row; 0: all key
        bool whole_made_past_the_bound;
    } cases[] = {
        {"many small rectangles", {160, 120}, {8, 8}, 40, true},
        {"rectangles of many runs", {1100, 64}, {1024, 32}, 8, false},
        // No runs at all: the bounds of the rows alone fill the cache.
        {"rectangles of many rows all key", {40, 4200}, {16, 4000}, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePixels sheet = make(c.sheet, formats::rgb565);
        paint_each(sheet.view(),
                   [&](int x, int) { return c.run && (x / c.run) % 2 == 0 ? 0x1234u : 0xF81Fu; });
        const SourceKey key = key_for(formats::rgb565);
        SpriteRunCache cache;
        std::vector<Rect> areas;
        for (int y = 0; y + c.piece.height <= c.sheet.height; ++y)
            for (int x = 0; x + c.piece.width <= c.sheet.width; ++x)
                areas.push_back({x, y, c.piece.width, c.piece.height});
        std::size_t kept = 0;
        const SpriteRuns* first = nullptr;
        for (; kept < areas.size(); ++kept) {
            cache.find(sheet.view(), areas[kept], key);
            const SpriteRuns* runs = cache.find(sheet.view(), areas[kept], key);
            if (!runs) break;
            if (kept == 0) first = runs;
        }
        ASSERT_LT(kept, areas.size()) << "no bound reached";
        EXPECT_GT(kept, 100u);
        EXPECT_EQ(cache.find(sheet.view(), areas[kept], key), nullptr);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(cache.find(sheet.view(), areas[0], key), first);
        // Every rectangle kept still finds its own runs, however many came after it.
        for (std::size_t i = 0; i < kept; ++i) {
            const SpriteRuns* runs = cache.find(sheet.view(), areas[i], key);
            ASSERT_NE(runs, nullptr) << i;
            ASSERT_EQ(runs->area(), areas[i]) << i;
        }
        const Rect whole{0, 0, c.sheet.width, c.sheet.height};
        EXPECT_EQ(cache.find(sheet.view(), whole, key), nullptr) << "first use";
        EXPECT_EQ(cache.find(sheet.view(), whole, key) != nullptr, c.whole_made_past_the_bound);
    }
}

// The whole surface's runs are handed apart (whole_that_pays) exactly while find hands them
// for the whole surface: from their second use, when they pay, until the cache is cleared.
// Cuts never change them.
TEST(SpriteRunCache, WholeRunsThatPayAreHandedApartUntilCleared) {
    const struct {
        const char* name;
        int run; // opaque pixels, then as many of key, across every row; 0: all key
        bool pays;
    } cases[] = {
        {"long runs", 12, true},
        {"runs of one pixel", 1, false},
        {"all key", 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Size size{48, 6};
        SurfacePixels sheet = make(size, formats::rgb565);
        paint_each(sheet.view(),
                   [&](int x, int) { return c.run && (x / c.run) % 2 == 0 ? 0x1234u : 0xF81Fu; });
        const SourceKey key = key_for(formats::rgb565);
        const Rect whole{0, 0, size.width, size.height}, cut{0, 0, 24, 6};
        SpriteRunCache cache;
        for (int use = 0; use < 2; ++use) {
            cache.find(sheet.view(), cut, key);
            EXPECT_EQ(cache.whole_that_pays(), nullptr);
        }
        EXPECT_EQ(cache.find(sheet.view(), whole, key), nullptr) << "first use";
        EXPECT_EQ(cache.whole_that_pays(), nullptr);
        const SpriteRuns* runs = cache.find(sheet.view(), whole, key);
        EXPECT_EQ(runs != nullptr, c.pays);
        EXPECT_EQ(cache.whole_that_pays(), runs);
        cache.find(sheet.view(), cut, key);
        EXPECT_EQ(cache.whole_that_pays(), runs);
        cache.clear();
        EXPECT_EQ(cache.whole_that_pays(), nullptr);
        EXPECT_EQ(cache.find(sheet.view(), whole, key), nullptr) << "first use since cleared";
    }
}

// The runs of a whole surface with its pixels packed hold those pixels and one span with its
// row per run, and nothing else counts against the cache's bound; a cut of the same surface,
// copied from the surface's rows, holds its compact stream instead: a count per row and a
// start and a length per run, 16 bits each.
TEST(SpriteRunCache, PackedWholeRunsHoldOnlyThePackedCopy) {
    const struct {
        const char* name;
        PixelFormat format;
        int run; // opaque pixels, then as many of key, across every row; 0: all key
    } cases[] = {
        {"16 bit", formats::rgb565, 12},
        {"32 bit", formats::xrgb8888, 9},
        {"all key", formats::rgb565, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Size size{50, 7};
        SurfacePixels sheet = make(size, c.format);
        paint_each(sheet.view(),
                   [&](int x, int) { return c.run && (x / c.run) % 2 == 0 ? 0x1234u : 0xF81Fu; });
        const SourceKey key = key_for(c.format);
        std::size_t opaque = 0, runs = 0;
        for (int x = 0; x < size.width; ++x) {
            const bool in = c.run && (x / c.run) % 2 == 0;
            opaque += in;
            runs += in && x % c.run == 0;
        }
        const auto rows = static_cast<std::size_t>(size.height);
        const auto bytes = static_cast<std::size_t>(c.format.bytes_per_pixel());
        SpriteRunCache cache;
        const Rect whole{0, 0, size.width, size.height}, cut{0, 0, size.width - 1, size.height};
        for (const Rect& area : {whole, cut})
            cache.find(sheet.view(), area, key);
        const SpriteRuns* packed = cache.find(sheet.view(), whole, key);
        const SpriteRuns* unpacked = cache.find(sheet.view(), cut, key);
        ASSERT_NE(packed, nullptr);
        ASSERT_NE(unpacked, nullptr);
        ASSERT_TRUE(packed->has_packed_pixels());
        EXPECT_FALSE(unpacked->has_packed_pixels());
        EXPECT_EQ(packed->bytes(), rows * (opaque * bytes + runs * sizeof(RowSpan)));
        // (The cut leaves out the last column, which starts no run.)
        EXPECT_EQ(unpacked->bytes(), rows * (1 + 2 * runs) * sizeof(std::uint16_t));
    }
}

// Rows up to max_compact_row_bytes keep their runs in the compact stream, wider ones as
// spans and row bounds; either copies what the reference does, with runs as long as a row
// and rows of key alone. (At 32 bits the widest surface's rows are just past the bound.)
TEST(SpriteRuns, RowsAtAndPastTheCompactWidthCopyLikeTheReference) {
    const struct {
        const char* name;
        int width;
        bool compact;
    } cases[] = {
        {"widest compact rows", max_compact_row_bytes / 4, true},
        {"rows one pixel wider", max_compact_row_bytes / 4 + 1, false},
    };
    const PixelFormat format = formats::xrgb8888;
    const SourceKey key = key_for(format);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.width, max_surface_side);
        const Size size{c.width, 4};
        // A row with no key, one of key alone, and rows of runs of 60 and 70 pixels.
        auto paint = [&](int x, int y) {
            const bool opaque = y == 0 || (y > 1 && x % 97 < 40 + 10 * y);
            return opaque ? 0xA5010000u + static_cast<std::uint32_t>(x) : key.low;
        };
        SurfacePixels sheet = make(size, format);
        paint_each(sheet.view(), paint);
        const Rect area{0, 0, c.width, size.height};
        const SpriteRuns runs = SpriteRuns::build(sheet.view(), area, key, false);
        ASSERT_TRUE(runs.pays());
        ASSERT_FALSE(runs.has_packed_pixels());
        std::size_t spans = 0;
        for (int y = 0; y < size.height; ++y)
            spans += runs.row_runs(y).size();
        const auto rows = static_cast<std::size_t>(size.height);
        EXPECT_EQ(runs.bytes(),
                  c.compact ? (rows + 2 * spans) * sizeof(std::uint16_t)
                            : spans * sizeof(ByteSpan) + (rows + 1) * sizeof(std::uint32_t));
        SurfacePixels got = make(size, format), expected = make(size, format);
        for (const SurfacePixels* dest : {&got, &expected})
            paint_each(dest->view(),
                       [](int x, int y) { return static_cast<std::uint32_t>(x ^ y); });
        runs.copy(got.view().row(0), got.view().pitch, sheet.view().row(0), sheet.view().pitch);
        reference::copy_rect_keyed(expected.view(), {0, 0}, sheet.view(), area, key);
        EXPECT_TRUE(same_pixels(got.view(), expected.view()));
    }
}

} // namespace
} // namespace kivo::ddraw
