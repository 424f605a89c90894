// The fast blitters against their plain twins on random rectangles, formats, keys and
// alignments, and against small pictures worked out by hand.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/ddraw/blit.h"
#include "core/ddraw/blit_reference.h"
#include "core/ddraw/key_runs.h"
#include "core/ddraw/pixel_access.h"
#include "core/ddraw/row_kernels.h"
#include "core/ddraw/sample_steps.h"
#include "core/ddraw/sprite_runs.h"
#include "core/ddraw/surface_pixels.h"
#include "pixel_pictures.h"

namespace kivo::ddraw {
namespace {

using namespace test;

// Every RandomBlits test runs once per entry. The test names are built from the bit depth and the
// red mask, so a new entry needs a pair that no other entry has.
const PixelFormat all_formats[] = {formats::rgb565, formats::rgb555, formats::bgr24,
                                   formats::xrgb8888, formats::indexed8};

// Random pixels drawn from a small palette in which entry 1 is the key; `sprites` makes
// opaque runs between stretches of key (what a sprite sheet looks like, and what the
// opaque-run description is used for): in pairs of rows with long stretches of key, which
// are copied run by run, and pairs with short ones, which are tested pixel by pixel.
// Otherwise keys are scattered.
void paint(const PixelView& v, std::mt19937& rng, bool sprites) {
    // Cuts the palette values and the noise to the bits a pixel of this format can hold, so one
    // set of constants serves all depths.
    std::uint32_t mask = pixel_value_mask(v.format);
    // Entry 1 has to stay in step with key_for. With another value the keyed tests would still
    // compare fast against plain, but the pictures would seldom hold a key pixel to leave out.
    std::uint32_t palette[4] = {0x1234 & mask, 0xF81F & mask, 0xABCDEF & mask, 0x00FF00FF & mask};
    for (int y = 0; y < v.height; ++y)
        for (int x = 0; x < v.width; ++x) {
            // Gives 0 half of the time and 2 or 3 otherwise, skipping 1, so an opaque pixel of a
            // sprite picture cannot pick the key.
            const unsigned opaque = (rng() % 2) ? 0u : 2u + static_cast<unsigned>(rng() % 2);
            // Rows 0 and 1 of every four get long stretches of key, rows 2 and 3 short ones.
            const bool sparse_row = y % 4 < 2;
            // Long rows repeat 200 key pixels and 60 opaque ones, moved 7 pixels left per row: in
            // row 0, x 0 to 199 is key and 200 to 259 opaque. Short rows repeat 4 key and 8
            // opaque: in row 2, x 6 to 9 is key and 10 to 17 opaque.
            const bool key_here = sparse_row ? (x + 7 * y) % 260 < 200 : ((x + 3 * y) / 4) % 3 == 0;
            // Whatever is picked, the key is written exactly, while other entries get their two
            // lowest bits flipped at random. That varies the picture without making a key by
            // chance, since every other entry differs from entry 1 in higher bits too.
            unsigned pick = sprites ? (key_here ? 1u : opaque) : static_cast<unsigned>(rng() % 4);
            set(v, x, y, palette[pick] ^ (pick == 1 ? 0 : (rng() & 0x3) & mask));
        }
}

// Picks the size first and then a place among those where that size still fits, so the result lies
// wholly inside the bounds and is at least 1 × 1. With a width of 10 and w = 3, x falls in 0 to 7;
// with w = 10 it can only be 0. Both bounds must be at least 1, or the remainder divides by zero.
Rect random_rect(std::mt19937& rng, Size bounds) {
    int w = 1 + static_cast<int>(rng() % static_cast<unsigned>(bounds.width));
    int h = 1 + static_cast<int>(rng() % static_cast<unsigned>(bounds.height));
    int x = static_cast<int>(rng() % static_cast<unsigned>(bounds.width - w + 1));
    int y = static_cast<int>(rng() % static_cast<unsigned>(bounds.height - h + 1));
    return {x, y, w, h};
}

// GoogleTest makes a new fixture object for each test and parameter, so each run starts again from
// the same seed and sees the same pictures whichever other tests are run.
class RandomBlits : public ::testing::TestWithParam<PixelFormat> {
  protected:
    std::mt19937 rng{1234};
    // The odd width also leaves a remainder at the end of whole rows: at one byte per pixel, 1031
    // is 64 blocks of 16 and 7 bytes over.
    Size size{1031, 23}; // wide enough for the opaque-run path at every depth
};

// Runs each blit twice, fast on one surface and plain on another, then compares the whole
// surfaces, so a stray write outside the target is caught as well as a wrong pixel inside it.
TEST_P(RandomBlits, CopyAndKeyedCopyMatchReference) {
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        SurfacePixels src = make(size, GetParam()), fast = make(size, GetParam()),
                      plain = make(size, GetParam());
        paint(src.view(), rng, round % 2 == 0);
        paint(fast.view(), rng, false);
        // Both destinations must start with the same picture. Noise rather than a flat color lets
        // a skipped key pixel be told from a copied one.
        reference::copy_rect(plain.view(), {0, 0}, fast.view(), {0, 0, size.width, size.height});
        Rect from = random_rect(rng, size);
        if (round % 5 == 4) from = {0, from.y, size.width, from.height}; // whole rows
        // Only the position of this rectangle is used. The bounds are one larger than the free
        // space, so its x is at most size.width - from.width: a source 1000 wide gives bounds of
        // 32, to.x is at most 31 and the copy ends at 1031 or before. Whole rows give bounds of 1
        // and so x = 0.
        Rect to = random_rect(rng, {size.width - from.width + 1, size.height - from.height + 1});
        SourceKey key = key_for(GetParam());
        // Rounds take turns at a plain copy, a keyed copy with runs and a keyed copy without. As
        // the kind of picture alternates every round, six rounds in a row meet every pairing of
        // the two.
        if (round % 3 == 0) {
            copy_rect(fast.view(), {to.x, to.y}, src.view(), from);
            reference::copy_rect(plain.view(), {to.x, to.y}, src.view(), from);
        } else {
            // The runs describe the source as it is now, so they are built after it is painted and
            // with the same key the copy uses.
            KeyRuns runs = KeyRuns::build(src.view(), key);
            // Both with the run description and with null the result must equal the plain keyed
            // copy: the description may change the speed but not the pixels.
            copy_rect_keyed(fast.view(), {to.x, to.y}, src.view(), from, key,
                            round % 3 == 1 ? &runs : nullptr);
            reference::copy_rect_keyed(plain.view(), {to.x, to.y}, src.view(), from, key);
        }
        ASSERT_TRUE(same_pixels(fast.view(), plain.view()));
    }
}

// Sprite-sized rectangles with their own runs (sprite_runs.h), with and without their
// pixels packed, from sheets of runs and of scattered keys, whole rows and parts of rows;
// runs made for another rectangle or key must be left unused.
TEST_P(RandomBlits, KeyedCopiesWithSpriteRunsMatchReference) {
    // At 300 pixels a row is still wider than the 260-pixel pattern of paint, so a full-width
    // rectangle can hold long key stretches and opaque runs together.
    const Size sheet{300, 40};
    const SourceKey key = key_for(GetParam());
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        SurfacePixels src = make(sheet, GetParam()), fast = make(sheet, GetParam()),
                      plain = make(sheet, GetParam());
        paint(src.view(), rng, round % 4 != 3);
        paint(fast.view(), rng, false);
        reference::copy_rect(plain.view(), {0, 0}, fast.view(), {0, 0, sheet.width, sheet.height});
        Rect from = random_rect(rng, sheet);
        // The whole sheet leaves a single place to copy to, the top left corner, and makes every
        // row a full one.
        if (round % 5 == 4) from = {0, 0, sheet.width, sheet.height};
        const Rect to =
            random_rect(rng, {sheet.width - from.width + 1, sheet.height - from.height + 1});
        const bool pack = round % 3 != 0;
        // Runs belong to one exact rectangle, hence a new build each round for this source area
        // and key. Packing is on in two rounds of three.
        SpriteRuns runs = SpriteRuns::build(src.view(), from, key, pack);
        if (round % 7 == 6)
            runs = SpriteRuns::build(src.view(), {0, 0, 1, 1}, key, pack); // another rectangle
        // Runs that do not pay are not handed over, so those rounds test the keyed copy without
        // them.
        const SpriteRuns* given = runs.pays() ? &runs : nullptr;
        // Even and odd rounds use the two entry points, which must agree with the same plain copy.
        // The second takes the key together with the pixel size as a KeyedBlock.
        if (round % 2 == 0)
            copy_rect_keyed(fast.view(), {to.x, to.y}, src.view(), from, key, nullptr, given);
        else
            copy_rect_keyed_apart(fast.view(), {to.x, to.y}, src.view(), from,
                                  KeyedBlock(GetParam().bytes_per_pixel(), key), nullptr, given);
        reference::copy_rect_keyed(plain.view(), {to.x, to.y}, src.view(), from, key);
        ASSERT_TRUE(same_pixels(fast.view(), plain.view())) << "from " << from << " to " << to;
    }
}

