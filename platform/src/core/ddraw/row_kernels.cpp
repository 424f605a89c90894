/*
 * Copies, keys, fills, mirrors and doubles rows of 16-bit and 32-bit pixels, and copies byte
 * spans, in four sets of routines: plain loops, SSE2, AVX2 and AVX-512. Each set is a table of
 * function pointers with the same slots, and a caller gets one table from row_kernels(), chosen by
 * the processor on the first call. The wider sets reuse narrower code for short rows, for leftover
 * pixels or for whole slots. The sets must give identical pixels, since the choice depends only on
 * the machine.
 */
#include "core/ddraw/row_kernels.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
// Tested with #if rather than #ifdef: on other processors the name is undefined, counts as 0
// there, and only the plain set is built.
#define KIVO_X86 1
#endif

namespace kivo::ddraw {
namespace {

// ---- Plain loops: the reference for the SIMD sets and the tails of their rows --------

template <typename P> void keyed_plain(P* dst, const P* src, int count, P key, P mask) {
    // Only the source is masked, so the key must come in already masked. With mask 0x7FFF and key
    // 0x7C1F, a pixel 0xFC1F is masked to 0x7C1F and left out, while a copied pixel keeps its
    // unmasked bits.
    for (int i = 0; i < count; ++i)
        if ((src[i] & mask) != key) dst[i] = src[i];
}

// A block of keyed rows through a row function: the row function is inlined here, so
// each set of kernels gets its own block loop.
template <typename P, auto Row>
inline void keyed_block(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                        std::ptrdiff_t src_pitch, int width, int height, P key, P mask) {
    // Pitches are signed byte distances, so rows may also run upwards in memory; the cast to
    // pixels comes after the byte step.
    for (int y = 0; y < height; ++y)
        Row(reinterpret_cast<P*>(dst + dst_pitch * y),
            reinterpret_cast<const P*>(src + src_pitch * y), width, key, mask);
}

template <typename P> void fill_plain(P* dst, int count, P value) {
    for (int i = 0; i < count; ++i)
        dst[i] = value;
}

// Source and destination must be separate rows: in place, dst[0] = src[3] of a 4-pixel row would
// overwrite the pixel that dst[3] still has to read.
template <typename P> void reverse_plain(P* dst, const P* src, int count) {
    for (int i = 0; i < count; ++i)
        dst[i] = src[count - 1 - i];
}

// A block of mirrored rows through a row function, inlined here as in keyed_block.
template <typename P, auto Row>
inline void reverse_block(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                          std::ptrdiff_t src_pitch, int count, int rows) {
    for (int y = 0; y < rows; ++y)
        Row(reinterpret_cast<P*>(dst + dst_pitch * y),
            reinterpret_cast<const P*>(src + src_pitch * y), count);
}

template <typename P> void double_plain(P* dst, const P* src, int source_count) {
    for (int i = 0; i < source_count; ++i)
        dst[2 * i] = dst[2 * i + 1] = src[i];
}

template <typename P> void double_twice_plain(P* dst, P* dst2, const P* src, int source_count) {
    for (int i = 0; i < source_count; ++i)
        dst[2 * i] = dst[2 * i + 1] = dst2[2 * i] = dst2[2 * i + 1] = src[i];
}

// A key pixel leaves both of its destination pixels alone in each row. dst2 may be null for a
// single output row, and a source_count of 0 writes nothing, which the vector versions count on
// when no pixels are left over.
template <typename P>
void keyed_double_plain(P* dst, P* dst2, const P* src, int source_count, P key, P mask) {
    for (int i = 0; i < source_count; ++i) {
        if ((src[i] & mask) == key) continue;
        dst[2 * i] = dst[2 * i + 1] = src[i];
        if (dst2) dst2[2 * i] = dst2[2 * i + 1] = src[i];
    }
}

// Small copies by overlapping moves of a fixed size, which the compiler turns into single
// loads and stores: a library call per run would cost more than most runs' bytes.
__attribute__((always_inline)) inline void copy_small(std::uint8_t* d, const std::uint8_t* s,
                                                      std::size_t n) {
    if (n >= 16) {
        // Strictly less, so the last 16 bytes are left to the move after the loop: 40 bytes go as
        // 0-15, 16-31 and then 24-39, and exactly 16 bytes skip the loop.
        for (std::size_t i = 0; i + 16 < n; i += 16)
            std::memcpy(d + i, s + i, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        // Two overlapping moves cover each length from 8 to 15: 11 bytes are 0-7 and 3-10. Nothing
        // outside the n bytes is read or written, so neighbouring key pixels stay as they are.
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n >= 2) {
        // 3 bytes go as 0-1 and 1-2; a length of 0 matches none of the branches and copies
        // nothing.
        std::memcpy(d, s, 2);
        std::memcpy(d + n - 2, s + n - 2, 2);
    } else if (n == 1) {
        *d = *s;
    }
}

void copy_spans_plain(std::uint8_t* dst, const std::uint8_t* src, const ByteSpan* spans,
                      int count) {
    for (int i = 0; i < count; ++i) {
        // A span's end must not lie before its start: the difference becomes an unsigned size, and
        // a negative one would turn into a huge copy.
        const std::size_t n = static_cast<std::size_t>(spans[i].end - spans[i].start);
        if (n > 256)
            std::memcpy(dst + spans[i].start, src + spans[i].start, n);
        else
            copy_small(dst + spans[i].start, src + spans[i].start, n);
    }
}

void copy_span_rows_plain(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                          std::ptrdiff_t src_pitch, const ByteSpan* spans,
                          const std::uint32_t* row_bounds, int rows) {
    // row_bounds needs rows + 1 entries: row y owns the spans from row_bounds[y] up to, but not
    // including, row_bounds[y + 1]. Bounds 0, 2, 2, 5 give row 0 two spans, row 1 none and row 2
    // three.
    for (int y = 0; y < rows; ++y)
        copy_spans_plain(dst + dst_pitch * y, src + src_pitch * y, spans + row_bounds[y],
                         static_cast<int>(row_bounds[y + 1] - row_bounds[y]));
}

void copy_compact_span_rows_plain(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                  const std::uint8_t* src, std::ptrdiff_t src_pitch,
                                  const std::uint16_t* runs, int rows) {
    // runs is one stream read front to back: for each row a count, then that many pairs of byte
    // offset and byte length. The stream 2, 0, 8, 20, 4, 0 copies bytes 0-7 and 20-23 of the first
    // row and nothing of the second. An empty row still needs its 0, or later rows would be read
    // out of step.
    for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch)
        for (int count = *runs++; count > 0; --count, runs += 2) {
            // The second value is a length, not an end as in ByteSpan; offset and length are
            // 16-bit, so neither can pass 65535.
            const std::size_t n = runs[1];
            if (n > 256)
                std::memcpy(dst + runs[0], src + runs[0], n);
            else
                copy_small(dst + runs[0], src + runs[0], n);
        }
}

void copy_packed_spans_plain(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                             const std::uint8_t* packed, const RowSpan* spans, int count) {
    // The source has no pitch: its bytes lie back to back in the order of the spans, while row and
    // start place each span in the destination.
    for (int i = 0; i < count; ++i) {
        const std::size_t n = static_cast<std::size_t>(spans[i].end - spans[i].start);
        std::uint8_t* d = dst + dst_pitch * spans[i].row + spans[i].start;
        if (n > 256)
            std::memcpy(d, packed, n);
        else
            copy_small(d, packed, n);
        // Spans of 8 and 12 bytes are read from packed offsets 0 and 8, so skipping or reordering
        // a span would shift the data of those after it.
        packed += n;
    }
}

void fill16_bytes(std::uint16_t* dst, int count, std::uint16_t value) {
    // memset repeats one byte, so it fits only a value whose two bytes agree: 0x4242 does, 0x4243
    // goes to the loop.
    if ((value & 0xFF) == (value >> 8)) {
        std::memset(dst, value & 0xFF, static_cast<std::size_t>(count) * 2);
        return;
    }
    fill_plain(dst, count, value);
}

void fill32_bytes(std::uint32_t* dst, int count, std::uint32_t value) {
    // Multiplying by 0x01010101 repeats the low byte four times: 0x7F gives 0x7F7F7F7F, and the
    // value must equal that for memset to write the right pixels.
    if (value == (value & 0xFF) * 0x01010101u) {
        std::memset(dst, value & 0xFF, static_cast<std::size_t>(count) * 4);
        return;
    }
    fill_plain(dst, count, value);
}

void keyed_block16_plain(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                         std::ptrdiff_t sp, int w, int h, std::uint16_t key, std::uint16_t mask) {
    keyed_block<std::uint16_t, keyed_plain<std::uint16_t>>(d, dp, s, sp, w, h, key, mask);
}
void keyed_block32_plain(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                         std::ptrdiff_t sp, int w, int h, std::uint32_t key, std::uint32_t mask) {
    keyed_block<std::uint32_t, keyed_plain<std::uint32_t>>(d, dp, s, sp, w, h, key, mask);
}

// The entries are matched to the fields of RowKernels by position. Some share a function type,
// such as the mirrored blocks of 16 and 32 bits or the mirror and doubling rows of one depth, so a
// swap of these would still compile and draw wrong pixels.
constexpr RowKernels plain_kernels{
    "plain",
    keyed_plain<std::uint16_t>,
    keyed_plain<std::uint32_t>,
    keyed_block16_plain,
    keyed_block32_plain,
    copy_spans_plain,
    copy_span_rows_plain,
    copy_compact_span_rows_plain,
    copy_packed_spans_plain,
    fill16_bytes,
    fill32_bytes,
    reverse_plain<std::uint16_t>,
    reverse_plain<std::uint32_t>,
    reverse_block<std::uint16_t, reverse_plain<std::uint16_t>>,
    reverse_block<std::uint32_t, reverse_plain<std::uint32_t>>,
    double_plain<std::uint16_t>,
    double_plain<std::uint32_t>,
    double_twice_plain<std::uint16_t>,
    double_twice_plain<std::uint32_t>,
    keyed_double_plain<std::uint16_t>,
    keyed_double_plain<std::uint32_t>,
};

#if KIVO_X86

// ---- SSE2 (every x86-64 processor) ------------------------------------------------------

// The SSE2 kernels that the AVX2 ones finish their rows with are inlined there, so that the
// tail is compiled as AVX code too. Called (or jumped to) instead, legacy-SSE code would
// run while the upper halves of the 256-bit registers are still in use, and on many
// processors every SSE instruction after that pays for the mixed state until something
// clears it: the kernels that run next, whichever they are, slow down.
#define KIVO_SSE2_INLINE __attribute__((always_inline)) inline

// The keyed copies blend each vector of source pixels into the destination instead of
// branching on whether it is all opaque or all key: sprite edges make such branches
// unpredictable, and a mispredicted branch costs more than reading the destination.
// A row's last pixels are done by one more vector that ends at the row's end and shares
// pixels with the one before; a pixel done twice comes out as if done once (a key pixel
// keeps the destination's value, any other takes the source's). That vector is read
// before the row is written, so its load never waits on the stores it overlaps.
template <typename P> KIVO_SSE2_INLINE __m128i splat_sse2(P value) {
    if constexpr (sizeof(P) == 2)
        return _mm_set1_epi16(static_cast<short>(value));
    else
        return _mm_set1_epi32(static_cast<int>(value));
}

// The destination vector at `dst` after the keyed copy of the source vector at `src`.
template <typename P>
inline __m128i keyed_vector_sse2(const P* dst, const P* src, __m128i m, __m128i k) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i is_key = sizeof(P) == 2 ? _mm_cmpeq_epi16(_mm_and_si128(s, m), k)
                                    : _mm_cmpeq_epi32(_mm_and_si128(s, m), k);
    // Where is_key is all ones the first half keeps d and the second gives 0, elsewhere the
    // reverse, so the or joins two exclusive choices. Key pixels are thus stored back with the
    // value just read, not skipped.
    return _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, s));
}

