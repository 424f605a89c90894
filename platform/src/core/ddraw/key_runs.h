// A description of where a surface's pixels are opaque under one source key: per row, the
// runs of pixels that are not the key. A keyed blit from a surface with such a description
// copies whole runs and never looks at the key pixels, which is what makes sprite sheets
// (large opaque shapes on a key background) cheaper to draw than a plain copy.
//
// The description is only valid for the pixels it was made from: every write into the
// surface must drop it (the surface does; see Surface::note_written).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/ddraw/row_kernels.h"
#include "core/ddraw/source_key.h"
#include "core/pixels/pixel_format.h"

namespace kivo::ddraw {

class KeyRuns {
  public:
    struct Run {
        std::int32_t start; // first opaque pixel
        std::int32_t end;   // one past the last
    };

    static KeyRuns build(const PixelView& pixels, const SourceKey& key);

    const SourceKey& key() const { return m_key; }
    // True when row y is broken into so many runs that copying run by run would cost more
    // than testing every pixel; the blitter then tests pixels for that row.
    bool is_fragmented(int y) const { return m_rows[static_cast<std::size_t>(y)].fragmented; }
    std::span<const Run> runs(int y) const {
        const Row& row = m_rows[static_cast<std::size_t>(y)];
        return {m_runs.data() + row.first, row.count};
    }
    // The same runs in bytes from the row's start, for copying whole rows.
    std::span<const ByteSpan> byte_spans(int y) const {
        const Row& row = m_rows[static_cast<std::size_t>(y)];
        return {m_spans.data() + row.first, row.count};
    }

  private:
    struct Row {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
        bool fragmented = false;
    };
    SourceKey m_key;
    std::vector<Row> m_rows;
    std::vector<Run> m_runs;
    std::vector<ByteSpan> m_spans;
};

} // namespace kivo::ddraw