// Source and destination are the same surface here, so the order in which rows and pixels are read
// and written matters: a pixel drawn over before it is read would show up as a difference.
TEST_P(RandomBlits, OverlappingCopiesWithinOneSurfaceMatchReference) {
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        SurfacePixels fast = make(size, GetParam()), plain = make(size, GetParam());
        paint(fast.view(), rng, false);
        reference::copy_rect(plain.view(), {0, 0}, fast.view(), {0, 0, size.width, size.height});
        // Half the surface leaves room for the shifts below. The lowest bottom edge is 11 + 7 + 4
        // = 22 of 23 rows and the farthest right edge 515 + 7 + 4 = 526 of 1031 columns, so larger
        // shifts or a lower surface need these numbers checked again.
        Rect from = random_rect(rng, {size.width / 2, size.height / 2});
        from.x += static_cast<int>(rng() % 8);
        from.y += static_cast<int>(rng() % 8);
        // Moves the target by -4 to 4 pixels on each axis. Such small moves make all but tiny
        // rectangles overlap their source, in each direction, and a move of 0 copies a rectangle
        // onto itself.
        Point to{from.x + static_cast<int>(rng() % 9) - 4,
                 from.y + static_cast<int>(rng() % 9) - 4};
        // A move to the left or up may pass the edge. Holding it at 0 shortens the move and keeps
        // the target on the surface.
        to.x = std::max(0, to.x);
        to.y = std::max(0, to.y);
        SourceKey key = key_for(GetParam());
        switch (round % 3) {
        case 0:
            copy_rect(fast.view(), to, fast.view(), from);
            // The plain copy reads from its own surface, not from the fast one, which has already
            // been drawn over at this point.
            reference::copy_rect(plain.view(), to, plain.view(), from);
            break;
        case 1:
            copy_rect_keyed(fast.view(), to, fast.view(), from, key);
            reference::copy_rect_keyed(plain.view(), to, plain.view(), from, key);
            break;
        default: {
            // Same size, mirrored both ways, no key, and a clip that cuts nothing. When the target
            // equals the source, opposite pixels trade places, so no order of writing in place
            // works unless pixels are held aside first.
            Stretch s{{to.x, to.y, from.width, from.height},
                      from,
                      {0, 0, size.width, size.height},
                      true,
                      true,
                      std::nullopt};
            stretch_rect(fast.view(), fast.view(), s);
            reference::stretch_rect(plain.view(), plain.view(), s);
        }
        }
        ASSERT_TRUE(same_pixels(fast.view(), plain.view()));
    }
}