template <typename P> KIVO_SSE2_INLINE void store_sse2(P* dst, __m128i v) {
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), v);
}

template <typename P> void keyed_sse2(P* dst, const P* src, int count, P key, P mask) {
    constexpr int per = 16 / sizeof(P);
    // A row shorter than one vector (8 pixels at 16 bits, 4 at 32) cannot hold the vector that
    // ends at its end, which would start before the row.
    if (count < per) return keyed_plain(dst, src, count, key, mask);
    const __m128i k = splat_sse2(key), m = splat_sse2(mask);
    const bool overlaps = count % per != 0;
    // With 21 pixels of 16 bits, the loop does pixels 0-15 and this vector 13-20, so 13-15 are the
    // ones done twice.
    const __m128i last = overlaps ? keyed_vector_sse2(dst + count - per, src + count - per, m, k)
                                  : _mm_setzero_si128();
    int i = 0;
    for (; i + 2 * per <= count; i += 2 * per) {
        store_sse2(dst + i, keyed_vector_sse2(dst + i, src + i, m, k));
        store_sse2(dst + i + per, keyed_vector_sse2(dst + i + per, src + i + per, m, k));
    }
    // Fewer than two vectors remain after the pairs, so one test is enough: 29 pixels of 16 bits
    // give 0-15 in a pair, 16-23 here and 21-28 from the last vector.
    if (i + per <= count) store_sse2(dst + i, keyed_vector_sse2(dst + i, src + i, m, k));
    if (overlaps) store_sse2(dst + count - per, last);
}

