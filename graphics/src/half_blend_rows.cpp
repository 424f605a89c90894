/*
 * Mixes source pixels half and half into a destination in place, leaving the destination where the
 * source matches a key, for 16-bit, 24-bit and 32-bit pixels. The rectangle functions step both
 * surfaces by their pitches; with AVX2 they run a 32-byte kernel over a row and give the remainder
 * to the plain loop, otherwise they call the single-row function. That one goes from the widest
 * steps available down to the plain loop. The paths for one pixel layout have to give the same
 * bits, since the width of a row decides where it is cut between them. The 24-bit layout has just
 * a byte loop.
 */
#include "half_blend_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define KIVO_HALF_BLEND_AVX2 1
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::graphics::blend {

namespace {

// Clears bits 15, 10 and 4 of each 16-bit half: the places where a shift right by one drops the
// lowest bit of the field above, or of the neighbouring pixel, into this one.
constexpr std::uint32_t kHalf565Pair = 0x7BEF7BEFu;
constexpr std::uint32_t kHalf888 = 0x7F7F7Fu;

// Halves before adding, so that no field can carry into the next. The lowest bit of each input is
// lost on the way: white with white gives 0x7BEF + 0x7BEF = 0xF7DE a pixel, one below full in
// every field.
inline std::uint32_t MixPair(std::uint32_t d, std::uint32_t s) {
    return ((d >> 1) & kHalf565Pair) + ((s >> 1) & kHalf565Pair);
}

// Bit 24 of the destination lands on bit 23 in the shift, which the mask clears, so the fourth
// byte of either value never reaches the sum and the result's own is 0.
inline std::uint32_t Mix888(std::uint32_t d, std::uint32_t s) {
    return ((d >> 1) & kHalf888) + (((s & 0xFFFFFFu) >> 1) & kHalf888);
}

// Rows as narrow as a sprite's are too short for the processor's own prefetcher to see each
// one coming (each starts a pitch further on), so the row a few ahead is asked for while
// this one is mixed; along wider rows the processor keeps ahead by itself.
constexpr std::size_t kFetchAheadWidest = 512; // bytes of a row
// Row 0 of a ten-row rectangle asks for row 4, and row 5 for row 9; rows 0 to 3 are mixed without
// having been asked for.
constexpr int kFetchAheadRows = 4;

// Every cache line of the bytes, into the second-level cache (the nearest one is left to the
// rows being mixed); kForWriting 1 for the destination, which is written next.
// Both helpers are inlined at once: the compiler takes a function that only prefetches for
// one without effects and drops the calls to it.
template <int kForWriting>
[[gnu::always_inline]] inline void FetchLines(const std::uint8_t* start, std::size_t bytes) {
    const auto first = reinterpret_cast<std::uintptr_t>(start) & ~std::uintptr_t{63};
    // The last byte itself, not one past it, so a row ending on a line boundary does not fetch the
    // next line. With zero bytes this would fall before the start; FetchAhead returns early for
    // that case.
    const auto last = reinterpret_cast<std::uintptr_t>(start) + bytes - 1;
    for (std::uintptr_t line = first; line <= last; line += 64) {
        __builtin_prefetch(reinterpret_cast<const void*>(line), kForWriting, 2);
    }
}

// Both rows of the rectangle kFetchAheadRows below `row`, when rows are narrow and it has one.
[[gnu::always_inline]] inline void FetchAhead(const Rows& rows, int row, std::size_t bytes) {
    if (bytes > kFetchAheadWidest || bytes == 0 || row + kFetchAheadRows >= rows.rows) return;
    const int ahead = row + kFetchAheadRows;
    FetchLines<0>(rows.source + ahead * rows.sourcePitch, bytes);
    FetchLines<1>(rows.destination + ahead * rows.destinationPitch, bytes);
}

#if defined(__SSE2__)
// Keeps the destination lanes where `keep` is all ones and takes `mixed` elsewhere.
inline __m128i Select(__m128i keep, __m128i destination, __m128i mixed) {
    // _mm_andnot_si128 inverts its first argument, so `keep` has to stand there; swapped, it would
    // invert the colors instead.
    return _mm_or_si128(_mm_and_si128(keep, destination), _mm_andnot_si128(keep, mixed));
}

inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline void Store(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
#endif

#if defined(KIVO_HALF_BLEND_AVX2)
// 32 bytes a step where the processor has AVX2; the 16-byte kernels finish the row.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// 16-bit lanes. With every field's lowest bit cleared both values are even, so their
// rounded mean is exactly the sum of their halves, ((D >> 1) & mask) + ((S >> 1) & mask).
// Pixel pairs in 32-bit words mix the same way; only the key test is by word.
template <bool kPairs>
__attribute__((target("avx2"))) std::size_t Mix16Avx2(std::uint8_t* destination,
                                                      const std::uint8_t* source, std::size_t bytes,
                                                      std::uint32_t key, std::uint16_t mask) {
    // For pairs the key arrives already doubled into both halves of the word; for single pixels
    // only its low 16 bits are used.
    const __m256i keys = kPairs ? _mm256_set1_epi32(static_cast<int>(key))
                                : _mm256_set1_epi16(static_cast<short>(key));
    // The half mask moved up by one selects the same bits before the shift: 0x7BEF becomes 0xF7DE
    // and 0x3DEF becomes 0x7BDE. The average then does the shift, and it holds the sum in an extra
    // bit, so two large values cannot overflow a lane.
    const __m256i even = _mm256_set1_epi16(static_cast<short>(mask << 1));
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
        const __m256i mixed =
            _mm256_avg_epu16(_mm256_and_si256(d, even), _mm256_and_si256(s, even));
        const __m256i keep = kPairs ? _mm256_cmpeq_epi32(s, keys) : _mm256_cmpeq_epi16(s, keys);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i),
                            _mm256_blendv_epi8(mixed, d, keep));
    }
    return i;
}

