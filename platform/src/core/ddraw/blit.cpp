#include "core/ddraw/blit.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/ddraw/pixel_access.h"
#include "core/ddraw/row_kernels.h"
#include "core/ddraw/sample_steps.h"

namespace kivo::ddraw {
namespace {

struct ByteRange {
    const std::uint8_t* begin;
    const std::uint8_t* end;
};

ByteRange bytes_of(const PixelView& view, const Rect& r) {
    int bytes = view.format.bytes_per_pixel();
    const std::uint8_t* first = view.row(r.y) + r.x * bytes;
    const std::uint8_t* last = view.row(r.bottom() - 1) + r.x * bytes;
    if (first > last) std::swap(first, last);
    return {first, last + r.width * bytes};
}

bool share_memory(const PixelView& dst, const Rect& to, const PixelView& src, const Rect& from) {
    ByteRange a = bytes_of(dst, to), b = bytes_of(src, from);
    return a.begin < b.end && b.begin < a.end;
}

// A copy of a source rectangle in memory of its own, for blits whose source and
// destination overlap.
class ScratchCopy {
  public:
    ScratchCopy(const PixelView& src, Rect from) {
        int bytes = src.format.bytes_per_pixel();
        std::size_t row_bytes =
            static_cast<std::size_t>(from.width) * static_cast<std::size_t>(bytes);
        m_bytes.resize(row_bytes * static_cast<std::size_t>(from.height));
        for (int y = 0; y < from.height; ++y)
            std::memcpy(m_bytes.data() + row_bytes * static_cast<std::size_t>(y),
                        src.row(from.y + y) + from.x * bytes, row_bytes);
        m_view = src;
        m_view.bits = m_bytes.data();
        m_view.width = from.width;
        m_view.height = from.height;
        m_view.pitch = static_cast<std::ptrdiff_t>(row_bytes);
    }
    const PixelView& view() const { return m_view; }

  private:
    std::vector<std::uint8_t> m_bytes;
    PixelView m_view;
};

void keyed_row_any(std::uint8_t* d, const std::uint8_t* s, int count, int bytes,
                   const SourceKey& key) {
    for (int x = 0; x < count; ++x) {
        std::uint32_t p = load_pixel(s + x * bytes, bytes);
        if (!key.leaves_out(p)) store_pixel(d + x * bytes, bytes, p);
    }
}

// One row of a keyed copy, by the fastest means the key and the format allow.
void keyed_row(std::uint8_t* d, const std::uint8_t* s, int count, int bytes, const SourceKey& key) {
    const RowKernels& k = row_kernels();
    if (key.is_single() && bytes == 2)
        k.keyed16(reinterpret_cast<std::uint16_t*>(d), reinterpret_cast<const std::uint16_t*>(s),
                  count, static_cast<std::uint16_t>(key.low & key.mask),
                  static_cast<std::uint16_t>(key.mask));
    else if (key.is_single() && bytes == 4)
        k.keyed32(reinterpret_cast<std::uint32_t*>(d), reinterpret_cast<const std::uint32_t*>(s),
                  count, key.low & key.mask, key.mask);
    else
        keyed_row_any(d, s, count, bytes, key);
}

void fill_row(std::uint8_t* d, int count, int bytes, std::uint32_t value) {
    const RowKernels& k = row_kernels();
    switch (bytes) {
    case 1:
        std::memset(d, static_cast<int>(value & 0xFF), static_cast<std::size_t>(count));
        break;
    case 2:
        k.fill16(reinterpret_cast<std::uint16_t*>(d), count, static_cast<std::uint16_t>(value));
        break;
    case 4:
        k.fill32(reinterpret_cast<std::uint32_t*>(d), count, value);
        break;
    default:
        for (int x = 0; x < count; ++x)
            store_pixel(d + x * bytes, bytes, value);
        break;
    }
}

bool rows_contiguous(const PixelView& view, Rect r) {
    return r.x == 0 && r.width == view.width &&
           view.pitch == static_cast<std::ptrdiff_t>(view.width) * view.format.bytes_per_pixel();
}

// How one destination row is made from one source row in a stretch.
enum class RowMapping { forward, backward, doubled, gathered };

class RowResampler {
  public:
    RowResampler(const Stretch& s, Rect area, int bytes)
        : m_bytes(bytes), m_count(area.width), m_source_x(s.source.x),
          m_source_width(s.source.width), m_dest_width(s.dest.width), m_mirror(s.mirror_x),
          m_first_offset(area.x - s.dest.x) {
        if (s.source.width == s.dest.width)
            m_mapping = s.mirror_x ? RowMapping::backward : RowMapping::forward;
        else if (s.dest.width == 2 * s.source.width && !s.mirror_x && (bytes == 2 || bytes == 4))
            m_mapping = RowMapping::doubled;
        else
            m_mapping = RowMapping::gathered;
        m_first_column = column(0);
        m_last_column = column(m_count - 1);
        m_starts_on_pair = m_count > 1 && m_first_column == column(1);
        m_pairs_column = m_starts_on_pair || m_count < 2 ? m_first_column : column(1);
        if (m_mapping != RowMapping::gathered) return;
        // Only a row that takes its pixels one by one needs every column's sample.
        m_columns.resize(static_cast<std::size_t>(m_count));
        SampleSteps steps(offset(0), s.source.width, s.dest.width, s.mirror_x);
        m_columns[0] = s.source.x + steps.value();
        for (std::size_t j = 1; j < m_columns.size(); ++j)
            m_columns[j] = s.source.x + steps.next();
    }