void fill_vector_sse2(std::uint8_t* dst, std::size_t bytes, __m128i value) {
    // The tail is copied from memory, since a vector store would pass the end of the row. The
    // loops advance by multiples of 16, so the tail starts at the beginning of the pattern, whose
    // period of 2 or 4 bytes divides 16.
    alignas(16) std::uint8_t pattern[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(pattern), value);
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), value);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), value);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 32), value);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 48), value);
    }
    for (; i + 16 <= bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), value);
    // 102 bytes take 64, then 16 and 16, and leave 6 here, three 16-bit pixels; when bytes is a
    // multiple of 16, the copy is of 0 bytes.
    std::memcpy(dst + i, pattern, bytes - i);
}

void fill16_sse2(std::uint16_t* dst, int count, std::uint16_t value) {
    // Rows below 32 bytes (16 pixels here, 8 in fill32_sse2) skip the vectors. fill16_bytes
    // repeats the test of the two bytes, so a short row still gets memset or the loop as its value
    // requires.
    if ((value & 0xFF) == (value >> 8) || count < 16) return fill16_bytes(dst, count, value);
    fill_vector_sse2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 2,
                     _mm_set1_epi16(static_cast<short>(value)));
}

void fill32_sse2(std::uint32_t* dst, int count, std::uint32_t value) {
    if (value == (value & 0xFF) * 0x01010101u || count < 8) return fill32_bytes(dst, count, value);
    fill_vector_sse2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 4,
                     _mm_set1_epi32(static_cast<int>(value)));
}

// The mirrored rows go four vectors a step: with one, the loop's own overhead and the
// dependence of each load on the last step's address kept the copy well below the
// memory's speed.
KIVO_SSE2_INLINE __m128i reverse_words_sse2(__m128i v) {
    // Words 0 to 7 become 3 2 1 0 4 5 6 7, then 3 2 1 0 7 6 5 4, and the exchange of the 8-byte
    // halves gives 7 6 5 4 3 2 1 0. SSE2 has no single shuffle across eight words, hence three
    // steps.
    v = _mm_shufflelo_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    v = _mm_shufflehi_epi16(v, _MM_SHUFFLE(0, 1, 2, 3));
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(1, 0, 3, 2));
}

inline __m128i reverse_dwords_sse2(__m128i v) {
    return _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3));
}

// dst[i] = src[count - 1 - i] by 16-byte vectors, each turned by `turn`.
template <typename P, auto Turn>
KIVO_SSE2_INLINE void reverse_by_vectors(P* dst, const P* src, int count) {
    constexpr int per = 16 / sizeof(P);
    auto one = [&](int i) {
        // The source is read from its end backwards while the destination grows forwards: for 20
        // words, one(0) turns source words 12-19 into 0-7 and one(8) turns 4-11 into 8-15.
        __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + count - i - per));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), Turn(v));
    };
    int i = 0;
    for (; i + 4 * per <= count; i += 4 * per) {
        one(i);
        one(i + per);
        one(i + 2 * per);
        one(i + 3 * per);
    }
    for (; i + per <= count; i += per)
        one(i);
    // What is left is less than a vector: with 20 words, destination words 16-19 take source words
    // 3 down to 0.
    for (; i < count; ++i)
        dst[i] = src[count - 1 - i];
}

KIVO_SSE2_INLINE void reverse16_sse2_inline(std::uint16_t* dst, const std::uint16_t* src,
                                            int count) {
    reverse_by_vectors<std::uint16_t, reverse_words_sse2>(dst, src, count);
}

void reverse16_sse2(std::uint16_t* dst, const std::uint16_t* src, int count) {
    reverse16_sse2_inline(dst, src, count);
}

void reverse32_sse2(std::uint32_t* dst, const std::uint32_t* src, int count) {
    reverse_by_vectors<std::uint32_t, reverse_dwords_sse2>(dst, src, count);
}

KIVO_SSE2_INLINE void double16_sse2(std::uint16_t* dst, const std::uint16_t* src,
                                    int source_count) {
    int i = 0;
    for (; i + 8 <= source_count; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Unpacking a vector with itself repeats its lanes: the low half a b c d gives a a b b c c
        // d d, and the high half gives the next eight pixels.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi16(s, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 8), _mm_unpackhi_epi16(s, s));
    }
    // i has moved by whole vectors, so the destination has moved by twice as many pixels; up to 7
    // source pixels remain, possibly none.
    double_plain(dst + 2 * i, src + i, source_count - i);
}

KIVO_SSE2_INLINE void double32_sse2(std::uint32_t* dst, const std::uint32_t* src,
                                    int source_count) {
    int i = 0;
    for (; i + 4 <= source_count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi32(s, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 4), _mm_unpackhi_epi32(s, s));
    }
    double_plain(dst + 2 * i, src + i, source_count - i);
}

void keyed_block16_sse2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                        std::ptrdiff_t sp, int w, int h, std::uint16_t key, std::uint16_t mask) {
    keyed_block<std::uint16_t, keyed_sse2<std::uint16_t>>(d, dp, s, sp, w, h, key, mask);
}
void keyed_block32_sse2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                        std::ptrdiff_t sp, int w, int h, std::uint32_t key, std::uint32_t mask) {
    keyed_block<std::uint32_t, keyed_sse2<std::uint32_t>>(d, dp, s, sp, w, h, key, mask);
}

KIVO_SSE2_INLINE void double_twice16_sse2(std::uint16_t* dst, std::uint16_t* dst2,
                                          const std::uint16_t* src, int source_count) {
    int i = 0;
    for (; i + 8 <= source_count; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Both output rows are stored from the same two registers, so the second row costs neither
        // a second read of the source nor a read of the first row's memory.
        __m128i low = _mm_unpacklo_epi16(s, s), high = _mm_unpackhi_epi16(s, s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 8), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst2 + 2 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst2 + 2 * i + 8), high);
    }
    double_twice_plain(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
}

