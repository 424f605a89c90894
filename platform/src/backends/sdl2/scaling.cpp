// Nearest-sample scaling of XRGB pictures into memory (see scaling.h).
#include "backends/sdl2/scaling.h"

#include <cstring>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kivo::sdl2 {
namespace {

// Writes `count` pixels of `from`, each twice, into `first` and `second` (two output rows).
// The output goes straight to memory (it is the display's, not read again here), which
// halves what a full-screen frame costs to draw.
void double_pixels(const std::uint32_t* from, std::uint32_t* first, std::uint32_t* second,
                   int count) {
    int i = 0;
#if defined(__x86_64__)
    const bool aligned = (reinterpret_cast<std::uintptr_t>(first) % 16 == 0) &&
                         (reinterpret_cast<std::uintptr_t>(second) % 16 == 0);
    if (aligned) {
        for (; i + 8 <= count; i += 8) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i / 2));
            const __m128i low = _mm_unpacklo_epi32(four, four);
            const __m128i high = _mm_unpackhi_epi32(four, four);
            _mm_stream_si128(reinterpret_cast<__m128i*>(first + i), low);
            _mm_stream_si128(reinterpret_cast<__m128i*>(first + i + 4), high);
            _mm_stream_si128(reinterpret_cast<__m128i*>(second + i), low);
            _mm_stream_si128(reinterpret_cast<__m128i*>(second + i + 4), high);
        }
        _mm_sfence();
    }
#endif
    for (; i < count; ++i)
        first[i] = second[i] = from[i / 2];
}

// The first output pixel at or after image pixel `at` along one side: the least d with
// d × image / shown ≥ at, that is ceil(at × shown / image).
int first_output(int at, int image, int shown) {
    const std::int64_t scaled = std::int64_t{at} * shown;
    return static_cast<int>((scaled + image - 1) / image);
}

// The image pixel sampled by output pixel `d` (counted from the placement's edge).
int sample(int d, int image, int shown) {
    return static_cast<int>(std::int64_t{d} * image / shown);
}

} // namespace

Rect scaled_part(Size image, Rect part, Rect placement) {
    if (image.width <= 0 || image.height <= 0 || placement.is_empty()) return {};
    part = part.intersected({0, 0, image.width, image.height});
    if (part.is_empty()) return {};
    const int left = first_output(part.left(), image.width, placement.width);
    const int right = first_output(part.right(), image.width, placement.width);
    const int top = first_output(part.top(), image.height, placement.height);
    const int bottom = first_output(part.bottom(), image.height, placement.height);
    return Rect::from_edges(placement.x + left, placement.y + top, placement.x + right,
                            placement.y + bottom);
}

Rect draw_scaled(const PixelView& image, Rect part, Rect placement, const XrgbTarget& target) {
    const Size image_size{image.width, image.height};
    const Rect out = scaled_part(image_size, part, placement)
                         .intersected(placement)
                         .intersected({0, 0, target.size.width, target.size.height});
    if (out.is_empty() || !target.pixels || !image.bits) return {};
    const auto row_bytes = static_cast<std::size_t>(out.width) * 4;
    const bool unscaled_rows = placement.width == image.width;
    const bool doubled = placement.width == 2 * image.width;
    // The image column each output column samples, made once for the whole part.
    std::vector<int> columns;
    if (!unscaled_rows) {
        columns.resize(static_cast<std::size_t>(out.width));
        for (int i = 0; i < out.width; ++i)
            columns[static_cast<std::size_t>(i)] =
                sample(out.x + i - placement.x, image.width, placement.width);
    }
    // Rows in another format are converted, as far as the part samples them, into a row
    // of the image's width, so that they are read as XRGB rows are.
    const bool xrgb = image.format == formats::xrgb8888;
    std::vector<std::uint32_t> converted;
    const int first_column = sample(out.x - placement.x, image.width, placement.width);
    const int end_column = sample(out.right() - 1 - placement.x, image.width, placement.width) + 1;
    if (!xrgb) converted.resize(static_cast<std::size_t>(image.width));
    const PixelView converted_row{reinterpret_cast<std::uint8_t*>(converted.data()), image.width, 1,
                                  image.width * 4, formats::xrgb8888};
    int previous = -1;
    for (int y = out.y; y < out.bottom(); ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(target.pixels +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch +
                                                     static_cast<std::ptrdiff_t>(out.x) * 4);
        const int source_y = sample(y - placement.y, image.height, placement.height);
        if (source_y == previous) {
            // An enlarged row repeats the row above it.
            std::memcpy(row, reinterpret_cast<const std::uint8_t*>(row) - target.pitch, row_bytes);
            continue;
        }
        previous = source_y;
        const std::uint32_t* source = converted.data();
        if (xrgb)
            source = reinterpret_cast<const std::uint32_t*>(image.row(source_y));
        else
            backend_calls::convert_pixels(image, {first_column, source_y}, converted_row,
                                          {first_column, 0, end_column - first_column, 1});
        if (unscaled_rows) {
            std::memcpy(row, source + (out.x - placement.x), row_bytes);
        } else if (doubled && (out.x - placement.x) % 2 == 0) {
            // Twice the width (a 640 × 480 frame on a 1280-pixel screen): each pixel twice,
            // and into the row below as well when that samples the same row.
            const std::uint32_t* from = source + (out.x - placement.x) / 2;
            const bool next_too = y + 1 < out.bottom() && sample(y + 1 - placement.y, image.height,
                                                                 placement.height) == source_y;
            auto* below = reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(row) +
                                                           target.pitch);
            double_pixels(from, row, next_too ? below : row, out.width);
            if (next_too) ++y;
        } else {
            for (int i = 0; i < out.width; ++i)
                row[i] = source[columns[static_cast<std::size_t>(i)]];
        }
    }
    return out;
}

} // namespace kivo::sdl2