    // Writes two destination rows that sample the same source row: at once when each
    // source pixel is doubled, else one row and a copy of it.
    void run_twice(std::uint8_t* d, std::uint8_t* d2, const std::uint8_t* s) const {
        const RowKernels& k = row_kernels();
        const std::size_t row_bytes = static_cast<std::size_t>(m_count * m_bytes);
        if (m_mapping != RowMapping::doubled || !m_starts_on_pair || m_count % 2 != 0) {
            run(d, s);
            std::memcpy(d2, d, row_bytes);
            return;
        }
        const std::uint8_t* from = s + m_first_column * m_bytes;
        if (m_bytes == 2)
            k.double_twice16(reinterpret_cast<std::uint16_t*>(d),
                             reinterpret_cast<std::uint16_t*>(d2),
                             reinterpret_cast<const std::uint16_t*>(from), m_count / 2);
        else
            k.double_twice32(reinterpret_cast<std::uint32_t*>(d),
                             reinterpret_cast<std::uint32_t*>(d2),
                             reinterpret_cast<const std::uint32_t*>(from), m_count / 2);
    }

    // True when keyed rows can be drawn straight from the source row: every source pixel
    // doubled from the row's first pixel on, under a single-value key.
    bool keys_doubled_rows(const SourceKey& key) const {
        return m_mapping == RowMapping::doubled && m_starts_on_pair && m_count % 2 == 0 &&
               key.is_single();
    }

    // The keyed copy of one doubled row into d, and into d2 as well when it is not null.
    void run_keyed_doubled(std::uint8_t* d, std::uint8_t* d2, const std::uint8_t* s,
                           const SourceKey& key) const {
        const RowKernels& k = row_kernels();
        const std::uint8_t* from = s + m_first_column * m_bytes;
        if (m_bytes == 2)
            k.keyed_double16(reinterpret_cast<std::uint16_t*>(d),
                             reinterpret_cast<std::uint16_t*>(d2),
                             reinterpret_cast<const std::uint16_t*>(from), m_count / 2,
                             static_cast<std::uint16_t>(key.low & key.mask),
                             static_cast<std::uint16_t>(key.mask));
        else
            k.keyed_double32(reinterpret_cast<std::uint32_t*>(d),
                             reinterpret_cast<std::uint32_t*>(d2),
                             reinterpret_cast<const std::uint32_t*>(from), m_count / 2,
                             key.low & key.mask, key.mask);
    }

