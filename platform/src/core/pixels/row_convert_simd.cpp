// SIMD row converters for the copies that sit on the frame path: 24-bit DIBs onto 16- and
// 32-bit surfaces, and 16-bit full-screen frames to the 32 bits the display shows. Each is chosen
// at run time from what the processor reports, and each leaves the last pixels of a row to the
// plain converter, so no load reads past the row.
#include "core/pixels/row_convert_portable.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIVO_X86_SIMD 1
#endif

namespace kivo::rows::simd {

#ifdef KIVO_X86_SIMD
namespace {

// Spreads four 3-byte pixels of a 16-byte lane into four 0x00RRGGBB words.
#define KIVO_BGR24_SPREAD 0, 1, 2, -128, 3, 4, 5, -128, 6, 7, 8, -128, 9, 10, 11, -128

// Two runs of four 24-bit pixels, at `lo` and `hi`, as eight 0x00RRGGBB words (the low
// lane from `lo`). Each run reads 16 bytes, 4 past its 12.
__attribute__((target("avx2"))) inline __m256i load_bgr24_pair(const std::uint8_t* lo,
                                                               const std::uint8_t* hi) {
    const __m256i spread = _mm256_setr_epi8(KIVO_BGR24_SPREAD, KIVO_BGR24_SPREAD);
    __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lo));
    __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(hi));
    return _mm256_shuffle_epi8(_mm256_inserti128_si256(_mm256_castsi128_si256(a), b, 1), spread);
}

__attribute__((target("avx2"))) inline __m256i pack565(__m256i c) {
    __m256i r = _mm256_and_si256(_mm256_srli_epi32(c, 8), _mm256_set1_epi32(0xF800));
    __m256i g = _mm256_and_si256(_mm256_srli_epi32(c, 5), _mm256_set1_epi32(0x07E0));
    __m256i b = _mm256_and_si256(_mm256_srli_epi32(c, 3), _mm256_set1_epi32(0x001F));
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

__attribute__((target("avx2"))) inline __m256i pack555(__m256i c) {
    __m256i r = _mm256_and_si256(_mm256_srli_epi32(c, 9), _mm256_set1_epi32(0x7C00));
    __m256i g = _mm256_and_si256(_mm256_srli_epi32(c, 6), _mm256_set1_epi32(0x03E0));
    __m256i b = _mm256_and_si256(_mm256_srli_epi32(c, 3), _mm256_set1_epi32(0x001F));
    return _mm256_or_si256(_mm256_or_si256(r, g), b);
}

__attribute__((target("avx2"))) inline void block8_bgr24_to_xrgb8888(const std::uint8_t* s,
                                                                     std::uint8_t* d) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), load_bgr24_pair(s, s + 12));
}

template <__m256i (*Pack)(__m256i)>
__attribute__((target("avx2"))) inline void block16_bgr24_to_16(const std::uint8_t* p,
                                                                std::uint8_t* d) {
    __m256i a = Pack(load_bgr24_pair(p, p + 24));
    __m256i b = Pack(load_bgr24_pair(p + 12, p + 36));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_packus_epi32(a, b));
}

__attribute__((target("avx2"))) void avx2_bgr24_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d,
                                                            int count) {
    // Eight pixels read 28 bytes; the last block is moved back so that it ends 2 pixels
    // before the row does, and the plain converter writes those two.
    if (count < 10) return kivo::rows::bgr24_to_xrgb8888(s, d, count);
    int i = 0;
    for (; i + 10 <= count; i += 8)
        block8_bgr24_to_xrgb8888(s + 3 * i, d + 4 * i);
    if (i < count - 2) block8_bgr24_to_xrgb8888(s + 3 * (count - 10), d + 4 * (count - 10));
    kivo::rows::bgr24_to_xrgb8888(s + 3 * (count - 2), d + 4 * (count - 2), 2);
}