// 8 bits a channel in 32-bit pixels: the mean of the two values' channels with their lowest
// bits cleared is exactly the sum of the halves; the fourth byte is cleared by the mask.
__attribute__((target("avx2"))) std::size_t Mix32Avx2(std::uint32_t* destination,
                                                      const std::uint32_t* source,
                                                      std::size_t pixels, std::uint32_t key) {
    // Both sides of the comparison lose the fourth byte; a key with anything there could otherwise
    // match no pixel.
    const __m256i keys = _mm256_set1_epi32(static_cast<int>(key & 0xFFFFFFu));
    const __m256i low24 = _mm256_set1_epi32(0xFFFFFF);
    const __m256i even = _mm256_set1_epi32(0xFEFEFE);
    std::size_t i = 0;
    for (; i + 8 <= pixels; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination + i));
        const __m256i mixed = _mm256_avg_epu8(_mm256_and_si256(d, even), _mm256_and_si256(s, even));
        const __m256i keep = _mm256_cmpeq_epi32(_mm256_and_si256(s, low24), keys);
        // d goes in unmasked, so a kept pixel holds on to its fourth byte while a mixed one has it
        // set to 0.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i),
                            _mm256_blendv_epi8(mixed, d, keep));
    }
    return i;
}

// Whole rectangles with the row kernel inlined; what a row leaves over goes the plain way.
template <bool kPairs>
__attribute__((target("avx2"))) void Mix16RowsAvx2(const Rows& rows, std::uint32_t key,
                                                   std::uint16_t mask) {
    const std::size_t bytes = rows.count * (kPairs ? 4 : 2);
    for (int row = 0; row < rows.rows; ++row) {
        FetchAhead(rows, row, bytes);
        std::uint8_t* to = rows.destination + row * rows.destinationPitch;
        const std::uint8_t* from = rows.source + row * rows.sourcePitch;
        const std::size_t done = Mix16Avx2<kPairs>(to, from, bytes, key, mask);
        if (done == bytes) continue;
        if constexpr (kPairs) {
            // At most seven words are left. The cast takes the low half of the doubled key, which
            // is the single-pixel key that Rgb565PairsPlain doubles again.
            Rgb565PairsPlain(reinterpret_cast<std::uint32_t*>(to + done),
                             reinterpret_cast<const std::uint32_t*>(from + done),
                             (bytes - done) / 4, static_cast<std::uint16_t>(key));
        } else {
            Pixels16Plain(reinterpret_cast<std::uint16_t*>(to + done),
                          reinterpret_cast<const std::uint16_t*>(from + done), (bytes - done) / 2,
                          static_cast<std::uint16_t>(key), mask);
        }
    }
}