// Nothing is painted first, so the comparison relies on make giving both surfaces equal pixels.
TEST_P(RandomBlits, FillMatchesReference) {
    for (int round = 0; round < 100; ++round) {
        SurfacePixels fast = make(size, GetParam()), plain = make(size, GetParam());
        // The first round fills the whole surface, a case random rectangles would hardly ever hit.
        Rect area = round == 0 ? Rect{0, 0, size.width, size.height} : random_rect(rng, size);
        // The value is cut to the format, so it has no bits a pixel cannot store.
        std::uint32_t value = static_cast<std::uint32_t>(rng()) & pixel_value_mask(GetParam());
        // In a 16-bit pixel both bytes are then 0x42, a fill that can be done byte by byte; random
        // values seldom give that.
        if (round % 4 == 1) value = 0x4242 & pixel_value_mask(GetParam()); // equal bytes
        fill_rect(fast.view(), area, value);
        reference::fill_rect(plain.view(), area, value);
        ASSERT_TRUE(same_pixels(fast.view(), plain.view())) << area;
    }
}

// Different periods for the doubling, the clip, the two mirrors and the key make the features meet
// in changing combinations over the 400 rounds.
TEST_P(RandomBlits, StretchMirrorAndClipMatchReference) {
    for (int round = 0; round < 400; ++round) {
        SCOPED_TRACE(round);
        SurfacePixels src = make(size, GetParam()), fast = make(size, GetParam()),
                      plain = make(size, GetParam());
        paint(src.view(), rng, round % 2 == 0);
        Rect from = random_rect(rng, size);
        Rect dest = random_rect(rng, size);
        // Random sizes rarely give a factor of exactly two, for which the row kernels have
        // functions of their own. Every fifth round asks for it, cut at the surface edge: a source
        // 300 wide becomes 600, but one 600 wide drawn at x = 100 becomes 931, not 1200.
        if (round % 5 == 0)
            dest = {dest.x / 2, dest.y / 2, std::min(2 * from.width, size.width - dest.x / 2),
                    std::min(2 * from.height, size.height - dest.y / 2)};
        // The clip is drawn apart from the target, so it may cut any side of it or miss it
        // altogether, in which case nothing may be drawn.
        Stretch s{dest, from, random_rect(rng, size), round % 3 == 1, round % 4 == 1, std::nullopt};
        // Here the clip cuts nothing, so the full target is drawn.
        if (round % 7 == 0) s.clip = dest;
        // Keys come on odd rounds, the ones whose source has scattered keys.
        if (round % 2 == 1) s.key = key_for(GetParam());
        stretch_rect(fast.view(), src.view(), s);
        reference::stretch_rect(plain.view(), src.view(), s);
        ASSERT_TRUE(same_pixels(fast.view(), plain.view()))
            << "dest " << dest << " source " << from << " clip " << s.clip;
    }
}

