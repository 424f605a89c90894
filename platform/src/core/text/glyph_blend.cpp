#include "core/text/glyph_blend.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <emmintrin.h>
#define KIVO_X86 1
#endif

namespace kivo::text {
namespace {

// ---- Plain loops: the reference for the SIMD set and the tails of its rows -------------

// RGB565 in the format's own precision, all three channels at once: the pixel is spread to
// 0000 0GGG GGG0 0000 RRRR R000 00BB BBBB, with gaps wide enough that a 5-bit weight
// multiplies each channel without carrying into the next. Weight 0 leaves a pixel, 32
// replaces it.
constexpr std::uint32_t spread_mask = 0x07E0F81F;
constexpr std::uint32_t spread(std::uint32_t pixel) {
    return (pixel | pixel << 16) & spread_mask;
}

void rgb565_plain(std::uint16_t* pixels, const std::uint8_t* coverage, int count,
                  std::uint16_t color) {
    const std::uint32_t over = spread(color);
    for (int i = 0; i < count; ++i) {
        const std::uint32_t weight = (coverage[i] + 4u) >> 3;
        const std::uint32_t under = spread(pixels[i]);
        const std::uint32_t mixed = (((over - under) * weight >> 5) + under) & spread_mask;
        pixels[i] = static_cast<std::uint16_t>(mixed | mixed >> 16);
    }
}

std::uint32_t mix8(std::uint32_t over, std::uint32_t under, std::uint32_t coverage) {
    const std::uint32_t sum = over * coverage + under * (255 - coverage) + 128;
    return (sum + (sum >> 8)) >> 8; // sum / 255, rounded
}

void xrgb8888_plain(std::uint32_t* pixels, const std::uint8_t* coverage, int count,
                    std::uint32_t color) {
    for (int i = 0; i < count; ++i) {
        const std::uint32_t under = pixels[i], c = coverage[i];
        pixels[i] = (under & 0xFF000000) | mix8(color >> 16 & 0xFF, under >> 16 & 0xFF, c) << 16 |
                    mix8(color >> 8 & 0xFF, under >> 8 & 0xFF, c) << 8 |
                    mix8(color & 0xFF, under & 0xFF, c);
    }
}

constexpr GlyphBlends plain_blends{"plain", rgb565_plain, xrgb8888_plain};

#if KIVO_X86

// ---- SSE2 -------------------------------------------------------------------------------

// RGB565, eight pixels a step, each channel in a 16-bit lane of its own: the spread form's
// mix is, channel by channel, pixel + ((color − pixel) × weight >> 5) with the shift
// rounding down, which a signed multiply and shift give exactly.
void rgb565_sse2(std::uint16_t* pixels, const std::uint8_t* coverage, int count,
                 std::uint16_t color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i ink = _mm_set1_epi16(static_cast<short>(color));
    const __m128i low5 = _mm_set1_epi16(0x1F), low6 = _mm_set1_epi16(0x3F);
    const __m128i ink_r = _mm_srli_epi16(ink, 11),
                  ink_g = _mm_and_si128(_mm_srli_epi16(ink, 5), low6),
                  ink_b = _mm_and_si128(ink, low5);
    const __m128i four = _mm_set1_epi16(4), none = zero, all = _mm_set1_epi16(32);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m128i c = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(coverage + i));
        const __m128i weight = _mm_srli_epi16(_mm_add_epi16(_mm_unpacklo_epi8(c, zero), four), 3);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(weight, none)) == 0xFFFF) continue;
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        if (_mm_movemask_epi8(_mm_cmpeq_epi16(weight, all)) == 0xFFFF) {
            _mm_storeu_si128(at, ink);
            continue;
        }
        const __m128i under = _mm_loadu_si128(at);
        const __m128i r = _mm_srli_epi16(under, 11);
        const __m128i g = _mm_and_si128(_mm_srli_epi16(under, 5), low6);
        const __m128i b = _mm_and_si128(under, low5);
        auto mix = [&](__m128i over, __m128i channel) {
            return _mm_add_epi16(
                channel, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(over, channel), weight), 5));
        };
        const __m128i mixed = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi16(mix(ink_r, r), 11), _mm_slli_epi16(mix(ink_g, g), 5)),
            mix(ink_b, b));
        _mm_storeu_si128(at, mixed);
    }
    rgb565_plain(pixels + i, coverage + i, count - i, color);
}

// XRGB8888, four pixels a step, each channel in a 16-bit lane: every product and sum of
// the mix fits in 16 bits. Coverage 0 leaves a vector, 255 gives the color under the
// pixels' own top bytes.
void xrgb8888_sse2(std::uint32_t* pixels, const std::uint8_t* coverage, int count,
                   std::uint32_t color) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i top = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    const __m128i ink = _mm_set1_epi32(static_cast<int>(color & 0xFFFFFF));
    const __m128i ink16 = _mm_unpacklo_epi8(ink, zero);
    const __m128i full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        std::uint32_t four;
        std::memcpy(&four, coverage + i, 4);
        if (four == 0) continue;
        auto* at = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i under = _mm_loadu_si128(at);
        if (four == 0xFFFFFFFFu) {
            _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(under, top), ink));
            continue;
        }
        // Each pixel's coverage in the four lanes of its channels.
        __m128i c = _mm_cvtsi32_si128(static_cast<int>(four));
        c = _mm_unpacklo_epi8(c, c);
        c = _mm_unpacklo_epi16(c, c);
        auto mix = [&](__m128i under16, __m128i c16) {
            const __m128i sum =
                _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(ink16, c16),
                                            _mm_mullo_epi16(under16, _mm_sub_epi16(full, c16))),
                              half);
            return _mm_srli_epi16(_mm_add_epi16(sum, _mm_srli_epi16(sum, 8)), 8);
        };
        const __m128i low = mix(_mm_unpacklo_epi8(under, zero), _mm_unpacklo_epi8(c, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(under, zero), _mm_unpackhi_epi8(c, zero));
        const __m128i mixed = _mm_packus_epi16(low, high);
        _mm_storeu_si128(at, _mm_or_si128(_mm_and_si128(under, top), _mm_andnot_si128(top, mixed)));
    }
    xrgb8888_plain(pixels + i, coverage + i, count - i, color);
}

constexpr GlyphBlends sse2_blends{"sse2", rgb565_sse2, xrgb8888_sse2};

#endif // KIVO_X86

} // namespace

const GlyphBlends& glyph_blends() {
#if KIVO_X86
    return sse2_blends;
#else
    return plain_blends;
#endif
}

std::vector<const GlyphBlends*> available_glyph_blends() {
    std::vector<const GlyphBlends*> sets{&plain_blends};
#if KIVO_X86
    sets.push_back(&sse2_blends);
#endif
    return sets;
}

} // namespace kivo::text
