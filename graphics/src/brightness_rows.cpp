#include "brightness_rows.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::graphics::brightness {

namespace {

inline unsigned Scale(unsigned value, int level) {
    return (value * static_cast<unsigned>(level)) >> 8;
}

#if defined(__SSE2__)
inline __m128i Load(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
inline void Store(void* p, __m128i v) {
    _mm_storeu_si128(static_cast<__m128i*>(p), v);
}

// Channels of 16-bit pixels: (field × level) >> 8 never leaves 16 bits for levels up to 256.
inline __m128i ScaleField(__m128i pixels, int shift, int fieldMask, __m128i level) {
    const __m128i field =
        _mm_and_si128(_mm_srli_epi16(pixels, shift), _mm_set1_epi16(static_cast<short>(fieldMask)));
    return _mm_slli_epi16(_mm_srli_epi16(_mm_mullo_epi16(field, level), 8), shift);
}
#endif

void Plain16(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels, int level,
             int redShift, unsigned greenMask) {
    for (std::size_t i = 0; i < pixels; ++i) {
        const unsigned p = source[i];
        const unsigned r = Scale((p >> redShift) & 31u, level);
        const unsigned g = Scale((p >> 5) & greenMask, level);
        const unsigned b = Scale(p & 31u, level);
        destination[i] = static_cast<std::uint16_t>(r << redShift | g << 5 | b);
    }
}

void Vector16(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
              int level, int redShift, int greenMask) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(level));
    for (; i + 8 <= pixels; i += 8) {
        const __m128i p = Load(source + i);
        const __m128i scaled = _mm_or_si128(
            _mm_or_si128(ScaleField(p, redShift, 31, factor), ScaleField(p, 5, greenMask, factor)),
            ScaleField(p, 0, 31, factor));
        Store(destination + i, scaled);
    }
#endif
    Plain16(destination + i, source + i, pixels - i, level, redShift,
            static_cast<unsigned>(greenMask));
}

} // namespace

void Rgb565Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                 int level) {
    Plain16(destination, source, pixels, level, 11, 63u);
}
void Rgb565(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
            int level) {
    Vector16(destination, source, pixels, level, 11, 63);
}
void Rgb555Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                 int level) {
    Plain16(destination, source, pixels, level, 10, 31u);
}
void Rgb555(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
            int level) {
    Vector16(destination, source, pixels, level, 10, 31);
}

void BytesPlain(std::uint8_t* destination, const std::uint8_t* source, std::size_t bytes,
                int level) {
    for (std::size_t i = 0; i < bytes; ++i) {
        destination[i] = static_cast<std::uint8_t>(Scale(source[i], level));
    }
}

void Bytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t bytes, int level) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(level));
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= bytes; i += 16) {
        const __m128i v = Load(source + i);
        const __m128i low = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(v, zero), factor), 8);
        const __m128i high = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(v, zero), factor), 8);
        Store(destination + i, _mm_packus_epi16(low, high));
    }
#endif
    BytesPlain(destination + i, source + i, bytes - i, level);
}

} // namespace kivo::graphics::brightness