    // Writes the row's `count` destination pixels from the whole source row `s`.
    void run(std::uint8_t* d, const std::uint8_t* s) const {
        const RowKernels& k = row_kernels();
        switch (m_mapping) {
        case RowMapping::forward:
            std::memcpy(d, s + m_first_column * m_bytes,
                        static_cast<std::size_t>(m_count * m_bytes));
            return;
        case RowMapping::backward: {
            const std::uint8_t* start = s + (m_first_column - m_count + 1) * m_bytes;
            if (m_bytes == 2)
                k.reverse16(reinterpret_cast<std::uint16_t*>(d),
                            reinterpret_cast<const std::uint16_t*>(start), m_count);
            else if (m_bytes == 4)
                k.reverse32(reinterpret_cast<std::uint32_t*>(d),
                            reinterpret_cast<const std::uint32_t*>(start), m_count);
            else
                for (int j = 0; j < m_count; ++j)
                    copy_pixel(d, j, s, m_first_column - j);
            return;
        }
        case RowMapping::doubled: {
            // The span may begin on the second copy of a source pixel, and end on the first.
            int j = 0;
            if (!m_starts_on_pair) {
                copy_pixel(d, 0, s, m_first_column);
                j = 1;
            }
            int pairs = (m_count - j) / 2;
            if (pairs > 0) {
                const std::uint8_t* from = s + m_pairs_column * m_bytes;
                if (m_bytes == 2)
                    k.double16(reinterpret_cast<std::uint16_t*>(d + j * 2),
                               reinterpret_cast<const std::uint16_t*>(from), pairs);
                else
                    k.double32(reinterpret_cast<std::uint32_t*>(d + j * 4),
                               reinterpret_cast<const std::uint32_t*>(from), pairs);
            }
            if (j + 2 * pairs < m_count) copy_pixel(d, m_count - 1, s, m_last_column);
            return;
        }
        case RowMapping::gathered:
            gather(d, s);
            return;
        }
    }

  private:
    // The destination offset of the row's pixel j, counted from the far edge when mirrored.
    int offset(int j) const {
        const int o = m_first_offset + j;
        return m_mirror ? m_dest_width - 1 - o : o;
    }
    // The source column that the row's pixel j samples.
    int column(int j) const {
        return m_source_x + sample_offset(offset(j), m_source_width, m_dest_width);
    }

    void copy_pixel(std::uint8_t* d, int j, const std::uint8_t* s, int sx) const {
        std::memcpy(d + j * m_bytes, s + sx * m_bytes, static_cast<std::size_t>(m_bytes));
    }

    void gather(std::uint8_t* d, const std::uint8_t* s) const {
        if (m_bytes == 2) {
            auto* out = reinterpret_cast<std::uint16_t*>(d);
            const auto* in = reinterpret_cast<const std::uint16_t*>(s);
            for (int j = 0; j < m_count; ++j)
                out[j] = in[m_columns[static_cast<std::size_t>(j)]];
        } else if (m_bytes == 4) {
            auto* out = reinterpret_cast<std::uint32_t*>(d);
            const auto* in = reinterpret_cast<const std::uint32_t*>(s);
            for (int j = 0; j < m_count; ++j)
                out[j] = in[m_columns[static_cast<std::size_t>(j)]];
        } else {
            for (int j = 0; j < m_count; ++j)
                copy_pixel(d, j, s, m_columns[static_cast<std::size_t>(j)]);
        }
    }