// Sixteen pixels at a time: pixels 0-3 and 8-11 in one vector, 4-7 and 12-15 in the
// other, so that packing the two keeps the pixels in order without a lane exchange.
template <__m256i (*Pack)(__m256i)>
__attribute__((target("avx2"))) void
avx2_bgr24_to_16(const std::uint8_t* s, std::uint8_t* d, int count,
                 void (*tail)(const std::uint8_t*, std::uint8_t*, int)) {
    // Sixteen pixels read 52 bytes of the 48 they cover; as above, the last block ends 2
    // pixels early and the plain converter writes those.
    if (count < 18) return tail(s, d, count);
    int i = 0;
    for (; i + 18 <= count; i += 16)
        block16_bgr24_to_16<Pack>(s + 3 * i, d + 2 * i);
    if (i < count - 2) block16_bgr24_to_16<Pack>(s + 3 * (count - 18), d + 2 * (count - 18));
    tail(s + 3 * (count - 2), d + 2 * (count - 2), 2);
}

__attribute__((target("avx2"))) void avx2_bgr24_to_rgb565(const std::uint8_t* s, std::uint8_t* d,
                                                          int count) {
    avx2_bgr24_to_16<pack565>(s, d, count, kivo::rows::bgr24_to_rgb565);
}

__attribute__((target("avx2"))) void avx2_bgr24_to_rgb555(const std::uint8_t* s, std::uint8_t* d,
                                                          int count) {
    avx2_bgr24_to_16<pack555>(s, d, count, kivo::rows::bgr24_to_rgb555);
}

__attribute__((target("avx2"))) void avx2_xrgb8888_to_rgb565(const std::uint8_t* s, std::uint8_t* d,
                                                             int count) {
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i a = pack565(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i)));
        __m256i b = pack565(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + 4 * i + 32)));
        __m256i packed = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 2 * i), packed);
    }
    kivo::rows::xrgb8888_to_rgb565(s + 4 * i, d + 2 * i, count - i);
}

// Eight RGB565 pixels to eight 0x00RRGGBB words, each field's top bits repeated into its
// low ones; the frame path of 16-bit full screen.
__attribute__((target("sse2"))) void sse2_rgb565_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d,
                                                             int count) {
    const __m128i six_bits = _mm_set1_epi16(0x3F);
    const __m128i five_bits = _mm_set1_epi16(0x1F);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 2 * i));
        const __m128i r = _mm_srli_epi16(p, 11);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), six_bits);
        const __m128i b = _mm_and_si128(p, five_bits);
        const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
        const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
        const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
        const __m128i blue_green = _mm_or_si128(b8, _mm_slli_epi16(g8, 8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i), _mm_unpacklo_epi16(blue_green, r8));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 4 * i + 16),
                         _mm_unpackhi_epi16(blue_green, r8));
    }
    kivo::rows::rgb565_to_xrgb8888(s + 2 * i, d + 4 * i, count - i);
}

bool has_avx2() {
    static const bool yes = __builtin_cpu_supports("avx2");
    return yes;
}

} // namespace

Converter rgb565_to_xrgb8888() {
    static const bool has_sse2 = __builtin_cpu_supports("sse2");
    return has_sse2 ? sse2_rgb565_to_xrgb8888 : nullptr;
}

Converter bgr24_to_xrgb8888() {
    return has_avx2() ? avx2_bgr24_to_xrgb8888 : nullptr;
}
Converter bgr24_to_rgb565() {
    return has_avx2() ? avx2_bgr24_to_rgb565 : nullptr;
}
Converter bgr24_to_rgb555() {
    return has_avx2() ? avx2_bgr24_to_rgb555 : nullptr;
}
Converter xrgb8888_to_rgb565() {
    return has_avx2() ? avx2_xrgb8888_to_rgb565 : nullptr;
}

#else

Converter bgr24_to_xrgb8888() {
    return nullptr;
}
Converter bgr24_to_rgb565() {
    return nullptr;
}
Converter bgr24_to_rgb555() {
    return nullptr;
}
Converter xrgb8888_to_rgb565() {
    return nullptr;
}
Converter rgb565_to_xrgb8888() {
    return nullptr;
}

#endif

} // namespace kivo::rows::simd
