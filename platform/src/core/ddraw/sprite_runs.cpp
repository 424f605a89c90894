#include "core/ddraw/sprite_runs.h"

#include "core/ddraw/pixel_access.h"

namespace kivo::ddraw {
namespace {

// Runs shorter than this many pixels on average do not pay: below it the cost of each
// copy outweighs the key pixels it skips, and testing every pixel is faster.
constexpr int min_average_run = 8;

// Bounds of the cache: rectangles kept apart from the whole surface, and the bytes their
// runs take in all. A sheet may be drawn from in thousands of rectangles of a few hundred
// rows each, every row with runs and bounds of its own: the bytes are what must be bounded,
// and a bound on runs alone left the rows out.
constexpr std::size_t max_parts = 16384;
constexpr std::size_t max_bytes = std::size_t{16} << 20;

template <typename Opaque>
void scan_row(int width, int bytes, Opaque opaque, std::vector<ByteSpan>& out) {
    int x = 0;
    while (x < width) {
        while (x < width && !opaque(x))
            ++x;
        if (x == width) break;
        const int start = x;
        while (x < width && opaque(x))
            ++x;
        out.push_back({start * bytes, x * bytes});
    }
}

// The rectangle as one key: sides and offsets are below 2^15 (max_surface_side).
std::uint64_t key_of(const Rect& r) {
    return static_cast<std::uint64_t>(r.x) | static_cast<std::uint64_t>(r.y) << 16 |
           static_cast<std::uint64_t>(r.width) << 32 | static_cast<std::uint64_t>(r.height) << 48;
}

// The bytes of every span in order, row after row.
std::vector<std::uint8_t> pack_spans(const PixelView& pixels, const Rect& area, int bytes,
                                     const std::vector<ByteSpan>& spans,
                                     const std::vector<std::uint32_t>& row_bounds,
                                     std::size_t packed_bytes) {
    std::vector<std::uint8_t> packed;
    packed.reserve(packed_bytes);
    for (int y = 0; y < area.height; ++y) {
        const std::uint8_t* row = pixels.row(area.y + y) + area.x * bytes;
        for (std::uint32_t i = row_bounds[static_cast<std::size_t>(y)];
             i < row_bounds[static_cast<std::size_t>(y) + 1]; ++i)
            packed.insert(packed.end(), row + spans[i].start, row + spans[i].end);
    }
    return packed;
}

// The spans again, each with its row.
std::vector<RowSpan> spans_with_rows(const std::vector<ByteSpan>& spans,
                                     const std::vector<std::uint32_t>& row_bounds) {
    std::vector<RowSpan> out;
    out.reserve(spans.size());
    for (std::size_t y = 0; y + 1 < row_bounds.size(); ++y)
        for (std::uint32_t i = row_bounds[y]; i < row_bounds[y + 1]; ++i)
            out.push_back({static_cast<std::int32_t>(y), spans[i].start, spans[i].end});
    return out;
}

// The spans in the compact stream of row_kernels.h: rows at most max_compact_row_bytes
// wide, so that every start, length and count fits in 16 bits.
std::vector<std::uint16_t> compact_spans(const std::vector<ByteSpan>& spans,
                                         const std::vector<std::uint32_t>& row_bounds) {
    std::vector<std::uint16_t> out;
    out.reserve(row_bounds.size() - 1 + 2 * spans.size());
    for (std::size_t y = 0; y + 1 < row_bounds.size(); ++y) {
        out.push_back(static_cast<std::uint16_t>(row_bounds[y + 1] - row_bounds[y]));
        for (std::uint32_t i = row_bounds[y]; i < row_bounds[y + 1]; ++i) {
            out.push_back(static_cast<std::uint16_t>(spans[i].start));
            out.push_back(static_cast<std::uint16_t>(spans[i].end - spans[i].start));
        }
    }
    return out;
}

} // namespace

SpriteRuns SpriteRuns::build(const PixelView& pixels, Rect area, const SourceKey& key, bool pack) {
    SpriteRuns result;
    result.m_area = area;
    result.m_key = key;
    result.m_row_bounds.reserve(static_cast<std::size_t>(area.height) + 1);
    result.m_row_bounds.push_back(0);
    const int bytes = pixels.format.bytes_per_pixel();
    for (int y = area.y; y < area.bottom(); ++y) {
        const std::uint8_t* row = pixels.row(y) + area.x * bytes;
        if (bytes == 2) {
            const auto* p = reinterpret_cast<const std::uint16_t*>(row);
            scan_row(
                area.width, bytes, [&](int x) { return !key.leaves_out(p[x]); }, result.m_spans);
        } else if (bytes == 4) {
            const auto* p = reinterpret_cast<const std::uint32_t*>(row);
            scan_row(
                area.width, bytes, [&](int x) { return !key.leaves_out(p[x]); }, result.m_spans);
        } else {
            scan_row(
                area.width, bytes,
                [&](int x) { return !key.leaves_out(load_pixel(row + x * bytes, bytes)); },
                result.m_spans);
        }
        result.m_row_bounds.push_back(static_cast<std::uint32_t>(result.m_spans.size()));
    }
    const auto pixel_count =
        static_cast<std::size_t>(area.width) * static_cast<std::size_t>(area.height);
    result.m_pays = result.m_spans.size() * min_average_run <= pixel_count;
    if (!result.m_pays) {
        // Only the verdict is needed.
        result.m_spans = {};
        result.m_row_bounds = {};
        return result;
    }
    if (pack) {
        std::size_t packed_bytes = 0;
        for (const ByteSpan& span : result.m_spans)
            packed_bytes += static_cast<std::size_t>(span.end - span.start);
        if (packed_bytes <= max_packed_bytes) {
            result.m_packed =
                pack_spans(pixels, area, bytes, result.m_spans, result.m_row_bounds, packed_bytes);
            result.m_packed_spans = spans_with_rows(result.m_spans, result.m_row_bounds);
            result.m_packed_count = static_cast<int>(result.m_packed_spans.size());
            result.m_copy_packed = row_kernels().copy_packed_spans;
            result.m_has_packed = true;
            // The packed copy reads nothing else, and the cache's bound counts them.
            result.m_spans = {};
            result.m_row_bounds = {};
            return result;
        }
    }
    if (area.width * bytes <= max_compact_row_bytes) {
        result.m_compact = compact_spans(result.m_spans, result.m_row_bounds);
        result.m_copy_compact = row_kernels().copy_compact_span_rows;
        result.m_spans = {};
        result.m_row_bounds = {};
    }
    return result;
}

std::vector<ByteSpan> SpriteRuns::row_runs(int y) const {
    std::vector<ByteSpan> out;
    if (m_copy_compact) {
        const std::uint16_t* at = m_compact.data();
        for (int row = 0; row < y; ++row)
            at += 1 + 2 * *at;
        for (int i = 0; i < *at; ++i) {
            const int start = at[1 + 2 * i];
            out.push_back({start, start + at[2 + 2 * i]});
        }
    } else if (!m_has_packed) {
        const auto row = static_cast<std::size_t>(y);
        out.assign(m_spans.begin() + m_row_bounds[row], m_spans.begin() + m_row_bounds[row + 1]);
    }
    return out;
}

const SpriteRuns* SpriteRunCache::find_or_make(const PixelView& pixels, Rect area,
                                               const SourceKey& key) {
    if (area.x == 0 && area.y == 0 && area.width == pixels.width && area.height == pixels.height)
        return use(m_whole, pixels, area, key);
    const std::uint64_t part = key_of(area);
    if (m_slots.empty()) grow_slots();
    Slot* slot = &slot_of(part);
    if (!slot->entry) {
        if (m_part_count >= max_parts) return nullptr;
        if (2 * (m_part_count + 1) > m_slots.size()) {
            grow_slots();
            slot = &slot_of(part);
        }
        slot->key = part;
        slot->entry = std::make_unique<Entry>();
        ++m_part_count;
    }
    return use(*slot->entry, pixels, area, key);
}

SpriteRunCache::Slot& SpriteRunCache::slot_of(std::uint64_t key) {
    // The high bits of a multiplicative hash: rectangles of one size differ in their low
    // bits alone. (Fewer than 2^24 slots: max_parts bounds them.)
    const std::size_t mask = m_slots.size() - 1;
    for (auto i = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 40) & mask;;
         i = (i + 1) & mask)
        if (m_slots[i].key == key || m_slots[i].key == 0) return m_slots[i];
}