INSTANTIATE_TEST_SUITE_P(Formats, RandomBlits, ::testing::ValuesIn(all_formats),
                         [](const auto& param_info) {
                             // GoogleTest needs unique names made of letters, digits and
                             // underscores. The red mask, printed in decimal, tells RGB 565
                             // (63488) from RGB 555 (31744).
                             return "bpp" + std::to_string(param_info.param.bits_per_pixel) + "_r" +
                                    std::to_string(param_info.param.red_mask);
                         });

// Keys under a mask that compares every bit and under one that leaves bits out: the
// vector kernels compare the two ways differently.
struct KernelKeys {
    std::uint16_t key16, mask16;
    std::uint32_t key32, mask32;
};
// Each entry pairs a full mask at one pixel size with a partial one at the other, so two entries
// cover both ways at both sizes. Keys are already cut to their mask: under 0x7FFF the source pixel
// 0xF81F counts as the key 0x781F.
const KernelKeys kernel_keys[] = {{0xF81F, 0xFFFF, 0x00FF00FF & 0xFFFFFF, 0xFFFFFF},
                                  {0xF81F & 0x7FFF, 0x7FFF, 0x00FF00FF, 0xFFFFFFFF}};

TEST(RowKernels, EverySetMatchesPlainOnAllLengthsAndOffsets) {
    auto sets = available_row_kernels();
    // The first set in the list serves as the plain one, so this test depends on the order of the
    // list. It also takes its turn in the loop and is compared with itself.
    const RowKernels& plain = *sets.front();
    std::mt19937 rng(99);
    for (const RowKernels* k : sets) {
        SCOPED_TRACE(k->name);
        // Lengths 0 to 69 include the multiples of 8, 16, 32 and 64 with the lengths on both sides
        // of them, so block loops and their leftovers are both reached. Length 0 must write
        // nothing.
        for (int count = 0; count < 70; ++count)
            for (int offset = 0; offset < 3; ++offset) {
                // Doubling writes two pixels per source pixel, so destinations are twice as long:
                // at most 2 + 2 × 69 = 140 of 160 are written, and 2 + 69 = 71 of 80 are read.
                // Raise these sizes along with the largest count or offset.
                std::vector<std::uint16_t> s16(80), a16(160), b16(160);
                std::vector<std::uint32_t> s32(80), a32(160), b32(160);
                // About a third of the pixels are keys, so most groups that a vector kernel
                // handles at once mix key and opaque pixels.
                for (auto& p : s16)
                    p = (rng() % 3 == 0) ? 0xF81F : static_cast<std::uint16_t>(rng());
                for (auto& p : s32)
                    p = (rng() % 3 == 0) ? 0x00FF00FF : static_cast<std::uint32_t>(rng());
                // Each pixel starts as its own index, so a write past the end or to the wrong
                // place changes a known value.
                for (std::size_t i = 0; i < a16.size(); ++i)
                    a16[i] = b16[i] = static_cast<std::uint16_t>(i);
                for (std::size_t i = 0; i < a32.size(); ++i)
                    a32[i] = b32[i] = static_cast<std::uint32_t>(i);
                // Compares the whole rows, including the parts outside offset and count. A failing
                // ASSERT leaves just this lambda, so the failure is recorded and the test goes on
                // with the next kernel.
                auto check = [&](const char* what) {
                    ASSERT_EQ(a16, b16) << what << " count " << count << " offset " << offset;
                    ASSERT_EQ(a32, b32) << what << " count " << count << " offset " << offset;
                };
                for (const KernelKeys& key : kernel_keys) {
                    k->keyed16(&a16[offset], &s16[offset], count, key.key16, key.mask16);
                    plain.keyed16(&b16[offset], &s16[offset], count, key.key16, key.mask16);
                    k->keyed32(&a32[offset], &s32[offset], count, key.key32, key.mask32);
                    plain.keyed32(&b32[offset], &s32[offset], count, key.key32, key.mask32);
                    check("keyed");
                }
                k->fill16(&a16[offset], count, 0x1234);
                plain.fill16(&b16[offset], count, 0x1234);
                k->fill32(&a32[offset], count, 0x12345678);
                plain.fill32(&b32[offset], count, 0x12345678);
                check("fill");
                k->reverse16(&a16[offset], &s16[offset], count);
                plain.reverse16(&b16[offset], &s16[offset], count);
                k->reverse32(&a32[offset], &s32[offset], count);
                plain.reverse32(&b32[offset], &s32[offset], count);
                check("reverse");
                k->double16(&a16[offset], &s16[offset], count);
                plain.double16(&b16[offset], &s16[offset], count);
                k->double32(&a32[offset], &s32[offset], count);
                plain.double32(&b32[offset], &s32[offset], count);
                check("double");
                // Second destination rows for the kernels that write two rows at once: c for the
                // set under test, e for the plain one.
                std::vector<std::uint16_t> c16(160), e16(160);
                std::vector<std::uint32_t> c32(160), e32(160);
                // Fresh rows before each two-row kernel: what the one before left there
                // would hide a first row left unwritten.
                auto fresh = [&] {
                    for (std::size_t i = 0; i < a16.size(); ++i)
                        a16[i] = b16[i] = c16[i] = e16[i] = static_cast<std::uint16_t>(i + 1);
                    for (std::size_t i = 0; i < a32.size(); ++i)
                        a32[i] = b32[i] = c32[i] = e32[i] = static_cast<std::uint32_t>(i + 1);
                };
                fresh();
                k->double_twice16(&a16[offset], &c16[offset], &s16[offset], count);
                plain.double_twice16(&b16[offset], &e16[offset], &s16[offset], count);
                k->double_twice32(&a32[offset], &c32[offset], &s32[offset], count);
                plain.double_twice32(&b32[offset], &e32[offset], &s32[offset], count);
                check("double twice");
                // The check above covers the first rows only, so the second ones are compared
                // here.
                ASSERT_EQ(c16, e16);
                ASSERT_EQ(c32, e32);
                // A null second row asks for one row only, and both forms must match the plain
                // kernel.
                for (bool two_rows : {false, true})
                    for (const KernelKeys& key : kernel_keys) {
                        // Keyed kernels leave key pixels as they were, so results of the previous
                        // pass would otherwise remain there and could pass for this one's.
                        fresh();
                        k->keyed_double16(&a16[offset], two_rows ? &c16[offset] : nullptr,
                                          &s16[offset], count, key.key16, key.mask16);
                        plain.keyed_double16(&b16[offset], two_rows ? &e16[offset] : nullptr,
                                             &s16[offset], count, key.key16, key.mask16);
                        k->keyed_double32(&a32[offset], two_rows ? &c32[offset] : nullptr,
                                          &s32[offset], count, key.key32, key.mask32);
                        plain.keyed_double32(&b32[offset], two_rows ? &e32[offset] : nullptr,
                                             &s32[offset], count, key.key32, key.mask32);
                        check("keyed double");
                        ASSERT_EQ(c16, e16);
                        ASSERT_EQ(c32, e32);
                    }
            }
    }
}

