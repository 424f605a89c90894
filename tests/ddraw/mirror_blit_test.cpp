// Unscaled mirrored copies: the block reversal of every kernel set, rows read downward and
// upward, and mirrored stretches of every width up to 70 pixels against the reference,
// whole and clipped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/ddraw/blit.h"
#include "core/ddraw/blit_reference.h"
#include "core/ddraw/row_kernels.h"
#include "pixel_pictures.h"

namespace kivo::ddraw {
namespace {

using namespace test;

// Row i of the block written by the kernel is source row i (counted along the source's
// pitch, negative for a picture turned over) reversed; nothing outside the block changes.
template <typename P, typename Block>
::testing::AssertionResult block_reverses(Block block, int count, bool upward) {
    constexpr int rows = 3, width = 80;
    const std::ptrdiff_t pitch = width * static_cast<std::ptrdiff_t>(sizeof(P));
    std::vector<P> src(width * rows), dst(width * (rows + 1));
    for (std::size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<P>(0x9E3779B9u * (i + 1));
    std::vector<P> expected(dst.size(), P{7});
    for (int y = 0; y < rows; ++y)
        for (int i = 0; i < count; ++i) {
            const int sy = upward ? rows - 1 - y : y;
            expected[static_cast<std::size_t>(width * y + 1 + i)] =
                src[static_cast<std::size_t>(width * sy + 2 + count - 1 - i)];
        }
    std::fill(dst.begin(), dst.end(), P{7});
    const auto* first =
        reinterpret_cast<const std::uint8_t*>(src.data() + 2) + (upward ? pitch * (rows - 1) : 0);
    block(reinterpret_cast<std::uint8_t*>(dst.data() + 1), pitch, first, upward ? -pitch : pitch,
          count, rows);
    if (dst == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "count " << count << (upward ? " upward" : "");
}

TEST(MirrorBlits, BlockReversalOfEveryKernelSetForEveryWidth) {
    for (const RowKernels* k : available_row_kernels())
        for (int count = 0; count <= 70; ++count)
            for (bool upward : {false, true}) {
                SCOPED_TRACE(k->name);
                ASSERT_TRUE(block_reverses<std::uint16_t>(k->reverse_block16, count, upward));
                ASSERT_TRUE(block_reverses<std::uint32_t>(k->reverse_block32, count, upward));
            }
}

TEST(MirrorBlits, UnscaledMirrorsOfEveryWidthMatchReference) {
    for (const PixelFormat& format : {formats::rgb565, formats::xrgb8888})
        for (bool mirror_y : {false, true})
            for (int width = 1; width <= 70; ++width) {
                const int height = 1 + width % 6;
                SCOPED_TRACE(std::to_string(format.bits_per_pixel) + " bit, " +
                             std::to_string(width) + " x " + std::to_string(height) +
                             (mirror_y ? ", x and y" : ", x"));
                SurfacePixels src = make({80, 9}, format);
                paint_each(src.view(), [&](int x, int y) {
                    return static_cast<std::uint32_t>(x * 131 + y * 7919 + 1) &
                           pixel_value_mask(format);
                });
                const Rect from{80 - width, 9 - height, width, height}; // at the source's edge
                const Rect dest{2, 1, width, height};
                // Whole, then clipped on the left and top, then on the right and bottom.
                const Rect clips[] = {{0, 0, 80, 9}, {3, 2, 80, 9}, {0, 0, 1 + width, height}};
                for (const Rect& clip : clips) {
                    SurfacePixels fast = make({80, 9}, format), plain = make({80, 9}, format);
                    const Stretch s{dest, from, clip, true, mirror_y, std::nullopt};
                    stretch_rect(fast.view(), src.view(), s);
                    reference::stretch_rect(plain.view(), src.view(), s);
                    ASSERT_TRUE(same_pixels(fast.view(), plain.view())) << "clip " << clip;
                }
            }
}

} // namespace
} // namespace kivo::ddraw