void SpriteRunCache::grow_slots() {
    std::vector<Slot> old = std::move(m_slots);
    m_slots = std::vector<Slot>(old.empty() ? 64 : 2 * old.size());
    for (Slot& slot : old)
        if (slot.entry) slot_of(slot.key) = std::move(slot);
}

const SpriteRuns* SpriteRunCache::use(Entry& entry, const PixelView& pixels, Rect area,
                                      const SourceKey& key) {
    if (!entry.runs) {
        if (++entry.uses < 2 || m_bytes >= max_bytes) return nullptr;
        entry.runs = SpriteRuns::build(pixels, area, key, &entry == &m_whole);
        m_bytes += entry.runs->bytes();
        if (&entry == &m_whole && entry.runs->pays()) m_whole_that_pays = &*entry.runs;
    }
    return entry.runs->pays() ? &*entry.runs : nullptr;
}

void SpriteRunCache::clear() {
    // Runs on every write into the surface: cheap when there is nothing to drop.
    m_whole_that_pays = nullptr;
    if (m_whole.uses != 0 || m_whole.runs) m_whole = {};
    if (m_part_count != 0) {
        m_slots = std::vector<Slot>();
        m_part_count = 0;
    }
    m_bytes = 0;
}

} // namespace kivo::ddraw