// Tests whole blocks, where a kernel must also step from row to row by the pitch. The widths lie
// on and around multiples of 8, 16 and 32.
TEST(RowKernels, KeyedBlocksMatchPlainRowByRow) {
    auto sets = available_row_kernels();
    const RowKernels& plain = *sets.front();
    std::mt19937 rng(5);
    for (const RowKernels* k : sets)
        for (int width : {1, 7, 8, 9, 16, 17, 31, 33, 47, 64, 90})
            for (int height : {1, 3})
                for (const KernelKeys& key : kernel_keys) {
                    SCOPED_TRACE(std::string(k->name) + " " + std::to_string(width) + "x" +
                                 std::to_string(height) + " mask " + std::to_string(key.mask32));
                    // The widest row needs 90 × 4 bytes after a start of 8, which is 368 and fits
                    // in 400. At most three of the four rows are drawn, so the last shows writes
                    // that run on too far.
                    const std::ptrdiff_t pitch = 400;
                    std::vector<std::uint8_t> src(pitch * 4), a(pitch * 4), b(pitch * 4);
                    // About half of the bytes are 0x1F, so roughly one 16-bit pixel in four is the
                    // key 0x1F1F, and one 32-bit pixel in sixteen under the full mask.
                    for (std::size_t i = 0; i < src.size(); ++i)
                        src[i] = (rng() % 2) ? 0x1F : static_cast<std::uint8_t>(rng());
                    for (std::size_t i = 0; i < a.size(); ++i)
                        a[i] = b[i] = static_cast<std::uint8_t>(i);
                    // The keys are cut to the mask the kernel compares under; 0x1F1F1F1F becomes
                    // 0x1F1F1F under 0xFFFFFF.
                    const std::uint16_t key16 = 0x1F1F & key.mask16;
                    const std::uint32_t key32 = 0x1F1F1F1F & key.mask32;
                    // Source and destination start at different byte offsets, so a kernel cannot
                    // count on the two being aligned alike.
                    k->keyed_block16(&a[6], pitch, &src[2], pitch, width, height, key16,
                                     key.mask16);
                    plain.keyed_block16(&b[6], pitch, &src[2], pitch, width, height, key16,
                                        key.mask16);
                    ASSERT_EQ(a, b);
                    k->keyed_block32(&a[8], pitch, &src[4], pitch, width, height, key32,
                                     key.mask32);
                    plain.keyed_block32(&b[8], pitch, &src[4], pitch, width, height, key32,
                                        key.mask32);
                    ASSERT_EQ(a, b);
                }
}

