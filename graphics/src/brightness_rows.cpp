/*
 * Scales the color channels of a pixel row by level / 256, for two 16-bit layouts and for plain
 * bytes. The public functions pick a layout and hand the row to a shared template, which runs the
 * widest vector loop available, then a narrower one, then the plain loop for what is left. Each
 * stage starts at the index where the last one stopped, and all of them round down alike, so the
 * result does not depend on the processor. The kept forms scale a row in place and save its old
 * contents on the way.
 */
#include "brightness_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Says only that the AVX2 kernels are compiled in; whether they run is decided by kHasAvx2.
#define KIVO_BRIGHTNESS_AVX2 1
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::graphics::brightness {

namespace {

// Rounds down: 31 at level 128 gives 3968 >> 8 = 15. A level of 256 returns the value itself, and
// 0 gives 0.
inline unsigned Scale(unsigned value, int level) {
    return (value * static_cast<unsigned>(level)) >> 8;
}

// greenMask is the green field's mask after the shift down to bit 0, 63 for six bits or 31 for
// five. With level at most 256 no scaled field outgrows its place, so the three can be joined by
// OR without masking again.
void Plain16(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels, int level,
             int redShift, unsigned greenMask) {
    for (std::size_t i = 0; i < pixels; ++i) {
        // The whole pixel is read before its slot is written, which lets destination and source be
        // the same row.
        const unsigned p = source[i];
        const unsigned r = Scale((p >> redShift) & 31u, level);
        const unsigned g = Scale((p >> 5) & greenMask, level);
        const unsigned b = Scale(p & 31u, level);
        destination[i] = static_cast<std::uint16_t>(r << redShift | g << 5 | b);
    }
}

// The vector kernels scale each field where it lies: the high half of field × (level × 256)
// is (field × level) >> 8, and masking with the field drops what fell below its lowest bit.
// That needs level × 256 in 16 bits, so level 256 (which changes no field) goes the plain way.
struct Fields16 {
    std::uint16_t red;
    std::uint16_t green;
    std::uint16_t blue;
};
constexpr Fields16 kRgb565{0xF800, 0x07E0, 0x001F};
// Bit 15 belongs to no field here, so it comes out as zero from the vector and the plain loops
// alike.
constexpr Fields16 kRgb555{0x7C00, 0x03E0, 0x001F};

#if defined(KIVO_BRIGHTNESS_AVX2)
// The target attribute lets the compiler use AVX2 inside the marked functions whatever the build's
// baseline, so they may be called only when this test has passed.
const bool kHasAvx2 = __builtin_cpu_supports("avx2");

// Red 31 in 565 at level 128: 0xF800 × 0x8000 has the high half 0x7C00, and the mask leaves
// 0x7800, which is 15 in the red field, as Scale gives. Without the second mask the leftover bit
// would spill into green.
__attribute__((target("avx2"))) inline __m256i ScaleField256(__m256i p, std::uint16_t field,
                                                             __m256i factor) {
    const __m256i mask = _mm256_set1_epi16(static_cast<short>(field));
    return _mm256_and_si256(_mm256_mulhi_epu16(_mm256_and_si256(p, mask), factor), mask);
}

// Blue, the field at bit 0: its product has nothing below the field to drop.
__attribute__((target("avx2"))) inline __m256i ScaleBlue256(__m256i p, std::uint16_t field,
                                                            __m256i factor) {
    return _mm256_mulhi_epu16(_mm256_and_si256(p, _mm256_set1_epi16(static_cast<short>(field))),
                              factor);
}

template <bool kKeep>
__attribute__((target("avx2"))) std::size_t
Scale16Avx2(std::uint16_t* destination, const std::uint16_t* source, std::uint16_t* kept,
            std::size_t pixels, int level, Fields16 fields) {
    // Level 255 becomes 0xFF00, negative as a short, but the multiply reads its lanes as unsigned.
    // Level 256 would wrap to 0 and turn the row black, so callers must keep it out.
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(level << 8));
    std::size_t i = 0;
    for (; i + 16 <= pixels; i += 16) {
        const __m256i p = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        if constexpr (kKeep) _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + i), p);
        const __m256i scaled =
            _mm256_or_si256(_mm256_or_si256(ScaleField256(p, fields.red, factor),
                                            ScaleField256(p, fields.green, factor)),
                            ScaleBlue256(p, fields.blue, factor));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i), scaled);
    }
    // The number of pixels done, a multiple of 16, from which the caller carries on.
    return i;
}

// Bytes as the low and high halves of 16-bit lanes, each scaled by one high multiply.
template <bool kKeep>
__attribute__((target("avx2"))) std::size_t
ScaleBytesAvx2(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t* kept,
               std::size_t bytes, int level) {
    const __m256i factor = _mm256_set1_epi16(static_cast<short>(level << 8));
    const __m256i lowBytes = _mm256_set1_epi16(0x00FF);
    std::size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
        if constexpr (kKeep) _mm256_storeu_si256(reinterpret_cast<__m256i*>(kept + i), v);
        // A byte times level × 256, shifted down by 16, is byte × level >> 8. It stays below 256,
        // so neither half needs a mask before the two are joined.
        const __m256i low = _mm256_mulhi_epu16(_mm256_and_si256(v, lowBytes), factor);
        const __m256i high = _mm256_mulhi_epu16(_mm256_srli_epi16(v, 8), factor);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination + i),
                            _mm256_or_si256(low, _mm256_slli_epi16(high, 8)));
    }
    return i;
}
#endif

