/*
 * Scans an image once against a source key and records, row by row, where the pixels to be copied
 * begin and end. The runs of the rows share one array, each row holding its first index and count,
 * and a parallel array repeats them in bytes. Rows broken into too many short runs keep no runs,
 * only a flag.
 */
#include "core/ddraw/key_runs.h"

#include "core/ddraw/pixel_access.h"

namespace kivo::ddraw {
namespace {

// A row whose runs are on average shorter than this many pixels is tested pixel by pixel:
// below it the per-run cost of a copy call outweighs the skipped key pixels.
constexpr int min_average_period = 24;

template <typename P>
void scan_row(const P* row, int width, const SourceKey& key, std::vector<KeyRuns::Run>& out) {
    int x = 0;
    while (x < width) {
        while (x < width && key.leaves_out(row[x]))
            ++x;
        if (x == width) break;
        int start = x;
        while (x < width && !key.leaves_out(row[x]))
            ++x;
        // The end is exclusive: with K for the key, a row K K a b K c gives {2, 4} and {5, 6}.
        out.push_back({start, x});
    }
}

void scan_row_bytes(const std::uint8_t* row, int width, int bytes, const SourceKey& key,
                    std::vector<KeyRuns::Run>& out) {
    int x = 0;
    auto opaque = [&](int at) { return !key.leaves_out(load_pixel(row + at * bytes, bytes)); };
    while (x < width) {
        while (x < width && !opaque(x))
            ++x;
        if (x == width) break;
        int start = x;
        while (x < width && opaque(x))
            ++x;
        out.push_back({start, x});
    }
}

} // namespace

KeyRuns KeyRuns::build(const PixelView& pixels, const SourceKey& key) {
    KeyRuns result;
    result.m_key = key;
    result.m_rows.resize(static_cast<std::size_t>(pixels.height));
    int bytes = pixels.format.bytes_per_pixel();
    for (int y = 0; y < pixels.height; ++y) {
        Row& row = result.m_rows[static_cast<std::size_t>(y)];
        row.first = static_cast<std::uint32_t>(result.m_runs.size());
        const std::uint8_t* bits = pixels.row(y);
        if (bytes == 2)
            scan_row(reinterpret_cast<const std::uint16_t*>(bits), pixels.width, key,
                     result.m_runs);
        else if (bytes == 4)
            scan_row(reinterpret_cast<const std::uint32_t*>(bits), pixels.width, key,
                     result.m_runs);
        else
            scan_row_bytes(bits, pixels.width, bytes, key, result.m_runs);
        row.count = static_cast<std::uint32_t>(result.m_runs.size()) - row.first;
        // A row 100 pixels wide keeps up to 4 runs (4 * 24 = 96); a fifth gives 120 and drops
        // them. The resize cuts exactly this row's runs, as they are the last ones pushed, so the
        // next row starts at the same index.
        if (static_cast<long>(row.count) * min_average_period > pixels.width) {
            row.fragmented = true;
            result.m_runs.resize(row.first);
            row.count = 0;
        }
    }
    // Made only after the loop, when dropped runs are gone, so that one first and count index both
    // arrays.
    result.m_spans.reserve(result.m_runs.size());
    for (const Run& run : result.m_runs)
        result.m_spans.push_back({run.start * bytes, run.end * bytes});
    return result;
}

} // namespace kivo::ddraw
