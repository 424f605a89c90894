// The inner loops of the blitters: one row of pixels at a time, at 16 and 32 bits (the
// formats every frame moves), in a plain version and in SIMD versions for the widest
// instruction set the processor has. A key test compares only the bits of `mask`.
//
// Rows may start at any pixel and have any length; source and destination rows of one
// call never overlap (the blitters copy overlapping rectangles through a scratch row).
#pragma once

#include <cstdint>
#include <vector>

namespace kivo::ddraw {

// A span of a row to copy: [start, end) in bytes from the row's first byte.
struct ByteSpan {
    std::int32_t start;
    std::int32_t end;
};

// A span of a block of rows: [start, end) in bytes from the first byte of row `row`. A
// list of these is copied in one loop, with no count of spans per row to step through.
struct RowSpan {
    std::int32_t row;
    std::int32_t start;
    std::int32_t end;
};

// The opaque runs of a block of rows in one stream of 16-bit words, row after row: the
// row's number of runs, then each run's start and length in bytes from the row's first
// byte. A sprite cut from a sheet reads these front to back, in half the memory of its
// ByteSpans and row bounds; rows wider than max_compact_row_bytes cannot be described so.
constexpr int max_compact_row_bytes = 0xFFFF;

struct RowKernels {
    const char* name;
    // dst[i] = src[i] where (src[i] & mask) != key.
    void (*keyed16)(std::uint16_t* dst, const std::uint16_t* src, int count, std::uint16_t key,
                    std::uint16_t mask);
    void (*keyed32)(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t key,
                    std::uint32_t mask);
    // The keyed copy over a block of rows, `pitch`es in bytes: one call per blit, so that
    // small sprites do not pay a call and the key's set-up per row.
    void (*keyed_block16)(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                          std::ptrdiff_t src_pitch, int width, int height, std::uint16_t key,
                          std::uint16_t mask);
    void (*keyed_block32)(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                          std::ptrdiff_t src_pitch, int width, int height, std::uint32_t key,
                          std::uint32_t mask);
    // Copies each span of `src` to the same place in `dst` (the opaque runs of a keyed row).
    void (*copy_spans)(std::uint8_t* dst, const std::uint8_t* src, const ByteSpan* spans,
                       int count);
    // The same over a block of rows, `pitch`es in bytes: row i's spans are
    // spans[row_bounds[i] .. row_bounds[i + 1]), in bytes from the first byte of row i (a
    // sprite's opaque runs, one call per blit).
    void (*copy_span_rows)(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                           std::ptrdiff_t src_pitch, const ByteSpan* spans,
                           const std::uint32_t* row_bounds, int rows);
    // The same from runs in the compact stream above.
    void (*copy_compact_span_rows)(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                   const std::uint8_t* src, std::ptrdiff_t src_pitch,
                                   const std::uint16_t* runs, int rows);
    // Copies `count` spans of a block of rows, `pitch` in bytes, with their bytes read one
    // after another from `packed` (a sprite's opaque pixels kept apart from its surface, so
    // that its key pixels are never read; its rows of a run or two cost no loop of their
    // own, and rows all key nothing).
    void (*copy_packed_spans)(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                              const std::uint8_t* packed, const RowSpan* spans, int count);
    void (*fill16)(std::uint16_t* dst, int count, std::uint16_t value);
    void (*fill32)(std::uint32_t* dst, int count, std::uint32_t value);
    // dst[i] = src[count - 1 - i].
    void (*reverse16)(std::uint16_t* dst, const std::uint16_t* src, int count);
    void (*reverse32)(std::uint32_t* dst, const std::uint32_t* src, int count);
    // The same over a block of rows: row i at dst + dst_pitch * i takes row i at
    // src + src_pitch * i reversed. The pitches are in bytes, and the source's is negative
    // for a picture turned upside down as well (one call per blit).
    void (*reverse_block16)(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                            std::ptrdiff_t src_pitch, int count, int rows);
    void (*reverse_block32)(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                            std::ptrdiff_t src_pitch, int count, int rows);
    // dst[2i] = dst[2i + 1] = src[i] for i < source_count.
    void (*double16)(std::uint16_t* dst, const std::uint16_t* src, int source_count);
    void (*double32)(std::uint32_t* dst, const std::uint32_t* src, int source_count);
    // The same into two rows at once (a 2 × 2 enlargement writes each source row twice).
    void (*double_twice16)(std::uint16_t* dst, std::uint16_t* dst2, const std::uint16_t* src,
                           int source_count);
    void (*double_twice32)(std::uint32_t* dst, std::uint32_t* dst2, const std::uint32_t* src,
                           int source_count);
    // The keyed copy of a doubled row: dst[2i] and dst[2i + 1] take src[i] where
    // (src[i] & mask) != key, and so do dst2's when dst2 is not null (a keyed 2 × 2
    // enlargement, without the doubled row in between).
    void (*keyed_double16)(std::uint16_t* dst, std::uint16_t* dst2, const std::uint16_t* src,
                           int source_count, std::uint16_t key, std::uint16_t mask);
    void (*keyed_double32)(std::uint32_t* dst, std::uint32_t* dst2, const std::uint32_t* src,
                           int source_count, std::uint32_t key, std::uint32_t mask);
};

// The kernels the blitters use: the widest set this processor runs, chosen once.
const RowKernels& row_kernels();

// Every set this processor can run, plain first; tests hold each against the plain one.
std::vector<const RowKernels*> available_row_kernels();

} // namespace kivo::ddraw
