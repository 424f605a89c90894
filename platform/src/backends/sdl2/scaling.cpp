// Nearest-sample scaling of XRGB pictures into memory (see scaling.h).
#include "backends/sdl2/scaling.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__x86_64__)
#include <emmintrin.h>
#endif

namespace kivo::sdl2 {
namespace {

#if defined(__x86_64__)
bool aligned(const std::uint32_t* pixels) {
    return reinterpret_cast<std::uintptr_t>(pixels) % 16 == 0;
}

// Whether two output rows start one doubled pixel (8 bytes) short of a 16-byte boundary,
// as a part from an odd image column does: that pixel is written by hand, and the rest of
// the rows can be streamed.
bool starts_past_boundary(const std::uint32_t* first, const std::uint32_t* second, int count) {
    return count >= 2 && !aligned(first) && aligned(first + 2) && aligned(second + 2);
}

// Four pixels, each twice, streamed to eight pixels of both rows.
void stream_doubled(__m128i four, std::uint32_t* first, std::uint32_t* second) {
    const __m128i low = _mm_unpacklo_epi32(four, four);
    const __m128i high = _mm_unpackhi_epi32(four, four);
    _mm_stream_si128(reinterpret_cast<__m128i*>(first), low);
    _mm_stream_si128(reinterpret_cast<__m128i*>(first + 4), high);
    _mm_stream_si128(reinterpret_cast<__m128i*>(second), low);
    _mm_stream_si128(reinterpret_cast<__m128i*>(second + 4), high);
}
#endif

// Makes the rows streamed so far memory's, to be read back or shown.
void fence_streamed_rows() {
#if defined(__x86_64__)
    _mm_sfence();
#endif
}

// Writes `count` pixels of `from`, each twice, into `first` and `second` (two output rows).
// The output goes straight to memory (it is the display's, not read again here), which
// halves what a full-screen frame costs to draw; draw_scaled fences the stores once at
// its end, as a fence per row would wait on every row.
void double_pixels(const std::uint32_t* from, std::uint32_t* first, std::uint32_t* second,
                   int count) {
    int i = 0;
#if defined(__x86_64__)
    if (starts_past_boundary(first, second, count)) {
        first[0] = first[1] = second[0] = second[1] = from[0];
        i = 2;
    }
    if (aligned(first + i) && aligned(second + i)) {
        for (; i + 8 <= count; i += 8) {
            const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i / 2));
            stream_doubled(four, first + i, second + i);
        }
    }
#endif
    for (; i < count; ++i)
        first[i] = second[i] = from[i / 2];
}

// The XRGB of an RGB565 pixel, each channel's top bits repeated below it, as the core
// converts it.
std::uint32_t xrgb_of_rgb565(std::uint16_t pixel) {
    const std::uint32_t r = pixel >> 11;
    const std::uint32_t g = (pixel >> 5) & 0x3F;
    const std::uint32_t b = pixel & 0x1F;
    return ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// As double_pixels for RGB565 pixels, converted in registers on the way: a full-screen
// frame is read once, and no converted row goes through memory.
void double_rgb565_pixels(const std::uint16_t* from, std::uint32_t* first, std::uint32_t* second,
                          int count) {
    int i = 0;
#if defined(__x86_64__)
    if (starts_past_boundary(first, second, count)) {
        first[0] = first[1] = second[0] = second[1] = xrgb_of_rgb565(from[0]);
        i = 2;
    }
    if (aligned(first + i) && aligned(second + i)) {
        const __m128i six_bits = _mm_set1_epi16(0x3F);
        const __m128i five_bits = _mm_set1_epi16(0x1F);
        for (; i + 16 <= count; i += 16) {
            const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i / 2));
            const __m128i r = _mm_srli_epi16(p, 11);
            const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), six_bits);
            const __m128i b = _mm_and_si128(p, five_bits);
            const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
            const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
            const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
            const __m128i blue_green = _mm_or_si128(b8, _mm_slli_epi16(g8, 8));
            stream_doubled(_mm_unpacklo_epi16(blue_green, r8), first + i, second + i);
            stream_doubled(_mm_unpackhi_epi16(blue_green, r8), first + i + 8, second + i + 8);
        }
    }
#endif
    for (; i < count; ++i)
        first[i] = second[i] = xrgb_of_rgb565(from[i / 2]);
}

// The first output pixel at or after image pixel `at` along one side: the least d with
// d × image / shown ≥ at, that is ceil(at × shown / image).
int first_output(int at, int image, int shown) {
    if (shown == 2 * image) return 2 * at; // a full-screen frame's, for every changed span
    const std::int64_t scaled = std::int64_t{at} * shown;
    return static_cast<int>((scaled + image - 1) / image);
}