KIVO_SSE2_INLINE void double_twice32_sse2(std::uint32_t* dst, std::uint32_t* dst2,
                                          const std::uint32_t* src, int source_count) {
    int i = 0;
    for (; i + 4 <= source_count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i low = _mm_unpacklo_epi32(s, s), high = _mm_unpackhi_epi32(s, s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 4), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst2 + 2 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst2 + 2 * i + 4), high);
    }
    double_twice_plain(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
}

// The key is tested on the source vector; its lanes are doubled with the pixels.
template <typename P>
KIVO_SSE2_INLINE void blend_into_sse2(P* row, __m128i pixels, __m128i is_key) {
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
    store_sse2(row, _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, pixels)));
}

template <typename P>
KIVO_SSE2_INLINE void keyed_double_sse2(P* dst, P* dst2, const P* src, int source_count, P key,
                                        P mask) {
    constexpr int per = 16 / sizeof(P);
    const __m128i k = splat_sse2(key), m = splat_sse2(mask);
    int i = 0;
    for (; i + per <= source_count; i += per) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i is_key, low, high, low_key, high_key;
        // The halves of is_key are unpacked the same way as the pixels, so both copies of a source
        // pixel carry its one decision: a key at lane 1 protects destination pixels 2 and 3.
        if constexpr (sizeof(P) == 2) {
            is_key = _mm_cmpeq_epi16(_mm_and_si128(s, m), k);
            low = _mm_unpacklo_epi16(s, s), high = _mm_unpackhi_epi16(s, s);
            low_key = _mm_unpacklo_epi16(is_key, is_key),
            high_key = _mm_unpackhi_epi16(is_key, is_key);
        } else {
            is_key = _mm_cmpeq_epi32(_mm_and_si128(s, m), k);
            low = _mm_unpacklo_epi32(s, s), high = _mm_unpackhi_epi32(s, s);
            low_key = _mm_unpacklo_epi32(is_key, is_key),
            high_key = _mm_unpackhi_epi32(is_key, is_key);
        }
        blend_into_sse2(dst + 2 * i, low, low_key);
        blend_into_sse2(dst + 2 * i + per, high, high_key);
        if (dst2) {
            blend_into_sse2(dst2 + 2 * i, low, low_key);
            blend_into_sse2(dst2 + 2 * i + per, high, high_key);
        }
    }
    // A null dst2 is passed on as null rather than offset, since the plain loop tests it to tell
    // whether there is a second row.
    keyed_double_plain(dst + 2 * i, dst2 ? dst2 + 2 * i : nullptr, src + i, source_count - i, key,
                       mask);
}

constexpr RowKernels sse2_kernels{
    "sse2",
    keyed_sse2<std::uint16_t>,
    keyed_sse2<std::uint32_t>,
    keyed_block16_sse2,
    keyed_block32_sse2,
    copy_spans_plain,
    copy_span_rows_plain,
    copy_compact_span_rows_plain,
    copy_packed_spans_plain,
    fill16_sse2,
    fill32_sse2,
    reverse16_sse2,
    reverse32_sse2,
    reverse_block<std::uint16_t, reverse16_sse2>,
    reverse_block<std::uint32_t, reverse32_sse2>,
    double16_sse2,
    double32_sse2,
    double_twice16_sse2,
    double_twice32_sse2,
    keyed_double_sse2<std::uint16_t>,
    keyed_double_sse2<std::uint32_t>,
};

// ---- AVX2 -------------------------------------------------------------------------------

#define KIVO_AVX2 __attribute__((target("avx2")))
// Inlined into the block loops below, which share its target.
#define KIVO_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

// Keyed copies as in the SSE2 set (a blend per vector, an overlapping last vector read
// first), two 32-byte vectors a step; rows shorter than one vector take 16-byte ones.
// (Helpers rather than lambdas: a lambda does not take its enclosing function's target.)
template <typename P> KIVO_AVX2_INLINE __m256i splat_avx2(P value) {
    if constexpr (sizeof(P) == 2)
        return _mm256_set1_epi16(static_cast<short>(value));
    else
        return _mm256_set1_epi32(static_cast<int>(value));
}

// The key lanes of `s`; `Masked` is false when every bit of a pixel is compared, which
// saves the and.
template <typename P, bool Masked>
KIVO_AVX2_INLINE __m256i key_lanes_avx2(__m256i s, __m256i m, __m256i k) {
    // Without the and, m is ignored, so Masked = false is right only for a mask of all ones; the
    // functions that call the row loops compare the mask and make that choice.
    if constexpr (Masked) s = _mm256_and_si256(s, m);
    if constexpr (sizeof(P) == 2)
        return _mm256_cmpeq_epi16(s, k);
    else
        return _mm256_cmpeq_epi32(s, k);
}

// The destination vector at `dst` after the keyed copy of the source vector at `src`.
template <typename P, bool Masked>
KIVO_AVX2_INLINE __m256i keyed_vector_avx2(const P* dst, const P* src, __m256i m, __m256i k) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    // blendv takes its second operand, the destination, in bytes whose selector has the top bit
    // set. Key lanes are all ones or all zeros, so a pixel is never split between the two.
    return _mm256_blendv_epi8(s, d, key_lanes_avx2<P, Masked>(s, m, k));
}

template <typename P, bool Masked>
KIVO_AVX2_INLINE __m128i keyed_half_vector_avx2(const P* dst, const P* src, __m256i m, __m256i k) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // The cast to 256 bits leaves the upper half undefined, so only the lower 128 bits of the
    // compare may be used.
    __m128i is_key =
        _mm256_castsi256_si128(key_lanes_avx2<P, Masked>(_mm256_castsi128_si256(s), m, k));
    return _mm_blendv_epi8(s, d, is_key);
}

template <typename P> KIVO_AVX2_INLINE void store_avx2(P* dst, __m256i v) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), v);
}