__attribute__((target("avx2"))) void Mix32RowsAvx2(const Rows& rows, std::uint32_t key) {
    for (int row = 0; row < rows.rows; ++row) {
        FetchAhead(rows, row, rows.count * 4);
        auto* to = reinterpret_cast<std::uint32_t*>(rows.destination + row * rows.destinationPitch);
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(rows.source + row * rows.sourcePitch);
        // done counts pixels here, not bytes as in Mix16RowsAvx2, so it can be added to the 32-bit
        // pointers directly.
        const std::size_t done = Mix32Avx2(to, from, rows.count, key);
        if (done != rows.count) Pixels32Plain(to + done, from + done, rows.count - done, key);
    }
}
#endif

} // namespace

void Rgb565PairsPlain(std::uint32_t* destination, const std::uint32_t* source, std::size_t words,
                      std::uint16_t key) {
    // Copies the key into both halves: 0x1234 becomes 0x12341234. A pair with one key pixel
    // differs from it, and both of its pixels are mixed.
    const std::uint32_t keyPair = key * 0x10001u;
    for (std::size_t i = 0; i < words; ++i) {
        if (source[i] != keyPair) destination[i] = MixPair(destination[i], source[i]);
    }
}

void Rgb565Pairs(std::uint32_t* destination, const std::uint32_t* source, std::size_t words,
                 std::uint16_t key) {
    std::size_t i = 0;
#if defined(KIVO_HALF_BLEND_AVX2)
    // Each stage goes on from the i the last one reached. For 15 words AVX2 does 0 to 7, the
    // 16-byte loop 8 to 11 and the plain loop 12 to 14.
    if (kHasAvx2) {
        i = Mix16Avx2<true>(reinterpret_cast<std::uint8_t*>(destination),
                            reinterpret_cast<const std::uint8_t*>(source), words * 4,
                            key * 0x10001u, 0x7BEF) /
            4;
    }
#endif
#if defined(__SSE2__)
    const __m128i keyPair = _mm_set1_epi32(static_cast<int>(key * 0x10001u));
    const __m128i half = _mm_set1_epi32(static_cast<int>(kHalf565Pair));
    for (; i + 4 <= words; i += 4) {
        const __m128i s = Load(source + i);
        const __m128i d = Load(destination + i);
        // Each masked half is at most 0x7BEF per pixel, so the 32-bit add carries nothing from the
        // lower pixel into the upper one.
        const __m128i mixed = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(d, 1), half),
                                            _mm_and_si128(_mm_srli_epi32(s, 1), half));
        Store(destination + i, Select(_mm_cmpeq_epi32(s, keyPair), d, mixed));
    }
#endif
    Rgb565PairsPlain(destination + i, source + i, words - i, key);
}

void Pixels16Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                   std::uint16_t key, std::uint16_t mask) {
    for (std::size_t i = 0; i < pixels; ++i) {
        if (source[i] == key) continue;
        destination[i] =
            static_cast<std::uint16_t>(((destination[i] >> 1) & mask) + ((source[i] >> 1) & mask));
    }
}

void Pixels16(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
              std::uint16_t key, std::uint16_t mask) {
    std::size_t i = 0;
#if defined(KIVO_HALF_BLEND_AVX2)
    if (kHasAvx2) {
        i = Mix16Avx2<false>(reinterpret_cast<std::uint8_t*>(destination),
                             reinterpret_cast<const std::uint8_t*>(source), pixels * 2, key, mask) /
            2;
    }
#endif
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    const __m128i half = _mm_set1_epi16(static_cast<short>(mask));
    for (; i + 8 <= pixels; i += 8) {
        const __m128i s = Load(source + i);
        const __m128i d = Load(destination + i);
        // The shift is by 16-bit lane, so no bit moves between pixels; the mask has just the field
        // borders inside a pixel to clear.
        const __m128i mixed = _mm_add_epi16(_mm_and_si128(_mm_srli_epi16(d, 1), half),
                                            _mm_and_si128(_mm_srli_epi16(s, 1), half));
        Store(destination + i, Select(_mm_cmpeq_epi16(s, keys), d, mixed));
    }
#endif
    Pixels16Plain(destination + i, source + i, pixels - i, key, mask);
}

void Pixels32Plain(std::uint32_t* destination, const std::uint32_t* source, std::size_t pixels,
                   std::uint32_t key) {
    key &= 0xFFFFFFu;
    for (std::size_t i = 0; i < pixels; ++i) {
        if ((source[i] & 0xFFFFFFu) != key) destination[i] = Mix888(destination[i], source[i]);
    }
}