// The image pixel sampled by output pixel `d` (counted from the placement's edge).
int sample(int d, int image, int shown) {
    if (shown == 2 * image) return d / 2;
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

std::vector<Rect> changed_rects(Size image, Rect part, Rect placement,
                                std::span<const RowSpan> changed_rows, std::size_t most) {
    std::vector<Rect> rects;
    part = part.intersected({0, 0, image.width, image.height});
    const auto rows = static_cast<std::size_t>(image.height);
    if (part.is_empty() || changed_rows.empty() || changed_rows.size() % rows != 0) return rects;
    const std::size_t spans_per_row = changed_rows.size() / rows;
    // Each span's run of rows so far, in image pixels; an empty one is open to none.
    std::vector<Rect> runs(spans_per_row);
    bool too_many = false;
    auto close = [&](Rect& run) {
        if (run.is_empty()) return;
        if (rects.size() == most) too_many = true;
        if (!too_many) rects.push_back(scaled_part(image, run, placement));
        run = {};
    };
    for (int y = part.top(); y < part.bottom() && !too_many; ++y)
        for (std::size_t i = 0; i < spans_per_row; ++i) {
            const RowSpan span = changed_rows[static_cast<std::size_t>(y) * spans_per_row + i];
            const int left = std::max(span.left, part.left());
            const int right = std::min(span.right, part.right());
            Rect& run = runs[i];
            if (left >= right) {
                close(run);
            } else if (run.is_empty()) {
                run = {left, y, right - left, 1};
            } else {
                run = Rect::from_edges(std::min(run.left(), left), run.top(),
                                       std::max(run.right(), right), y + 1);
            }
        }
    for (Rect& run : runs)
        close(run);
    // Each rectangle is a request the display serves on its own: ones that fill most of
    // their bounds (a frame changed all over) are better sent as those bounds.
    Rect bounds;
    std::int64_t area = 0;
    for (const Rect& rect : rects) {
        bounds = bounds.united(rect);
        area += std::int64_t{rect.width} * rect.height;
    }
    if (too_many || area * 2 > std::int64_t{bounds.width} * bounds.height) rects.clear();
    return rects;
}

Rect draw_scaled(const PixelView& image, Rect part, Rect placement, const XrgbTarget& target,
                 std::span<const RowSpan> changed_rows) {
    const Size image_size{image.width, image.height};
    const Rect out = scaled_part(image_size, part, placement)
                         .intersected(placement)
                         .intersected({0, 0, target.size.width, target.size.height});
    if (out.is_empty() || !target.pixels || !image.bits) return {};
    const bool unscaled_rows = placement.width == image.width;
    const bool doubled_width = placement.width == 2 * image.width;
    // The image column each output column samples, made once for the whole part.
    std::vector<int> columns;
    if (!unscaled_rows && !doubled_width) {
        columns.resize(static_cast<std::size_t>(out.width));
        for (int i = 0; i < out.width; ++i)
            columns[static_cast<std::size_t>(i)] =
                sample(out.x + i - placement.x, image.width, placement.width);
    }
    // The output columns a span of an image row is drawn into, within the part.
    auto output_columns = [&](RowSpan span) {
        const int left = std::max(out.x, placement.x + first_output(std::max(span.left, 0),
                                                                    image.width, placement.width));
        const int right =
            std::min(out.right(), placement.x + first_output(std::min(span.right, image.width),
                                                             image.width, placement.width));
        return std::pair{left, std::max(left, right)};
    };
    // The image columns that output columns [left, right) sample.
    auto sampled_columns = [&](int left, int right) {
        return std::pair{sample(left - placement.x, image.width, placement.width),
                         sample(right - 1 - placement.x, image.width, placement.width) + 1};
    };
    // What of each image row is drawn: the part, or the row's own changed spans.
    const std::size_t rows = static_cast<std::size_t>(image.height);
    const std::size_t spans_per_row =
        !changed_rows.empty() && changed_rows.size() % rows == 0 ? changed_rows.size() / rows : 0;
    const RowSpan whole_part{part.x, part.right()};
    auto row_spans = [&](int source_y) {
        if (spans_per_row == 0) return std::span<const RowSpan>(&whole_part, 1);
        return changed_rows.subspan(static_cast<std::size_t>(source_y) * spans_per_row,
                                    spans_per_row);
    };
    // Rows in another format are converted, as far as the row is drawn, into a row of the
    // image's width, so that they are read as XRGB rows are; doubled RGB565 rows are
    // converted while they are doubled.
    const bool xrgb = image.format == formats::xrgb8888;
    std::vector<std::uint32_t> converted;
    if (!xrgb) converted.resize(static_cast<std::size_t>(image.width));
    const PixelView converted_row{reinterpret_cast<std::uint8_t*>(converted.data()), image.width, 1,
                                  image.width * 4, formats::xrgb8888};
    auto xrgb_row = [&](int y, int first_column, int end_column) {
        if (xrgb) return reinterpret_cast<const std::uint32_t*>(image.row(y));
        backend_calls::convert_pixels(image, {first_column, y}, converted_row,
                                      {first_column, 0, end_column - first_column, 1});
        return static_cast<const std::uint32_t*>(converted.data());
    };
    // Draws output columns [left, right) of output row y from image row source_y, and of
    // the row below as well when `below_too`: a repeat of the row above when `repeat`.
    auto draw_span = [&](int y, int source_y, int left, int right, bool repeat, bool below_too) {
        const auto row_bytes = static_cast<std::size_t>(right - left) * 4;
        auto* row = reinterpret_cast<std::uint32_t*>(target.pixels +
                                                     static_cast<std::ptrdiff_t>(y) * target.pitch +
                                                     static_cast<std::ptrdiff_t>(left) * 4);
        auto* below =
            reinterpret_cast<std::uint32_t*>(reinterpret_cast<std::uint8_t*>(row) + target.pitch);
        if (repeat) {
            // An enlarged row repeats the row above it.
            fence_streamed_rows();
            std::memcpy(row, reinterpret_cast<const std::uint8_t*>(row) - target.pitch, row_bytes);
            return;
        }
        const auto [first_column, end_column] = sampled_columns(left, right);
        // Twice the width (a 640 × 480 frame on a 1280-pixel screen), from an even column:
        // each pixel twice, into the row below as well when that samples the same row.
        if (doubled_width && (left - placement.x) % 2 == 0) {
            auto* second = below_too ? below : row;
            if (image.format == formats::rgb565) {
                double_rgb565_pixels(reinterpret_cast<const std::uint16_t*>(image.row(source_y)) +
                                         first_column,
                                     row, second, right - left);
            } else {
                double_pixels(xrgb_row(source_y, first_column, end_column) + first_column, row,
                              second, right - left);
            }
            return;
        }
        const std::uint32_t* source = xrgb_row(source_y, first_column, end_column);
        if (unscaled_rows) {
            std::memcpy(row, source + first_column, row_bytes);
        } else {
            for (int x = left; x < right; ++x)
                row[x - left] =
                    source[doubled_width ? (x - placement.x) / 2
                                         : columns[static_cast<std::size_t>(x - out.x)]];
        }
        if (below_too) {
            fence_streamed_rows();
            std::memcpy(below, row, row_bytes);
        }
    };
    // Changed spans are short and scattered, so the processor does not see them coming:
    // the spans a few image rows on are asked for while this row is drawn (the frame was
    // written on another core, so each span's first read would wait on it).
    constexpr int rows_ahead = 3;
    auto prefetch_spans = [&](int source_y) {
#if defined(__x86_64__)
        if (spans_per_row == 0 || source_y >= image.height) return;
        const int bytes = image.format.bytes_per_pixel();
        const std::uint8_t* row = image.row(source_y);
        for (const RowSpan span : row_spans(source_y)) {
            const int left = std::max(span.left, 0), right = std::min(span.right, image.width);
            if (left >= right) continue;
            _mm_prefetch(reinterpret_cast<const char*>(row + left * bytes), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(row + right * bytes - 1), _MM_HINT_T0);
        }
#else
        (void)source_y;
#endif
    };
    int previous = -1; // the image row the output row above was drawn from
    for (int y = out.y; y < out.bottom(); ++y) {
        const int source_y = sample(y - placement.y, image.height, placement.height);
        const bool repeat = source_y == previous;
        if (!repeat) prefetch_spans(source_y + rows_ahead);
        // Doubled rows are drawn two at a time.
        const bool below_too =
            !repeat && doubled_width && y + 1 < out.bottom() &&
            sample(y + 1 - placement.y, image.height, placement.height) == source_y;
        // Spans that meet (the blocks of a row changed all along) are drawn as one.
        bool drawn = false;
        int pending_left = 0, pending_right = 0;
        for (const RowSpan span : row_spans(source_y)) {
            const auto [left, right] = output_columns(span);
            if (left == right) continue;
            if (pending_left < pending_right && left <= pending_right && right >= pending_left) {
                pending_left = std::min(pending_left, left);
                pending_right = std::max(pending_right, right);
                continue;
            }
            if (pending_left < pending_right)
                draw_span(y, source_y, pending_left, pending_right, repeat, below_too);
            pending_left = left;
            pending_right = right;
            drawn = true;
        }
        if (pending_left < pending_right)
            draw_span(y, source_y, pending_left, pending_right, repeat, below_too);
        // The rows that sample an undrawn row are all skipped alike.
        if (!drawn) continue;
        previous = source_y;
        if (below_too) ++y;
    }
    // The streamed rows reach memory before the display is told to read them.
    fence_streamed_rows();
    return out;
}

} // namespace kivo::sdl2