template <typename P, bool Masked>
KIVO_AVX2_INLINE void keyed_row_avx2(P* dst, const P* src, int count, P key, P mask) {
    constexpr int per = 32 / sizeof(P), half = per / 2;
    // Under 16 bytes not even the half vector fits: fewer than 8 pixels at 16 bits or 4 at 32 go
    // one by one.
    if (count < half) return keyed_plain(dst, src, count, key, mask);
    const __m256i k = splat_avx2(key), m = splat_avx2(mask);
    if (count < per) {
        const __m128i first = keyed_half_vector_avx2<P, Masked>(dst, src, m, k);
        // (A row of exactly half a vector, a sprite of 8 pixels at 16 bits, is that one.)
        if (count == half) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), first);
            return;
        }
        // For 11 pixels of 16 bits, first covers 0-7 and second 3-10. Both are computed before
        // either is stored, so the load of 3-7 does not wait on a store to the same pixels.
        const __m128i second =
            keyed_half_vector_avx2<P, Masked>(dst + count - half, src + count - half, m, k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), first);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + count - half), second);
        return;
    }
    // At 32 bits a vector holds 8 pixels, and a row of 27 goes as a pair for 0-15, the single step
    // for 16-23 and this last vector for 19-26. A row that divides evenly has no such vector, and
    // the zero is never stored.
    const bool overlaps = count % per != 0;
    const __m256i last =
        overlaps ? keyed_vector_avx2<P, Masked>(dst + count - per, src + count - per, m, k)
                 : _mm256_setzero_si256();
    int i = 0;
    for (; i + 2 * per <= count; i += 2 * per) {
        store_avx2(dst + i, keyed_vector_avx2<P, Masked>(dst + i, src + i, m, k));
        store_avx2(dst + i + per, keyed_vector_avx2<P, Masked>(dst + i + per, src + i + per, m, k));
    }
    if (i + per <= count) store_avx2(dst + i, keyed_vector_avx2<P, Masked>(dst + i, src + i, m, k));
    if (overlaps) store_avx2(dst + count - per, last);
}

template <typename P>
KIVO_AVX2_INLINE void keyed_avx2(P* dst, const P* src, int count, P key, P mask) {
    // ~P{0} is computed as int for a 16-bit P and gives -1, so the cast back to P is needed for a
    // mask of 0xFFFF to compare equal. The mask is tested once per row here, outside the loop.
    if (mask == static_cast<P>(~P{0}))
        keyed_row_avx2<P, false>(dst, src, count, key, mask);
    else
        keyed_row_avx2<P, true>(dst, src, count, key, mask);
}

KIVO_AVX2_INLINE void fill_vector_avx2(std::uint8_t* dst, std::size_t bytes, __m256i value) {
    // As in fill_vector_sse2, the tail comes from a stored copy of the pattern, here up to 31
    // bytes. i is a multiple of 32 by then, so the pattern starts in phase.
    alignas(32) std::uint8_t pattern[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(pattern), value);
    std::size_t i = 0;
    for (; i + 128 <= bytes; i += 128) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 32), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 64), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 96), value);
    }
    for (; i + 32 <= bytes; i += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), value);
    std::memcpy(dst + i, pattern, bytes - i);
}

KIVO_AVX2_INLINE void fill16_avx2(std::uint16_t* dst, int count, std::uint16_t value) {
    if ((value & 0xFF) == (value >> 8) || count < 16) return fill16_bytes(dst, count, value);
    fill_vector_avx2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 2,
                     _mm256_set1_epi16(static_cast<short>(value)));
}

KIVO_AVX2_INLINE void fill32_avx2(std::uint32_t* dst, int count, std::uint32_t value) {
    if (value == (value & 0xFF) * 0x01010101u || count < 8) return fill32_bytes(dst, count, value);
    fill_vector_avx2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 4,
                     _mm256_set1_epi32(static_cast<int>(value)));
}

// Mirrored rows by 32-byte vectors, four a step: the words of each 16-byte lane reversed by
// one byte shuffle, then the two lanes exchanged.
KIVO_AVX2_INLINE void reverse_words_avx2(std::uint16_t* dst, const std::uint16_t* src_end) {
    // Each index pair keeps the two bytes of a word in order (14, 15 rather than 15, 14), so words
    // are reversed but not byte-swapped. The indices repeat because the shuffle works within each
    // 16-byte lane.
    const __m256i backwards =
        _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1, 14, 15, 12, 13, 10,
                         11, 8, 9, 6, 7, 4, 5, 2, 3, 0, 1);
    // src_end points one past the last pixel wanted, so the 16 words before it are read; with
    // fewer than 16 there, the load would begin ahead of the row.
    const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src_end - 16));
    _mm256_storeu_si256(
        reinterpret_cast<__m256i*>(dst),
        _mm256_permute4x64_epi64(_mm256_shuffle_epi8(v, backwards), _MM_SHUFFLE(1, 0, 3, 2)));
}

KIVO_AVX2_INLINE void reverse16_avx2(std::uint16_t* dst, const std::uint16_t* src, int count) {
    if (count < 16) return reverse16_sse2_inline(dst, src, count);
    int i = 0;
    // With 150 words, two steps here cover destination words 0-127, the next loop 128-143, and the
    // final vector writes 134-149 from source words 15 down to 0.
    for (; i + 64 <= count; i += 64) {
        const std::uint16_t* end = src + count - i;
        reverse_words_avx2(dst + i, end);
        reverse_words_avx2(dst + i + 16, end - 16);
        reverse_words_avx2(dst + i + 32, end - 32);
        reverse_words_avx2(dst + i + 48, end - 48);
    }
    for (; i + 16 <= count; i += 16)
        reverse_words_avx2(dst + i, src + count - i);
    // The last pixels by one more vector that ends at the row's end: the pixels it shares
    // with the one before are written twice with the same values.
    if (i < count) reverse_words_avx2(dst + count - 16, src + 16);
}

KIVO_AVX2_INLINE void reverse_block16_avx2(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                           const std::uint8_t* src, std::ptrdiff_t src_pitch,
                                           int count, int rows) {
    for (int y = 0; y < rows; ++y)
        reverse16_avx2(reinterpret_cast<std::uint16_t*>(dst + dst_pitch * y),
                       reinterpret_cast<const std::uint16_t*>(src + src_pitch * y), count);
}

// 32-bit rows by 16-byte dword shuffles, as the SSE2 set does, compiled as AVX code here.
KIVO_AVX2_INLINE void reverse32_avx2(std::uint32_t* dst, const std::uint32_t* src, int count) {
    // This lambda can stand inside an AVX2 function because it uses only SSE2 intrinsics, which
    // need no avx2 target. from_end is one past the four pixels it reads.
    auto one = [](std::uint32_t* to, const std::uint32_t* from_end) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from_end - 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to),
                         _mm_shuffle_epi32(v, _MM_SHUFFLE(0, 1, 2, 3)));
    };
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const std::uint32_t* end = src + count - i;
        one(dst + i, end);
        one(dst + i + 4, end - 4);
        one(dst + i + 8, end - 8);
        one(dst + i + 12, end - 12);
    }
    for (; i + 4 <= count; i += 4)
        one(dst + i, src + count - i);
    for (; i < count; ++i)
        dst[i] = src[count - 1 - i];
}

KIVO_AVX2_INLINE void reverse_block32_avx2(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                           const std::uint8_t* src, std::ptrdiff_t src_pitch,
                                           int count, int rows) {
    for (int y = 0; y < rows; ++y)
        reverse32_avx2(reinterpret_cast<std::uint32_t*>(dst + dst_pitch * y),
                       reinterpret_cast<const std::uint32_t*>(src + src_pitch * y), count);
}