    int m_bytes;
    int m_count;
    int m_source_x;
    int m_source_width;
    int m_dest_width;
    bool m_mirror;
    int m_first_offset;
    RowMapping m_mapping = RowMapping::gathered;
    // The samples a row that is copied, reversed or doubled as a whole needs.
    int m_first_column = 0;
    int m_pairs_column = 0; // where the first whole pair of a doubled row starts
    int m_last_column = 0;
    bool m_starts_on_pair = false;
    std::vector<int> m_columns; // every column's sample, for gathered rows only
};

// An unscaled copy mirrored left to right (and upside down when asked) at 16 or 32 bits, of
// the part `area` of the destination: every row reversed by one block call, the source
// walked upward when the picture is turned over as well. (The row-by-row path of a stretch
// cost a fifth of a full-screen mirror in its own steps.)
void mirror_rows(const PixelView& dst, const PixelView& src, const Stretch& s, const Rect& area,
                 int bytes) {
    // Destination column o from the left takes source column width - 1 - o: the area's
    // row starts, reversed, at the source column that its last pixel takes.
    const int source_x = s.source.x + (s.dest.right() - area.right());
    const int source_y =
        s.mirror_y ? s.source.y + (s.dest.bottom() - 1 - area.y) : s.source.y + (area.y - s.dest.y);
    std::uint8_t* const d = dst.row(area.y) + area.x * bytes;
    const std::uint8_t* const from = src.row(source_y) + source_x * bytes;
    const std::ptrdiff_t step = s.mirror_y ? -src.pitch : src.pitch;
    const RowKernels& k = row_kernels();
    if (bytes == 2)
        k.reverse_block16(d, dst.pitch, from, step, area.width, area.height);
    else
        k.reverse_block32(d, dst.pitch, from, step, area.width, area.height);
}

} // namespace

void copy_rect(const PixelView& dst, Point to, const PixelView& src, const Rect& from) {
    if (from.is_empty()) return;
    const int bytes = src.format.bytes_per_pixel();
    const std::size_t row_bytes =
        static_cast<std::size_t>(from.width) * static_cast<std::size_t>(bytes);
    const Rect dest{to.x, to.y, from.width, from.height};
    if (!share_memory(dst, dest, src, from)) {
        if (rows_contiguous(dst, dest) && rows_contiguous(src, from) && dst.pitch == src.pitch) {
            std::memcpy(dst.row(to.y), src.row(from.y),
                        row_bytes * static_cast<std::size_t>(from.height));
            return;
        }
        for (int y = 0; y < from.height; ++y)
            std::memcpy(dst.row(to.y + y) + to.x * bytes, src.row(from.y + y) + from.x * bytes,
                        row_bytes);
        return;
    }
    // Overlapping: rows in the order that reads every source row before it is written.
    bool upward = dst.row(to.y) > src.row(from.y);
    for (int i = 0; i < from.height; ++i) {
        int y = upward ? from.height - 1 - i : i;
        std::memmove(dst.row(to.y + y) + to.x * bytes, src.row(from.y + y) + from.x * bytes,
                     row_bytes);
    }
}

void copy_rect_keyed(const PixelView& dst, Point to, const PixelView& src, const Rect& from,
                     const SourceKey& key, const KeyRuns* runs, const SpriteRuns* sprite) {
    if (from.is_empty()) return;
    const KeyedBlock keyed(src.format.bytes_per_pixel(), key);
    if (share_memory(dst, {to.x, to.y, from.width, from.height}, src, from)) {
        ScratchCopy copy(src, from);
        copy_rect_keyed_apart(dst, to, copy.view(), {0, 0, from.width, from.height}, keyed);
        return;
    }
    copy_rect_keyed_apart(dst, to, src, from, keyed, runs, sprite);
}

void copy_rect_keyed_apart(const PixelView& dst, Point to, const PixelView& src, const Rect& from,
                           const KeyedBlock& keyed, const KeyRuns* runs, const SpriteRuns* sprite) {
    if (from.is_empty()) return;
    const SourceKey& key = keyed.key();
    const int bytes = src.format.bytes_per_pixel();
    std::uint8_t* const d0 = dst.row(to.y) + to.x * bytes;
    const std::uint8_t* const s0 = src.row(from.y) + from.x * bytes;
    if (sprite && sprite->area() == from && sprite->key() == key &&
        sprite_rows_use_runs(from, bytes, {src.width, src.height})) {
        sprite->copy(d0, dst.pitch, s0, src.pitch);
        return;
    }
    if (runs && (!(runs->key() == key) || from.width * bytes < min_row_bytes_for_runs))
        runs = nullptr;
    if (!runs) {
        keyed(d0, dst.pitch, s0, src.pitch, from.width, from.height);
        return;
    }
    const RowKernels& kernels = row_kernels();
    const bool whole_rows = from.x == 0 && from.width == src.width;
    for (int i = 0; i < from.height;) {
        const int sy = from.y + i;
        std::uint8_t* d = d0 + dst.pitch * i;
        const std::uint8_t* s = s0 + src.pitch * i;
        if (runs->is_fragmented(sy)) {
            // Rows tested pixel by pixel go to the kernel as one block.
            int rows = 1;
            while (i + rows < from.height && runs->is_fragmented(sy + rows))
                ++rows;
            keyed(d, dst.pitch, s, src.pitch, from.width, rows);
            i += rows;
            continue;
        }
        if (whole_rows) {
            // Every run is copied as it is.
            auto spans = runs->byte_spans(sy);
            kernels.copy_spans(d, s, spans.data(), static_cast<int>(spans.size()));
        } else {
            // Part of each row: the runs that meet it, cut to it, a batch at a time.
            auto row = runs->runs(sy);
            auto it = std::upper_bound(row.begin(), row.end(), from.x,
                                       [](int x, const KeyRuns::Run& r) { return x < r.end; });
            ByteSpan batch[32];
            int batched = 0;
            for (; it != row.end() && it->start < from.right(); ++it) {
                batch[batched++] = {(std::max(it->start, from.x) - from.x) * bytes,
                                    (std::min(it->end, from.right()) - from.x) * bytes};
                if (batched == 32) {
                    kernels.copy_spans(d, s, batch, batched);
                    batched = 0;
                }
            }
            kernels.copy_spans(d, s, batch, batched);
        }
        ++i;
    }
}

void fill_rect(const PixelView& dst, Rect area, std::uint32_t value) {
    if (area.is_empty()) return;
    const int bytes = dst.format.bytes_per_pixel();
    if (rows_contiguous(dst, area)) {
        fill_row(dst.row(area.y), area.width * area.height, bytes, value);
        return;
    }
    for (int y = area.y; y < area.bottom(); ++y)
        fill_row(dst.row(y) + area.x * bytes, area.width, bytes, value);
}

void stretch_rect(const PixelView& dst, const PixelView& src, const Stretch& s) {
    const Rect area = s.clip.intersected(s.dest);
    if (area.is_empty() || s.source.is_empty()) return;
    if (share_memory(dst, area, src, s.source)) {
        ScratchCopy copy(src, s.source);
        Stretch moved = s;
        moved.source = {0, 0, s.source.width, s.source.height};
        stretch_rect(dst, copy.view(), moved);
        return;
    }
    const int bytes = src.format.bytes_per_pixel();
    if (!s.key && s.mirror_x && s.source.width == s.dest.width &&
        s.source.height == s.dest.height && (bytes == 2 || bytes == 4)) {
        mirror_rows(dst, src, s, area, bytes);
        return;
    }
    const std::size_t row_bytes =
        static_cast<std::size_t>(area.width) * static_cast<std::size_t>(bytes);
    RowResampler resample(s, area, bytes);
    const bool keyed_doubling = s.key && resample.keys_doubled_rows(*s.key);
    std::vector<std::uint8_t> keyed_scratch(s.key && !keyed_doubling ? row_bytes : 0);
    int previous_sy = -1;
    const std::uint8_t* previous_row = nullptr;
    const int first_o = s.mirror_y ? s.dest.bottom() - 1 - area.y : area.y - s.dest.y;
    SampleSteps rows(first_o, s.source.height, s.dest.height, s.mirror_y);
    int sy = s.source.y + rows.value();
    for (int y = area.y; y < area.bottom();) {
        const int next_sy = y + 1 < area.bottom() ? s.source.y + rows.next() : -1;
        std::uint8_t* d = dst.row(y) + area.x * bytes;
        if (keyed_doubling) {
            // Two rows from one read of the source row when they sample the same one.
            const bool pair = next_sy == sy;
            resample.run_keyed_doubled(d, pair ? dst.row(y + 1) + area.x * bytes : nullptr,
                                       src.row(sy), *s.key);
            y += pair ? 2 : 1;
            sy = !pair ? next_sy : y < area.bottom() ? s.source.y + rows.next() : -1;
            continue;
        }
        if (!s.key && sy != previous_sy && next_sy == sy) {
            std::uint8_t* d2 = dst.row(y + 1) + area.x * bytes;
            resample.run_twice(d, d2, src.row(sy));
            previous_sy = sy;
            previous_row = d2;
            y += 2;
            if (y < area.bottom()) sy = s.source.y + rows.next();
            continue;
        }
        if (s.key) {
            // The resampled row is kept while the next rows sample the same source row.
            if (sy != previous_sy) resample.run(keyed_scratch.data(), src.row(sy));
            keyed_row(d, keyed_scratch.data(), area.width, bytes, *s.key);
        } else if (sy == previous_sy) {
            std::memcpy(d, previous_row, row_bytes);
        } else {
            resample.run(d, src.row(sy));
        }
        previous_sy = sy;
        previous_row = d;
        sy = next_sy;
        ++y;
    }
}

} // namespace kivo::ddraw