TEST(RowKernels, SpanCopiesMatchPlainForEveryLength) {
    auto sets = available_row_kernels();
    const RowKernels& plain = *sets.front();
    std::vector<std::uint8_t> src(700);
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<std::uint8_t>(i * 7 + 1);
    for (const RowKernels* k : sets) {
        SCOPED_TRACE(k->name);
        for (int length = 0; length < 300; ++length) {
            // The first span ends at 302 at most, before the second starts at 350, so they stay
            // apart. Half the length lets a long and a short span meet in one call, and at length
            // 1 the second is empty.
            const ByteSpan spans[] = {{3, 3 + length}, {350, 350 + length / 2}};
            std::vector<std::uint8_t> a(700, 0), b(700, 0);
            k->copy_spans(a.data(), src.data(), spans, 2);
            plain.copy_spans(b.data(), src.data(), spans, 2);
            ASSERT_EQ(a, b) << length;
            // These checks tie the result to the spans themselves and not just to the plain
            // kernel. For length 5 the span is bytes 3 to 7: byte 7 must be copied, while 2 and 8
            // must stay 0.
            EXPECT_EQ(a[2], 0);
            if (length > 0) {
                EXPECT_EQ(a[static_cast<std::size_t>(2 + length)],
                          src[static_cast<std::size_t>(2 + length)]);
            }
            EXPECT_EQ(a[static_cast<std::size_t>(3 + length)], 0) << length;
        }
    }
}

TEST(RowKernels, SpanRowCopiesFromRowsAndFromPackedBytesMatchTheSpans) {
    auto sets = available_row_kernels();
    std::mt19937 rng(17);
    constexpr std::ptrdiff_t pitch = 520;
    constexpr int rows = 6;
    std::vector<std::uint8_t> src(pitch * rows);
    for (auto& b : src)
        b = static_cast<std::uint8_t>(rng());
    for (const RowKernels* k : sets)
        for (int round = 0; round < 200; ++round) {
            SCOPED_TRACE(std::string(k->name) + " round " + std::to_string(round));
            // Rows of 0 to 4 spans of 1 to 260 bytes, apart or touching.
            std::vector<ByteSpan> spans;
            // Row y owns the spans from bounds[y] up to but not including bounds[y + 1], so there
            // is one entry more than rows. Rows of 2, 0 and 3 spans give 0, 2, 2, 5.
            std::vector<std::uint32_t> bounds{0};
            for (int y = 0; y < rows; ++y) {
                int at = static_cast<int>(rng() % 8);
                for (int n = static_cast<int>(rng() % 5); n > 0 && at < 500; --n) {
                    // Ends stay at or below 510, inside the pitch of 520. The loop stops at 500,
                    // so there are always at least 11 bytes left to choose from: at 499 the length
                    // is 1 to 11.
                    const int length = 1 + static_cast<int>(rng() % std::min(260, 510 - at));
                    spans.push_back({at, at + length});
                    // A gap of 0 to 2 bytes keeps the spans of a row in rising order without
                    // overlap, and 0 makes two of them touch.
                    at += length + static_cast<int>(rng() % 3);
                }
                bounds.push_back(static_cast<std::uint32_t>(spans.size()));
            }
            // What the spans say: their bytes from the source, every other byte untouched.
            std::vector<std::uint8_t> expected(pitch * rows, 0xEE);
            for (int y = 0; y < rows; ++y)
                for (std::uint32_t i = bounds[static_cast<std::size_t>(y)];
                     i < bounds[static_cast<std::size_t>(y) + 1]; ++i)
                    for (int x = spans[i].start; x < spans[i].end; ++x)
                        expected[static_cast<std::size_t>(pitch * y + x)] =
                            src[static_cast<std::size_t>(pitch * y + x)];
            std::vector<std::uint8_t> got(pitch * rows, 0xEE);
            k->copy_span_rows(got.data(), pitch, src.data(), pitch, spans.data(), bounds.data(),
                              rows);
            ASSERT_EQ(got, expected);
            // The same from the compact stream: per row its count, then start and length.
            std::vector<std::uint16_t> compact;
            for (int y = 0; y < rows; ++y) {
                const std::uint32_t first = bounds[static_cast<std::size_t>(y)],
                                    end = bounds[static_cast<std::size_t>(y) + 1];
                // Spans {4, 36} and {40, 76} are stored as 2, 4, 32, 40, 36, and a row without
                // spans as a single 0. No number exceeds 510, so all fit in 16 bits.
                compact.push_back(static_cast<std::uint16_t>(end - first));
                for (std::uint32_t i = first; i < end; ++i) {
                    compact.push_back(static_cast<std::uint16_t>(spans[i].start));
                    compact.push_back(static_cast<std::uint16_t>(spans[i].end - spans[i].start));
                }
            }
            std::vector<std::uint8_t> from_compact(pitch * rows, 0xEE);
            k->copy_compact_span_rows(from_compact.data(), pitch, src.data(), pitch, compact.data(),
                                      rows);
            ASSERT_EQ(from_compact, expected);
            // The same from the spans' bytes packed one after another, each span with its row.
            std::vector<std::uint8_t> packed;
            // The packed source has no pitch or gaps, so its bytes can only be found by adding up
            // the span lengths. Spans and bytes must therefore be listed in the same order.
            std::vector<RowSpan> with_rows;
            for (int y = 0; y < rows; ++y)
                for (std::uint32_t i = bounds[static_cast<std::size_t>(y)];
                     i < bounds[static_cast<std::size_t>(y) + 1]; ++i) {
                    packed.insert(packed.end(), src.begin() + pitch * y + spans[i].start,
                                  src.begin() + pitch * y + spans[i].end);
                    with_rows.push_back({y, spans[i].start, spans[i].end});
                }
            std::vector<std::uint8_t> from_packed(pitch * rows, 0xEE);
            k->copy_packed_spans(from_packed.data(), pitch, packed.data(), with_rows.data(),
                                 static_cast<int>(with_rows.size()));
            ASSERT_EQ(from_packed, expected);
        }
}