void Pixels32(std::uint32_t* destination, const std::uint32_t* source, std::size_t pixels,
              std::uint32_t key) {
    std::size_t i = 0;
#if defined(KIVO_HALF_BLEND_AVX2)
    if (kHasAvx2) i = Mix32Avx2(destination, source, pixels, key);
#endif
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi32(static_cast<int>(key & 0xFFFFFFu));
    const __m128i low24 = _mm_set1_epi32(0xFFFFFF);
    const __m128i half = _mm_set1_epi32(static_cast<int>(kHalf888));
    for (; i + 4 <= pixels; i += 4) {
        const __m128i s = _mm_and_si128(Load(source + i), low24);
        const __m128i d = Load(destination + i);
        const __m128i mixed = _mm_add_epi32(_mm_and_si128(_mm_srli_epi32(d, 1), half),
                                            _mm_and_si128(_mm_srli_epi32(s, 1), half));
        Store(destination + i, Select(_mm_cmpeq_epi32(s, keys), d, mixed));
    }
#endif
    Pixels32Plain(destination + i, source + i, pixels - i, key);
}

void Pixels24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixels,
              std::uint32_t key) {
    key &= 0xFFFFFFu;
    for (std::size_t i = 0; i < pixels; ++i, destination += 3, source += 3) {
        // The first byte is the lowest of the value, so the key 0x0000FF matches the bytes FF 00
        // 00.
        const std::uint32_t s = source[0] | (source[1] << 8) | (source[2] << 16);
        if (s == key) continue;
        for (int c = 0; c < 3; ++c) {
            // The sum is taken in int and then halved, so nothing is lost beforehand: 255 with 255
            // stays 255, where Pixels32 gives 254.
            destination[c] = static_cast<std::uint8_t>((destination[c] + source[c]) >> 1);
        }
    }
}

void Rgb565PairsRows(const Rows& rows, std::uint16_t key) {
#if defined(KIVO_HALF_BLEND_AVX2)
    if (kHasAvx2) {
        Mix16RowsAvx2<true>(rows, key * 0x10001u, 0x7BEF);
        return;
    }
#endif
    for (int row = 0; row < rows.rows; ++row) {
        FetchAhead(rows, row, rows.count * 4);
        Rgb565Pairs(
            reinterpret_cast<std::uint32_t*>(rows.destination + row * rows.destinationPitch),
            reinterpret_cast<const std::uint32_t*>(rows.source + row * rows.sourcePitch),
            rows.count, key);
    }
}

void Pixels16Rows(const Rows& rows, std::uint16_t key, std::uint16_t mask) {
#if defined(KIVO_HALF_BLEND_AVX2)
    if (kHasAvx2) {
        Mix16RowsAvx2<false>(rows, key, mask);
        return;
    }
#endif
    for (int row = 0; row < rows.rows; ++row) {
        FetchAhead(rows, row, rows.count * 2);
        Pixels16(reinterpret_cast<std::uint16_t*>(rows.destination + row * rows.destinationPitch),
                 reinterpret_cast<const std::uint16_t*>(rows.source + row * rows.sourcePitch),
                 rows.count, key, mask);
    }
}

void Pixels32Rows(const Rows& rows, std::uint32_t key) {
#if defined(KIVO_HALF_BLEND_AVX2)
    if (kHasAvx2) {
        Mix32RowsAvx2(rows, key);
        return;
    }
#endif
    for (int row = 0; row < rows.rows; ++row) {
        FetchAhead(rows, row, rows.count * 4);
        Pixels32(reinterpret_cast<std::uint32_t*>(rows.destination + row * rows.destinationPitch),
                 reinterpret_cast<const std::uint32_t*>(rows.source + row * rows.sourcePitch),
                 rows.count, key);
    }
}

void Pixels24Rows(const Rows& rows, std::uint32_t key) {
    for (int row = 0; row < rows.rows; ++row) {
        // Three bytes a pixel, so rows of up to 170 pixels are fetched ahead: 170 * 3 = 510 is
        // within kFetchAheadWidest.
        FetchAhead(rows, row, rows.count * 3);
        Pixels24(rows.destination + row * rows.destinationPitch,
                 rows.source + row * rows.sourcePitch, rows.count, key);
    }
}

} // namespace kivo::graphics::blend
