// The opaque runs of one source rectangle of a keyed surface (a sprite: a pattern cut from
// a sheet, or a whole surface of the sprite's own size), cut to the rectangle and laid out
// so that one kernel call copies them all. Sprite rows are too short for the whole
// surface's description (key_runs.h), whose rows must be searched for the runs that meet a
// rectangle; a game draws the same few rectangles every frame, so each one's runs are kept.
//
// A whole surface's runs also keep its opaque pixels, packed one run after another: a
// blit of them then reads only those bytes, where the surface's rows hold as many key
// pixels again in the same cache lines (a game's many standalone sprites do not all stay
// in the cache).
//
// Like the surface's description, these are only valid for the pixels they were made from:
// every write into the surface drops them (Surface::note_written).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/ddraw/row_kernels.h"
#include "core/ddraw/source_key.h"
#include "core/pixels/pixel_format.h"

namespace kivo::ddraw {

class SpriteRuns {
  public:
    // With `pack`, the opaque pixels are kept too when they take no more than
    // max_packed_bytes.
    static SpriteRuns build(const PixelView& pixels, Rect area, const SourceKey& key, bool pack);
    // The packed pixels of one sprite: a surface larger than this is a background or a
    // sheet rather than a sprite, and is drawn from its own rows.
    static constexpr std::size_t max_packed_bytes = std::size_t{1} << 20;

    const Rect& area() const { return m_area; }
    const SourceKey& key() const { return m_key; }
    // False when the runs are so short that copying them one by one would cost more than
    // testing every pixel; the blitter then tests pixels.
    bool pays() const { return m_pays; }
    // The runs of row y of the area, in bytes from its left edge, whichever form they are
    // kept in; none beside packed pixels, which are copied from spans of their own.
    std::vector<ByteSpan> row_runs(int y) const;
    // The memory the runs hold: their compact stream, or spans and row bounds, or packed
    // pixels and their spans.
    std::size_t bytes() const {
        return m_compact.size() * sizeof(std::uint16_t) + m_spans.size() * sizeof(ByteSpan) +
               m_row_bounds.size() * sizeof(std::uint32_t) + m_packed.size() +
               m_packed_spans.size() * sizeof(RowSpan);
    }
    bool has_packed_pixels() const { return m_has_packed; }

    // Copies the area's opaque pixels; `dst` and `src` point at the area's first pixel in
    // each, and do not overlap. (The packed pixels, when kept, are those of `src`.)
    void copy(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
              std::ptrdiff_t src_pitch) const {
        if (m_has_packed)
            copy_packed(dst, dst_pitch);
        else if (m_copy_compact)
            m_copy_compact(dst, dst_pitch, src, src_pitch, m_compact.data(), m_area.height);
        else
            row_kernels().copy_span_rows(dst, dst_pitch, src, src_pitch, m_spans.data(),
                                         m_row_bounds.data(), m_area.height);
    }
    // The same from the packed pixels alone, when has_packed_pixels(): the source's own
    // pixels are not read, nor need their place be known.
    void copy_packed(std::uint8_t* dst, std::ptrdiff_t dst_pitch) const {
        m_copy_packed(dst, dst_pitch, m_packed.data(), m_packed_spans.data(), m_packed_count);
    }

  private:
    // (What a copy of packed pixels reads comes first, in one cache line, with the kernel
    // it calls taken when the pixels were packed rather than looked up on every copy.)
    bool m_has_packed = false; // kept, for none as well: a surface all key copies nothing
    int m_packed_count = 0;    // m_packed_spans.size()
    decltype(RowKernels::copy_packed_spans) m_copy_packed = nullptr;
    std::vector<std::uint8_t> m_packed;  // the spans' bytes in order
    std::vector<RowSpan> m_packed_spans; // the spans with their rows, when the bytes are kept
    Rect m_area;
    SourceKey m_key;
    bool m_pays = false;
    // The runs of rows no wider than max_compact_row_bytes, with the kernel that copies
    // them (null for the other forms).
    decltype(RowKernels::copy_compact_span_rows) m_copy_compact = nullptr;
    std::vector<std::uint16_t> m_compact;
    // The runs of wider rows, as spans and the bounds of each row's.
    std::vector<ByteSpan> m_spans;
    std::vector<std::uint32_t> m_row_bounds;
};

// The runs of the rectangles one surface is drawn from, under its key. A rectangle's runs
// are made on its second keyed use since the cache was last cleared (a surface written
// before every use would pay for the scan and gain nothing). The cache holds a bounded
// number of rectangles, and runs of a bounded number of bytes in all (sprite_runs.cpp);
// past either, further rectangles are drawn without. Only the whole surface's runs keep
// packed pixels, so those are bounded by one surface's bytes.
class SpriteRunCache {
  public:
    SpriteRunCache() = default;
    // Not copied: the cache points into itself.
    SpriteRunCache(const SpriteRunCache&) = delete;
    SpriteRunCache& operator=(const SpriteRunCache&) = delete;

    // The runs of `area` of `pixels` under `key`; null while they are not made yet, when
    // the cache is full, or when they do not pay.
    // (The whole surface's runs, once made, are found inline: a surface per sprite asks on
    // every blit.)
    const SpriteRuns* find(const PixelView& pixels, const Rect& area, const SourceKey& key) {
        if (m_whole.runs && area.x == 0 && area.y == 0 && area.width == pixels.width &&
            area.height == pixels.height)
            return m_whole.runs->pays() ? &*m_whole.runs : nullptr;
        return find_or_make(pixels, area, key);
    }
    // The whole surface's runs once made, when they pay; null otherwise. (A fast blit of a
    // whole surface looks here first: it is the one field of the cache such a blit reads.)
    const SpriteRuns* whole_that_pays() const { return m_whole_that_pays; }
    void clear();

  private:
    struct Entry {
        int uses = 0;
        std::optional<SpriteRuns> runs;
    };
    // The rectangles apart from the whole surface, by key_of (never 0, which marks an empty
    // slot), in open addressing: a lookup is a multiply and most often one slot, where a
    // node-based map divided by its bucket count and followed two pointers before it
    // reached the entry, each a wait on memory for a sheet cut in many rectangles.
    struct Slot {
        std::uint64_t key = 0;
        std::unique_ptr<Entry> entry;
    };
    const SpriteRuns* find_or_make(const PixelView& pixels, Rect area, const SourceKey& key);
    const SpriteRuns* use(Entry& entry, const PixelView& pixels, Rect area, const SourceKey& key);
    // The slot holding `key`, or the empty one where it goes; m_slots is not empty.
    Slot& slot_of(std::uint64_t key);
    void grow_slots();

    const SpriteRuns* m_whole_that_pays = nullptr; // &*m_whole.runs when made and paying
    Entry m_whole;                // the whole surface, the common case of a surface per sprite
    std::vector<Slot> m_slots;    // a power of two of them, at most half in use
    std::size_t m_part_count = 0; // slots in use
    std::size_t m_bytes = 0;      // what the runs kept hold, SpriteRuns::bytes()
};

} // namespace kivo::ddraw