// Doubling by unpacks: the quarters of the source vector are put in the order 0, 2, 1, 3
// first (one vpermq), so that the in-lane unpacks give the doubled pixels in order
// without a lane exchange per output vector.
template <typename P>
KIVO_AVX2_INLINE void doubled_vectors(const P* src, __m256i& first, __m256i& second) {
    // For 16-bit pixels the permute gives 0-3, 8-11, 4-7, 12-15. The low unpack takes the low half
    // of each lane, 0-3 and 4-7, so first holds pixels 0-7 doubled and second 8-15.
    __m256i s = _mm256_permute4x64_epi64(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(src)),
                                         _MM_SHUFFLE(3, 1, 2, 0));
    if constexpr (sizeof(P) == 2) {
        first = _mm256_unpacklo_epi16(s, s);
        second = _mm256_unpackhi_epi16(s, s);
    } else {
        first = _mm256_unpacklo_epi32(s, s);
        second = _mm256_unpackhi_epi32(s, s);
    }
}

// Each source pixel twice into dst and, when `Twice`, into dst2 as well.
template <typename P, bool Twice>
KIVO_AVX2_INLINE void double_avx2(P* dst, P* dst2, const P* src, int source_count) {
    constexpr int per = 32 / sizeof(P);
    int i = 0;
    for (; i + per <= source_count; i += per) {
        __m256i first, second;
        doubled_vectors(src + i, first, second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i + per), second);
        // With Twice false this block is not compiled in, so the null dst2 passed by double16_avx2
        // and double32_avx2 is never used.
        if constexpr (Twice) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst2 + 2 * i), first);
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst2 + 2 * i + per), second);
        }
    }
    // Less than a 32-byte vector of pixels remains; the SSE2 version may still do one 16-byte
    // vector and leaves the rest to the plain loop: 29 words go as 16, 8 and 5.
    if constexpr (Twice) {
        if constexpr (sizeof(P) == 2)
            double_twice16_sse2(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
        else
            double_twice32_sse2(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
    } else {
        if constexpr (sizeof(P) == 2)
            double16_sse2(dst + 2 * i, src + i, source_count - i);
        else
            double32_sse2(dst + 2 * i, src + i, source_count - i);
    }
}

KIVO_AVX2_INLINE void double16_avx2(std::uint16_t* dst, const std::uint16_t* src,
                                    int source_count) {
    double_avx2<std::uint16_t, false>(dst, nullptr, src, source_count);
}

KIVO_AVX2_INLINE void double32_avx2(std::uint32_t* dst, const std::uint32_t* src,
                                    int source_count) {
    double_avx2<std::uint32_t, false>(dst, nullptr, src, source_count);
}

template <typename P, bool Masked>
KIVO_AVX2_INLINE void keyed_block_rows_avx2(std::uint8_t* d, std::ptrdiff_t dp,
                                            const std::uint8_t* s, std::ptrdiff_t sp, int w, int h,
                                            P key, P mask) {
    for (int y = 0; y < h; ++y)
        keyed_row_avx2<P, Masked>(reinterpret_cast<P*>(d + dp * y),
                                  reinterpret_cast<const P*>(s + sp * y), w, key, mask);
}

template <typename P>
KIVO_AVX2_INLINE void keyed_block_avx2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                                       std::ptrdiff_t sp, int w, int h, P key, P mask) {
    if (mask == static_cast<P>(~P{0}))
        keyed_block_rows_avx2<P, false>(d, dp, s, sp, w, h, key, mask);
    else
        keyed_block_rows_avx2<P, true>(d, dp, s, sp, w, h, key, mask);
}

KIVO_AVX2_INLINE void keyed_block16_avx2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                                         std::ptrdiff_t sp, int w, int h, std::uint16_t key,
                                         std::uint16_t mask) {
    keyed_block_avx2<std::uint16_t>(d, dp, s, sp, w, h, key, mask);
}
KIVO_AVX2_INLINE void keyed_block32_avx2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                                         std::ptrdiff_t sp, int w, int h, std::uint32_t key,
                                         std::uint32_t mask) {
    keyed_block_avx2<std::uint32_t>(d, dp, s, sp, w, h, key, mask);
}

KIVO_AVX2_INLINE void double_twice16_avx2(std::uint16_t* dst, std::uint16_t* dst2,
                                          const std::uint16_t* src, int source_count) {
    double_avx2<std::uint16_t, true>(dst, dst2, src, source_count);
}

KIVO_AVX2_INLINE void double_twice32_avx2(std::uint32_t* dst, std::uint32_t* dst2,
                                          const std::uint32_t* src, int source_count) {
    double_avx2<std::uint32_t, true>(dst, dst2, src, source_count);
}

// The keyed doubling: the source vector's key lanes are found once and doubled with its
// pixels by the same shuffles, then both are blended into one or two rows.
template <typename P, bool Masked>
KIVO_AVX2_INLINE void keyed_double_rows_avx2(P* dst, P* dst2, const P* src, int source_count, P key,
                                             P mask) {
    constexpr int per = 32 / sizeof(P);
    const __m256i k = splat_avx2(key), m = splat_avx2(mask);
    int i = 0;
    for (; i + per <= source_count; i += per) {
        // The source is permuted before the key test, so the key lanes come out in the same order
        // of quarters as the pixels and the same unpacks put both right.
        __m256i s = _mm256_permute4x64_epi64(
            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)), _MM_SHUFFLE(3, 1, 2, 0));
        __m256i is_key = key_lanes_avx2<P, Masked>(s, m, k);
        __m256i first, second, first_key, second_key;
        if constexpr (sizeof(P) == 2) {
            first = _mm256_unpacklo_epi16(s, s), second = _mm256_unpackhi_epi16(s, s);
            first_key = _mm256_unpacklo_epi16(is_key, is_key);
            second_key = _mm256_unpackhi_epi16(is_key, is_key);
        } else {
            first = _mm256_unpacklo_epi32(s, s), second = _mm256_unpackhi_epi32(s, s);
            first_key = _mm256_unpacklo_epi32(is_key, is_key);
            second_key = _mm256_unpackhi_epi32(is_key, is_key);
        }
        P* rows[2] = {dst, dst2};
        for (P* row : rows) {
            if (!row) break;
            P* at = row + 2 * i;
            store_avx2(at, _mm256_blendv_epi8(
                               first, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)),
                               first_key));
            store_avx2(at + per,
                       _mm256_blendv_epi8(
                           second, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + per)),
                           second_key));
        }
    }
    keyed_double_sse2(dst + 2 * i, dst2 ? dst2 + 2 * i : nullptr, src + i, source_count - i, key,
                      mask);
}

