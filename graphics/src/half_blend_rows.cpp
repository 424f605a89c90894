#include "half_blend_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::graphics::blend {

namespace {

constexpr std::uint32_t kHalf565Pair = 0x7BEF7BEFu;
constexpr std::uint32_t kHalf888 = 0x7F7F7Fu;

inline std::uint32_t MixPair(std::uint32_t d, std::uint32_t s) {
    return ((d >> 1) & kHalf565Pair) + ((s >> 1) & kHalf565Pair);
}

inline std::uint32_t Mix888(std::uint32_t d, std::uint32_t s) {
    return ((d >> 1) & kHalf888) + (((s & 0xFFFFFFu) >> 1) & kHalf888);
}

#if defined(__SSE2__)
// Keeps the destination lanes where `keep` is all ones and takes `mixed` elsewhere.
inline __m128i Select(__m128i keep, __m128i destination, __m128i mixed) {
    return _mm_or_si128(_mm_and_si128(keep, destination), _mm_andnot_si128(keep, mixed));
}

inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline void Store(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}
#endif

} // namespace

void Rgb565PairsPlain(std::uint32_t* destination, const std::uint32_t* source, std::size_t words,
                      std::uint16_t key) {
    const std::uint32_t keyPair = key * 0x10001u;
    for (std::size_t i = 0; i < words; ++i) {
        if (source[i] != keyPair) destination[i] = MixPair(destination[i], source[i]);
    }
}

void Rgb565Pairs(std::uint32_t* destination, const std::uint32_t* source, std::size_t words,
                 std::uint16_t key) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i keyPair = _mm_set1_epi32(static_cast<int>(key * 0x10001u));
    const __m128i half = _mm_set1_epi32(static_cast<int>(kHalf565Pair));
    for (; i + 4 <= words; i += 4) {
        const __m128i s = Load(source + i);
        const __m128i d = Load(destination + i);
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
#if defined(__SSE2__)
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    const __m128i half = _mm_set1_epi16(static_cast<short>(mask));
    for (; i + 8 <= pixels; i += 8) {
        const __m128i s = Load(source + i);
        const __m128i d = Load(destination + i);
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
        const std::uint32_t s = source[0] | (source[1] << 8) | (source[2] << 16);
        if (s == key) continue;
        for (int c = 0; c < 3; ++c) {
            destination[c] = static_cast<std::uint8_t>((destination[c] + source[c]) >> 1);
        }
    }
}

} // namespace kivo::graphics::blend