#if defined(__SSE2__)
// The same steps as ScaleField256 on eight pixels, so a pixel's result does not depend on which
// loop reaches it.
inline __m128i ScaleField128(__m128i p, std::uint16_t field, __m128i factor) {
    const __m128i mask = _mm_set1_epi16(static_cast<short>(field));
    return _mm_and_si128(_mm_mulhi_epu16(_mm_and_si128(p, mask), factor), mask);
}

inline __m128i ScaleBlue128(__m128i p, std::uint16_t field, __m128i factor) {
    return _mm_mulhi_epu16(_mm_and_si128(p, _mm_set1_epi16(static_cast<short>(field))), factor);
}
#endif

// With kKeep, each source pixel is also copied to `kept` before its scaled value is written,
// so that the destination may be the source itself.
template <bool kKeep>
void Vector16(std::uint16_t* destination, const std::uint16_t* source, std::uint16_t* kept,
              std::size_t pixels, int level, Fields16 fields, int redShift, unsigned greenMask) {
    if (pixels == 0) return; // an empty row may come with null pointers, which memcpy forbids
    std::size_t i = 0;
    // The plain loop runs here instead of a bare copy so that bits outside the fields are cleared,
    // as at the other levels.
    if (level >= 256) {
        if constexpr (kKeep) std::memcpy(kept, source, pixels * 2);
        Plain16(destination, source, pixels, level, redShift, greenMask);
        return;
    }
#if defined(KIVO_BRIGHTNESS_AVX2)
    // With 45 pixels, AVX2 does 32, the SSE2 loop 8 more and the plain loop the last 5. Without
    // AVX2, i stays 0 and the next loop takes the row from its start.
    if (kHasAvx2) i = Scale16Avx2<kKeep>(destination, source, kept, pixels, level, fields);
#endif
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(level << 8));
    for (; i + 8 <= pixels; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if constexpr (kKeep) _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + i), p);
        const __m128i scaled = _mm_or_si128(_mm_or_si128(ScaleField128(p, fields.red, factor),
                                                         ScaleField128(p, fields.green, factor)),
                                            ScaleBlue128(p, fields.blue, factor));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), scaled);
    }
#else
    (void)fields;
#endif
    // The tail must be saved before Plain16 runs, since in the kept forms that call overwrites the
    // source.
    if constexpr (kKeep) std::memcpy(kept + i, source + i, (pixels - i) * 2);
    Plain16(destination + i, source + i, pixels - i, level, redShift, greenMask);
}

template <bool kKeep>
void VectorBytes(std::uint8_t* destination, const std::uint8_t* source, std::uint8_t* kept,
                 std::size_t bytes, int level) {
    if (bytes == 0) return; // as in Vector16
    if constexpr (kKeep) {
        // Full level changes no byte, and in this form destination and source are the same row, so
        // saving the copy is all there is to do.
        if (level >= 256) {
            std::memcpy(kept, source, bytes);
            return;
        }
    } else if (level >= 256) {
        // memcpy needs the two rows to be separate.
        std::memcpy(destination, source, bytes);
        return;
    }
    std::size_t i = 0;
#if defined(KIVO_BRIGHTNESS_AVX2)
    if (kHasAvx2) i = ScaleBytesAvx2<kKeep>(destination, source, kept, bytes, level);
#endif
#if defined(__SSE2__)
    const __m128i factor = _mm_set1_epi16(static_cast<short>(level << 8));
    const __m128i lowBytes = _mm_set1_epi16(0x00FF);
    for (; i + 16 <= bytes; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
        if constexpr (kKeep) _mm_storeu_si128(reinterpret_cast<__m128i*>(kept + i), v);
        const __m128i low = _mm_mulhi_epu16(_mm_and_si128(v, lowBytes), factor);
        // The odd bytes are moved down to be scaled, then back up by 8 to their own places.
        const __m128i high = _mm_mulhi_epu16(_mm_srli_epi16(v, 8), factor);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i),
                         _mm_or_si128(low, _mm_slli_epi16(high, 8)));
    }
#endif
    if constexpr (kKeep) std::memcpy(kept + i, source + i, bytes - i);
    BytesPlain(destination + i, source + i, bytes - i, level);
}

} // namespace

void Rgb565Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                 int level) {
    Plain16(destination, source, pixels, level, 11, 63u);
}
void Rgb565(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
            int level) {
    Vector16<false>(destination, source, nullptr, pixels, level, kRgb565, 11, 63u);
}
void Rgb555Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                 int level) {
    Plain16(destination, source, pixels, level, 10, 31u);
}
void Rgb555(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
            int level) {
    Vector16<false>(destination, source, nullptr, pixels, level, kRgb555, 10, 31u);
}

void BytesPlain(std::uint8_t* destination, const std::uint8_t* source, std::size_t bytes,
                int level) {
    for (std::size_t i = 0; i < bytes; ++i) {
        destination[i] = static_cast<std::uint8_t>(Scale(source[i], level));
    }
}

void Bytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t bytes, int level) {
    VectorBytes<false>(destination, source, nullptr, bytes, level);
}

// The row is passed as both destination and source; `kept` needs room for as many pixels and must
// not overlap it.
void Rgb565Kept(std::uint16_t* row, std::uint16_t* kept, std::size_t pixels, int level) {
    Vector16<true>(row, row, kept, pixels, level, kRgb565, 11, 63u);
}
void Rgb555Kept(std::uint16_t* row, std::uint16_t* kept, std::size_t pixels, int level) {
    Vector16<true>(row, row, kept, pixels, level, kRgb555, 10, 31u);
}
// The count is in bytes, not pixels: 640 pixels of 32 bits are 2560.
void BytesKept(std::uint8_t* row, std::uint8_t* kept, std::size_t bytes, int level) {
    VectorBytes<true>(row, row, kept, bytes, level);
}

} // namespace kivo::graphics::brightness