template <typename P>
KIVO_AVX2_INLINE void keyed_double_avx2(P* dst, P* dst2, const P* src, int source_count, P key,
                                        P mask) {
    if (mask == static_cast<P>(~P{0}))
        keyed_double_rows_avx2<P, false>(dst, dst2, src, source_count, key, mask);
    else
        keyed_double_rows_avx2<P, true>(dst, dst2, src, source_count, key, mask);
}

// One span: 32-byte vectors, the last one ending at the span's end; shorter spans by
// overlapping moves of a fixed size.
KIVO_AVX2_INLINE void copy_span_avx2(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n < 32) {
        copy_small(d, s, n);
        return;
    }
    // Strictly less, as in copy_small: 70 bytes go as 0-31, 32-63 and 38-69, and 64 bytes as 0-31
    // and 32-63, with the last vector stored after the loop in both cases.
    for (std::size_t at = 0; at + 32 < n; at += 32)
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + at),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + at)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
}

KIVO_AVX2_INLINE void copy_spans_avx2(std::uint8_t* dst, const std::uint8_t* src,
                                      const ByteSpan* spans, int count) {
    for (int i = 0; i < count; ++i)
        copy_span_avx2(dst + spans[i].start, src + spans[i].start,
                       static_cast<std::size_t>(spans[i].end - spans[i].start));
}

KIVO_AVX2_INLINE void copy_span_rows_avx2(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                          const std::uint8_t* src, std::ptrdiff_t src_pitch,
                                          const ByteSpan* spans, const std::uint32_t* row_bounds,
                                          int rows) {
    for (int y = 0; y < rows; ++y) {
        std::uint8_t* d = dst + dst_pitch * y;
        const std::uint8_t* s = src + src_pitch * y;
        // An empty row has equal bounds and is skipped; the indices count from the start of the
        // whole span list, not from the row's first.
        for (std::uint32_t i = row_bounds[y]; i < row_bounds[y + 1]; ++i)
            copy_span_avx2(d + spans[i].start, s + spans[i].start,
                           static_cast<std::size_t>(spans[i].end - spans[i].start));
    }
}

KIVO_AVX2_INLINE void copy_compact_span_rows_avx2(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                                  const std::uint8_t* src, std::ptrdiff_t src_pitch,
                                                  const std::uint16_t* runs, int rows) {
    // Reads the same stream as copy_compact_span_rows_plain: a count, then pairs of offset and
    // length, where the pointer has to move past each pair even for a length of 0.
    for (int y = 0; y < rows; ++y, dst += dst_pitch, src += src_pitch)
        for (int count = *runs++; count > 0; --count, runs += 2)
            copy_span_avx2(dst + runs[0], src + runs[0], runs[1]);
}

KIVO_AVX2_INLINE void copy_packed_spans_avx2(std::uint8_t* dst, std::ptrdiff_t dst_pitch,
                                             const std::uint8_t* packed, const RowSpan* spans,
                                             int count) {
    for (int i = 0; i < count; ++i) {
        const std::size_t n = static_cast<std::size_t>(spans[i].end - spans[i].start);
        copy_span_avx2(dst + dst_pitch * spans[i].row + spans[i].start, packed, n);
        packed += n;
    }
}

// The AVX2 kernels are entered through this: it clears the upper halves of the vector
// registers on the way out, whatever path the kernel took and however it was compiled (an
// unoptimised build inserts no clearing of its own), so that the SSE code that runs next
// never pays for a mixed register state.
template <auto Body> struct Avx2Entry;
// The specialisation takes the argument types from the kernel's own signature, so run has that
// signature and its address fits the same table slot. Body is a template argument, known at
// compile time, which lets it be inlined into run, whose target matches.
template <typename... Args, void (*Body)(Args...)> struct Avx2Entry<Body> {
    KIVO_AVX2 static void run(Args... args) {
        Body(args...);
        _mm256_zeroupper();
    }
};

// reverse32_sse2 stands here without the wrapper because it uses no 256-bit registers and so
// leaves no upper halves to clear. A kernel built with KIVO_AVX2_INLINE has to go through
// Avx2Entry.
constexpr RowKernels avx2_kernels{
    "avx2",
    Avx2Entry<keyed_avx2<std::uint16_t>>::run,
    Avx2Entry<keyed_avx2<std::uint32_t>>::run,
    Avx2Entry<keyed_block16_avx2>::run,
    Avx2Entry<keyed_block32_avx2>::run,
    Avx2Entry<copy_spans_avx2>::run,
    Avx2Entry<copy_span_rows_avx2>::run,
    Avx2Entry<copy_compact_span_rows_avx2>::run,
    Avx2Entry<copy_packed_spans_avx2>::run,
    Avx2Entry<fill16_avx2>::run,
    Avx2Entry<fill32_avx2>::run,
    Avx2Entry<reverse16_avx2>::run,
    reverse32_sse2,
    Avx2Entry<reverse_block16_avx2>::run,
    Avx2Entry<reverse_block32_avx2>::run,
    Avx2Entry<double16_avx2>::run,
    Avx2Entry<double32_avx2>::run,
    Avx2Entry<double_twice16_avx2>::run,
    Avx2Entry<double_twice32_avx2>::run,
    Avx2Entry<keyed_double_avx2<std::uint16_t>>::run,
    Avx2Entry<keyed_double_avx2<std::uint32_t>>::run,
};