// Stepping from offset to offset gives what the division gives at each one, both ways,
// for shrinking, enlarging and lengths far past any surface (where a 32-bit product of
// offset and length would overflow).
TEST(SampleSteps, EveryStepMatchesTheDivision) {
    struct Lengths {
        int source;
        int dest;
    };
    const Lengths cases[] = {{1, 1},     {4, 8},         {8, 4},          {3, 7},
                             {7, 3},     {320, 640},     {640, 640},      {1, 16384},
                             {16384, 1}, {16383, 16384}, {1 << 30, 5000}, {5000, 1 << 30}};
    for (const Lengths& c : cases)
        for (bool backward : {false, true}) {
            SCOPED_TRACE(std::to_string(c.source) + " to " + std::to_string(c.dest) +
                         (backward ? " backward" : " forward"));
            // Long targets are walked for 3000 steps only. Going backward these are the last 3000
            // offsets, where the product of offset and length is largest.
            const int walk = std::min(c.dest, 3000);
            const int first = backward ? c.dest - 1 : 0;
            // value() gives the sample at the starting offset without moving, and each next()
            // moves one offset and gives the sample there, so the loop begins at 1.
            SampleSteps steps(first, c.source, c.dest, backward);
            ASSERT_EQ(steps.value(), sample_offset(first, c.source, c.dest));
            for (int i = 1; i < walk; ++i) {
                const int o = backward ? first - i : first + i;
                ASSERT_EQ(steps.next(), sample_offset(o, c.source, c.dest)) << "offset " << o;
            }
        }
}