bool has_avx2() {
    // Fills in the processor data that __builtin_cpu_supports reads, so that the answer also holds
    // when the first call comes from a static constructor.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

// ---- AVX-512 (byte and word masks on 256-bit vectors) -----------------------------------

#define KIVO_AVX512 __attribute__((target("avx2,avx512f,avx512bw,avx512vl")))
#define KIVO_AVX512_INLINE                                                                         \
    __attribute__((target("avx2,avx512f,avx512bw,avx512vl"), always_inline)) inline

// Keyed copies by masked stores: only the opaque pixels are written, and the destination
// is never read, so a small sprite's rows cost no wait for destination memory (the blend
// of the AVX2 set reads every destination vector it writes). A row's last pixels are one
// more vector whose load and store are cut to the row by the same mask.
template <typename P, bool Masked>
KIVO_AVX512_INLINE __mmask16 opaque_lanes_avx512(__m256i s, __m256i m, __m256i k, __mmask16 lanes) {
    // lanes limits the answer: a bit outside it stays 0 whatever the pixel holds, so the zeroed
    // lanes of a cut load are never taken for opaque pixels.
    if constexpr (Masked) s = _mm256_and_si256(s, m);
    if constexpr (sizeof(P) == 2)
        return _mm256_mask_cmpneq_epi16_mask(lanes, s, k);
    else
        return static_cast<__mmask16>(
            _mm256_mask_cmpneq_epi32_mask(static_cast<__mmask8>(lanes), s, k));
}

template <typename P> KIVO_AVX512_INLINE __m256i load_lanes_avx512(const P* src, __mmask16 lanes) {
    // Pixels outside lanes are not read from memory and come out as 0, so a row that ends at the
    // edge of its buffer can be loaded too.
    if constexpr (sizeof(P) == 2)
        return _mm256_maskz_loadu_epi16(lanes, src);
    else
        return _mm256_maskz_loadu_epi32(static_cast<__mmask8>(lanes), src);
}

template <typename P>
KIVO_AVX512_INLINE void store_lanes_avx512(P* dst, __mmask16 lanes, __m256i v) {
    // One mask bit stands for one pixel, not one byte; with 32-bit pixels a vector has 8 of them,
    // so the cast to 8 bits loses nothing.
    if constexpr (sizeof(P) == 2)
        _mm256_mask_storeu_epi16(dst, lanes, v);
    else
        _mm256_mask_storeu_epi32(dst, static_cast<__mmask8>(lanes), v);
}

template <typename P, bool Masked>
KIVO_AVX512_INLINE void keyed_row_avx512(P* dst, const P* src, int count, __m256i k, __m256i m) {
    constexpr int per = 32 / sizeof(P);
    // 16 bits set for 16-bit pixels and 8 for 32-bit ones; 1u is wide enough for the shift by 16
    // before the result is cut to 16 bits.
    constexpr __mmask16 all = static_cast<__mmask16>((1u << per) - 1);
    int i = 0;
    for (; i + per <= count; i += per) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        store_lanes_avx512(dst + i, opaque_lanes_avx512<P, Masked>(s, m, k, all), s);
    }
    if (i < count) {
        // With 21 pixels of 16 bits, 5 are left and rest is 0x1F. At most per - 1 pixels remain,
        // so the shift stays below 16; rows shorter than a vector come here directly.
        const auto rest = static_cast<__mmask16>((1u << (count - i)) - 1);
        const __m256i s = load_lanes_avx512(src + i, rest);
        store_lanes_avx512(dst + i, opaque_lanes_avx512<P, Masked>(s, m, k, rest), s);
    }
}

template <typename P, bool Masked>
KIVO_AVX512_INLINE void keyed_rows_avx512(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                                          std::ptrdiff_t sp, int w, int h, P key, P mask) {
    const __m256i k = splat_avx2(key), m = splat_avx2(mask);
    for (int y = 0; y < h; ++y)
        keyed_row_avx512<P, Masked>(reinterpret_cast<P*>(d + dp * y),
                                    reinterpret_cast<const P*>(s + sp * y), w, k, m);
}

template <typename P>
KIVO_AVX512_INLINE void keyed_block_avx512(std::uint8_t* d, std::ptrdiff_t dp,
                                           const std::uint8_t* s, std::ptrdiff_t sp, int w, int h,
                                           P key, P mask) {
    if (mask == static_cast<P>(~P{0}))
        keyed_rows_avx512<P, false>(d, dp, s, sp, w, h, key, mask);
    else
        keyed_rows_avx512<P, true>(d, dp, s, sp, w, h, key, mask);
}

template <typename P>
KIVO_AVX512_INLINE void keyed_avx512(P* dst, const P* src, int count, P key, P mask) {
    // A single row is a block of height 1; only row 0 is addressed, so the pitches have no effect
    // and can be 0.
    keyed_block_avx512<P>(reinterpret_cast<std::uint8_t*>(dst), 0,
                          reinterpret_cast<const std::uint8_t*>(src), 0, count, 1, key, mask);
}

// As Avx2Entry, for the kernels that use AVX-512 instructions.
template <auto Body> struct Avx512Entry;
template <typename... Args, void (*Body)(Args...)> struct Avx512Entry<Body> {
    KIVO_AVX512 static void run(Args... args) {
        Body(args...);
        _mm256_zeroupper();
    }
};

// The AVX2 set with the keyed copies by masked stores.
constexpr RowKernels avx512_kernels = [] {
    // Starts as a copy, so a slot not assigned below keeps what the AVX2 set has there: the fills,
    // span copies, mirrors and doublings, the keyed doubling included.
    RowKernels k = avx2_kernels;
    k.name = "avx512";
    k.keyed16 = Avx512Entry<keyed_avx512<std::uint16_t>>::run;
    k.keyed32 = Avx512Entry<keyed_avx512<std::uint32_t>>::run;
    k.keyed_block16 = Avx512Entry<keyed_block_avx512<std::uint16_t>>::run;
    k.keyed_block32 = Avx512Entry<keyed_block_avx512<std::uint32_t>>::run;
    return k;
}();

bool has_avx512() {
    __builtin_cpu_init();
    // All three are needed: F is the base, BW gives masks over 16-bit lanes and VL the forms on
    // 256-bit vectors. The AVX2 instructions used beside them are present on processors with
    // AVX-512.
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
           __builtin_cpu_supports("avx512vl");
}

#endif // KIVO_X86

} // namespace

const RowKernels& row_kernels() {
#if KIVO_X86
    // The widest set is tried first, since a processor with AVX-512 passes the AVX2 test as well.
    // The static is initialised once, even with several threads calling, so the processor is asked
    // on the first call only.
    static const RowKernels& chosen = has_avx512() ? avx512_kernels
                                      : has_avx2() ? avx2_kernels
                                                   : sse2_kernels;
    return chosen;
#else
    return plain_kernels;
#endif
}

std::vector<const RowKernels*> available_row_kernels() {
    // The pointers go to constants with static storage, so they stay valid after the vector is
    // gone. The plain set comes first and is present on each platform, which lets the others be
    // compared with it.
    std::vector<const RowKernels*> sets{&plain_kernels};
#if KIVO_X86
    sets.push_back(&sse2_kernels);
    // A set the processor cannot run is left out, because calling one of its kernels would raise
    // an illegal-instruction fault.
    if (has_avx2()) sets.push_back(&avx2_kernels);
    if (has_avx512()) sets.push_back(&avx512_kernels);
#endif
    return sets;
}

} // namespace kivo::ddraw