// Small pictures worked out by hand: a 4 × 1 row stretched and mirrored.
TEST(StretchPictures, NearestSampleAndMirrorByHand) {
    struct Case {
        const char* name;
        int source_width;
        int dest_width;
        bool mirror;
        std::vector<std::uint32_t> expected;
    };
    // The unmirrored rows agree with (2 × offset + 1) × source / (2 × dest) rounded down, the
    // sample under the middle of each target pixel. Halving 4 gives 1 × 4 / 4 = 1 and 3 × 4 / 4 =
    // 3, which are the pixels 2 and 4.
    const Case cases[] = {
        {"double", 4, 8, false, {1, 1, 2, 2, 3, 3, 4, 4}},
        {"halve", 4, 2, false, {2, 4}},
        {"three of four", 4, 3, false, {1, 3, 4}},
        {"mirror", 4, 4, true, {4, 3, 2, 1}},
        {"mirror doubled", 4, 8, true, {4, 4, 3, 3, 2, 2, 1, 1}},
        {"six of four", 4, 6, false, {1, 2, 2, 3, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SurfacePixels src = make({c.source_width, 1}, formats::xrgb8888);
        SurfacePixels dst = make({c.dest_width, 1}, formats::xrgb8888);
        // Pixels count from 1, so each value names its column and a pixel that was not drawn does
        // not pass for the first one.
        for (int x = 0; x < c.source_width; ++x)
            set(src.view(), x, 0, static_cast<std::uint32_t>(x + 1));
        stretch_rect(dst.view(), src.view(),
                     {{0, 0, c.dest_width, 1},
                      {0, 0, c.source_width, 1},
                      {0, 0, c.dest_width, 1},
                      c.mirror,
                      false,
                      std::nullopt});
        std::vector<std::uint32_t> got;
        for (int x = 0; x < c.dest_width; ++x)
            got.push_back(at(dst.view(), x, 0));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(StretchPictures, ClippedStretchKeepsEachPixelsSample) {
    // A 2 × 2 picture doubled to 4 × 4, drawn only inside a clip that starts on the second
    // copy of the first column: each drawn pixel is the one the whole picture has there.
    SurfacePixels src = make({2, 2}, formats::rgb565), dst = make({4, 4}, formats::rgb565);
    set(src.view(), 0, 0, 1);
    set(src.view(), 1, 0, 2);
    set(src.view(), 0, 1, 3);
    set(src.view(), 1, 1, 4);
    stretch_rect(dst.view(), src.view(),
                 {{0, 0, 4, 4}, {0, 0, 2, 2}, {1, 1, 3, 2}, false, false, std::nullopt});
    // Sampling counts from the target's corner, not the clip's. At x = 2 the sample is source
    // column 1, value 2; counted from the clip's left edge it would be column 0, value 1. Row 0,
    // row 3 and column 0 lie outside the clip and stay 0.
    const std::uint32_t expected[4][4] = {{0, 0, 0, 0}, {0, 1, 2, 2}, {0, 3, 4, 4}, {0, 0, 0, 0}};
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(at(dst.view(), x, y), expected[y][x]) << x << "," << y;
}

// A sprite's runs by hand: in bytes from the rectangle's left edge, row by row, cut at its
// edges; a row of key alone has none.
TEST(SpriteRuns, RunsOfARectangleByHand) {
    SurfacePixels sheet = make({24, 3}, formats::xrgb8888);
    const std::uint32_t k = 0xFF00FF;
    // Row 0 has opaque pixels at 0, 2 to 9 and 11 to 19, row 1 has none and row 2 has nothing
    // else. The rectangle used below covers columns 1 to 22, so pixel 0 must not show up in its
    // runs.
    auto opaque_in_row = [](int x, int y) {
        if (y == 1) return false;
        if (y == 2) return true;
        return x == 0 || (x >= 2 && x <= 9) || (x >= 11 && x <= 19);
    };
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 24; ++x)
            set(sheet.view(), x, y, opaque_in_row(x, y) ? static_cast<std::uint32_t>(x + 1) : k);
    SpriteRuns runs = SpriteRuns::build(sheet.view(), {1, 0, 22, 3}, {k, k, 0xFFFFFF}, false);
    ASSERT_TRUE(runs.pays());
    using Row = std::vector<std::pair<int, int>>;
    std::vector<Row> got(3);
    for (int y = 0; y < 3; ++y)
        for (const ByteSpan& span : runs.row_runs(y))
            got[static_cast<std::size_t>(y)].emplace_back(span.start, span.end);
    // Offsets are (x - 1) × 4 bytes with the end not included: pixels 2 to 9 give 4 to 36 and
    // pixels 11 to 19 give 40 to 76. The full row is cut to the 22 columns of the rectangle, hence
    // 88.
    EXPECT_EQ(got[0], (Row{{4, 36}, {40, 76}}));
    EXPECT_EQ(got[1], Row{});
    EXPECT_EQ(got[2], (Row{{0, 88}}));
}

// The cache makes a rectangle's runs on its second use, keeps them apart from every other
// rectangle's, makes none where they do not pay, and forgets everything when cleared.
TEST(SpriteRuns, CacheMakesRunsOnTheSecondUseAndForgetsThemWhenCleared) {
    SurfacePixels sheet = make({64, 8}, formats::rgb565);
    const SourceKey key{0xF81F, 0xF81F, 0xFFFF};
    // The upper four rows hold one run of 32 pixels each; the lower four hold single opaque pixels
    // at odd x below 16, which are too short to be worth describing.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            set(sheet.view(), x, y,
                y < 4 ? (x < 32 ? 0x1234u : 0xF81Fu) : (x < 16 && x % 2 ? 0x1234u : 0xF81Fu));
    SpriteRunCache cache;
    const Rect solid{0, 0, 64, 4}, whole{0, 0, 64, 8}, scattered{0, 4, 16, 4};
    // Null means there are no runs to use. The first request is just noted, so a rectangle drawn
    // once does not pay for a build.
    EXPECT_EQ(cache.find(sheet.view(), solid, key), nullptr);
    const SpriteRuns* runs = cache.find(sheet.view(), solid, key);
    ASSERT_NE(runs, nullptr);
    EXPECT_EQ(runs->area(), solid);
    // A third request gives the same object, so the runs are kept and not built again.
    EXPECT_EQ(cache.find(sheet.view(), solid, key), runs);
    EXPECT_EQ(cache.find(sheet.view(), whole, key), nullptr) << "another rectangle's first use";
    ASSERT_NE(cache.find(sheet.view(), whole, key), nullptr);
    // The result is ignored because a first use gives null anyway; the second one, below, shows
    // that the runs were turned down.
    cache.find(sheet.view(), scattered, key);
    EXPECT_EQ(cache.find(sheet.view(), scattered, key), nullptr) << "one-pixel runs do not pay";
    cache.clear();
    // Clearing must forget the uses as well as the runs. If the use count survived, this request
    // would count as a repeated one and build the runs at once.
    EXPECT_EQ(cache.find(sheet.view(), solid, key), nullptr);
    EXPECT_EQ(cache.find(sheet.view(), whole, key), nullptr);
}

} // namespace
} // namespace kivo::ddraw
