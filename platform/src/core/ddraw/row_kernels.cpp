#include "core/ddraw/row_kernels.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KIVO_X86 1
#endif

namespace kivo::ddraw {
namespace {

// ---- Plain loops: the reference for the SIMD sets and the tails of their rows --------

template <typename P> void keyed_plain(P* dst, const P* src, int count, P key, P mask) {
    for (int i = 0; i < count; ++i)
        if ((src[i] & mask) != key) dst[i] = src[i];
}

// A block of keyed rows through a row function: the row function is inlined here, so
// each set of kernels gets its own block loop.
template <typename P, auto Row>
inline void keyed_block(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                        std::ptrdiff_t src_pitch, int width, int height, P key, P mask) {
    for (int y = 0; y < height; ++y)
        Row(reinterpret_cast<P*>(dst + dst_pitch * y), reinterpret_cast<const P*>(src + src_pitch * y),
            width, key, mask);
}

template <typename P> void fill_plain(P* dst, int count, P value) {
    for (int i = 0; i < count; ++i) dst[i] = value;
}

template <typename P> void reverse_plain(P* dst, const P* src, int count) {
    for (int i = 0; i < count; ++i) dst[i] = src[count - 1 - i];
}

template <typename P> void double_plain(P* dst, const P* src, int source_count) {
    for (int i = 0; i < source_count; ++i) dst[2 * i] = dst[2 * i + 1] = src[i];
}

template <typename P> void double_twice_plain(P* dst, P* dst2, const P* src, int source_count) {
    for (int i = 0; i < source_count; ++i) dst[2 * i] = dst[2 * i + 1] = dst2[2 * i] = dst2[2 * i + 1] = src[i];
}

// Small copies by overlapping moves of a fixed size, which the compiler turns into single
// loads and stores: a library call per run would cost more than most runs' bytes.
inline void copy_small(std::uint8_t* d, const std::uint8_t* s, std::size_t n) {
    if (n >= 16) {
        for (std::size_t i = 0; i + 16 < n; i += 16) std::memcpy(d + i, s + i, 16);
        std::memcpy(d + n - 16, s + n - 16, 16);
    } else if (n >= 8) {
        std::memcpy(d, s, 8);
        std::memcpy(d + n - 8, s + n - 8, 8);
    } else if (n >= 4) {
        std::memcpy(d, s, 4);
        std::memcpy(d + n - 4, s + n - 4, 4);
    } else if (n >= 2) {
        std::memcpy(d, s, 2);
        std::memcpy(d + n - 2, s + n - 2, 2);
    } else if (n == 1) {
        *d = *s;
    }
}

void copy_spans_plain(std::uint8_t* dst, const std::uint8_t* src, const ByteSpan* spans,
                      int count) {
    for (int i = 0; i < count; ++i) {
        const std::size_t n = static_cast<std::size_t>(spans[i].end - spans[i].start);
        if (n > 256) std::memcpy(dst + spans[i].start, src + spans[i].start, n);
        else copy_small(dst + spans[i].start, src + spans[i].start, n);
    }
}

void fill16_bytes(std::uint16_t* dst, int count, std::uint16_t value) {
    if ((value & 0xFF) == (value >> 8)) {
        std::memset(dst, value & 0xFF, static_cast<std::size_t>(count) * 2);
        return;
    }
    fill_plain(dst, count, value);
}

void fill32_bytes(std::uint32_t* dst, int count, std::uint32_t value) {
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

constexpr RowKernels plain_kernels{
    "plain",
    keyed_plain<std::uint16_t>, keyed_plain<std::uint32_t>,
    keyed_block16_plain, keyed_block32_plain,
    copy_spans_plain,
    fill16_bytes, fill32_bytes,
    reverse_plain<std::uint16_t>, reverse_plain<std::uint32_t>,
    double_plain<std::uint16_t>, double_plain<std::uint32_t>,
    double_twice_plain<std::uint16_t>, double_twice_plain<std::uint32_t>,
};

#if KIVO_X86

// ---- SSE2 (every x86-64 processor) ------------------------------------------------------

// Vectors whose pixels are all opaque are stored as they are and vectors that are all key
// are skipped, so that large opaque or transparent areas cost no read of the destination.
void keyed16_sse2(std::uint16_t* dst, const std::uint16_t* src, int count, std::uint16_t key,
                  std::uint16_t mask) {
    const __m128i k = _mm_set1_epi16(static_cast<short>(key));
    const __m128i m = _mm_set1_epi16(static_cast<short>(mask));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i is_key = _mm_cmpeq_epi16(_mm_and_si128(s, m), k);
        int bits = _mm_movemask_epi8(is_key);
        if (bits == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
        } else if (bits != 0xFFFF) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            __m128i mixed = _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), mixed);
        }
    }
    keyed_plain(dst + i, src + i, count - i, key, mask);
}

void keyed32_sse2(std::uint32_t* dst, const std::uint32_t* src, int count, std::uint32_t key,
                  std::uint32_t mask) {
    const __m128i k = _mm_set1_epi32(static_cast<int>(key));
    const __m128i m = _mm_set1_epi32(static_cast<int>(mask));
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(s, m), k);
        int bits = _mm_movemask_epi8(is_key);
        if (bits == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
        } else if (bits != 0xFFFF) {
            __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
            __m128i mixed = _mm_or_si128(_mm_and_si128(is_key, d), _mm_andnot_si128(is_key, s));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), mixed);
        }
    }
    keyed_plain(dst + i, src + i, count - i, key, mask);
}

void fill_vector_sse2(std::uint8_t* dst, std::size_t bytes, __m128i value) {
    alignas(16) std::uint8_t pattern[16];
    _mm_store_si128(reinterpret_cast<__m128i*>(pattern), value);
    std::size_t i = 0;
    for (; i + 64 <= bytes; i += 64) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), value);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), value);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 32), value);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 48), value);
    }
    for (; i + 16 <= bytes; i += 16) _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), value);
    std::memcpy(dst + i, pattern, bytes - i);
}

void fill16_sse2(std::uint16_t* dst, int count, std::uint16_t value) {
    if ((value & 0xFF) == (value >> 8) || count < 16) return fill16_bytes(dst, count, value);
    fill_vector_sse2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 2,
                     _mm_set1_epi16(static_cast<short>(value)));
}

void fill32_sse2(std::uint32_t* dst, int count, std::uint32_t value) {
    if (value == (value & 0xFF) * 0x01010101u || count < 8) return fill32_bytes(dst, count, value);
    fill_vector_sse2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 4,
                     _mm_set1_epi32(static_cast<int>(value)));
}

void reverse16_sse2(std::uint16_t* dst, const std::uint16_t* src, int count) {
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + count - i - 8));
        s = _mm_shufflelo_epi16(s, _MM_SHUFFLE(0, 1, 2, 3));
        s = _mm_shufflehi_epi16(s, _MM_SHUFFLE(0, 1, 2, 3));
        s = _mm_shuffle_epi32(s, _MM_SHUFFLE(1, 0, 3, 2));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
    }
    for (; i < count; ++i) dst[i] = src[count - 1 - i];
}

void reverse32_sse2(std::uint32_t* dst, const std::uint32_t* src, int count) {
    int i = 0;
    for (; i + 4 <= count; i += 4) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + count - i - 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_shuffle_epi32(s, _MM_SHUFFLE(0, 1, 2, 3)));
    }
    for (; i < count; ++i) dst[i] = src[count - 1 - i];
}

void double16_sse2(std::uint16_t* dst, const std::uint16_t* src, int source_count) {
    int i = 0;
    for (; i + 8 <= source_count; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), _mm_unpacklo_epi16(s, s));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 8), _mm_unpackhi_epi16(s, s));
    }
    double_plain(dst + 2 * i, src + i, source_count - i);
}

void double32_sse2(std::uint32_t* dst, const std::uint32_t* src, int source_count) {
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
    keyed_block<std::uint16_t, keyed16_sse2>(d, dp, s, sp, w, h, key, mask);
}
void keyed_block32_sse2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                        std::ptrdiff_t sp, int w, int h, std::uint32_t key, std::uint32_t mask) {
    keyed_block<std::uint32_t, keyed32_sse2>(d, dp, s, sp, w, h, key, mask);
}

void double_twice16_sse2(std::uint16_t* dst, std::uint16_t* dst2, const std::uint16_t* src,
                         int source_count) {
    int i = 0;
    for (; i + 8 <= source_count; i += 8) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i low = _mm_unpacklo_epi16(s, s), high = _mm_unpackhi_epi16(s, s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 2 * i + 8), high);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst2 + 2 * i), low);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst2 + 2 * i + 8), high);
    }
    double_twice_plain(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
}

void double_twice32_sse2(std::uint32_t* dst, std::uint32_t* dst2, const std::uint32_t* src,
                         int source_count) {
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

constexpr RowKernels sse2_kernels{
    "sse2",
    keyed16_sse2, keyed32_sse2,
    keyed_block16_sse2, keyed_block32_sse2,
    copy_spans_plain,
    fill16_sse2, fill32_sse2,
    reverse16_sse2, reverse32_sse2,
    double16_sse2, double32_sse2,
    double_twice16_sse2, double_twice32_sse2,
};

// ---- AVX2 -------------------------------------------------------------------------------

#define KIVO_AVX2 __attribute__((target("avx2")))
// Inlined into the block loops below, which share its target.
#define KIVO_AVX2_INLINE __attribute__((target("avx2"), always_inline)) inline

KIVO_AVX2_INLINE void keyed16_avx2(std::uint16_t* dst, const std::uint16_t* src, int count,
                            std::uint16_t key, std::uint16_t mask) {
    const __m256i k = _mm256_set1_epi16(static_cast<short>(key));
    const __m256i m = _mm256_set1_epi16(static_cast<short>(mask));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i is_key = _mm256_cmpeq_epi16(_mm256_and_si256(s, m), k);
        unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(is_key));
        if (bits == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
        } else if (bits != 0xFFFFFFFFu) {
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                _mm256_blendv_epi8(s, d, is_key));
        }
    }
    if (i + 8 <= count) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i is_key = _mm_cmpeq_epi16(_mm_and_si128(s, _mm256_castsi256_si128(m)),
                                         _mm256_castsi256_si128(k));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_blendv_epi8(s, d, is_key));
        i += 8;
    }
    for (; i < count; ++i)
        if ((src[i] & mask) != key) dst[i] = src[i];
}

KIVO_AVX2_INLINE void keyed32_avx2(std::uint32_t* dst, const std::uint32_t* src, int count,
                            std::uint32_t key, std::uint32_t mask) {
    const __m256i k = _mm256_set1_epi32(static_cast<int>(key));
    const __m256i m = _mm256_set1_epi32(static_cast<int>(mask));
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i is_key = _mm256_cmpeq_epi32(_mm256_and_si256(s, m), k);
        unsigned bits = static_cast<unsigned>(_mm256_movemask_epi8(is_key));
        if (bits == 0) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
        } else if (bits != 0xFFFFFFFFu) {
            __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                                _mm256_blendv_epi8(s, d, is_key));
        }
    }
    if (i + 4 <= count) {
        __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        __m128i is_key = _mm_cmpeq_epi32(_mm_and_si128(s, _mm256_castsi256_si128(m)),
                                         _mm256_castsi256_si128(k));
        __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_blendv_epi8(s, d, is_key));
        i += 4;
    }
    for (; i < count; ++i)
        if ((src[i] & mask) != key) dst[i] = src[i];
}

KIVO_AVX2 void fill_vector_avx2(std::uint8_t* dst, std::size_t bytes, __m256i value) {
    alignas(32) std::uint8_t pattern[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(pattern), value);
    std::size_t i = 0;
    for (; i + 128 <= bytes; i += 128) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 32), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 64), value);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i + 96), value);
    }
    for (; i + 32 <= bytes; i += 32) _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), value);
    std::memcpy(dst + i, pattern, bytes - i);
}

KIVO_AVX2 void fill16_avx2(std::uint16_t* dst, int count, std::uint16_t value) {
    if ((value & 0xFF) == (value >> 8) || count < 16) return fill16_bytes(dst, count, value);
    fill_vector_avx2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 2,
                     _mm256_set1_epi16(static_cast<short>(value)));
}

KIVO_AVX2 void fill32_avx2(std::uint32_t* dst, int count, std::uint32_t value) {
    if (value == (value & 0xFF) * 0x01010101u || count < 8) return fill32_bytes(dst, count, value);
    fill_vector_avx2(reinterpret_cast<std::uint8_t*>(dst), static_cast<std::size_t>(count) * 4,
                     _mm256_set1_epi32(static_cast<int>(value)));
}

KIVO_AVX2 void reverse16_avx2(std::uint16_t* dst, const std::uint16_t* src, int count) {
    const __m256i swap_words = _mm256_setr_epi8(14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5, 2, 3,
                                                0, 1, 14, 15, 12, 13, 10, 11, 8, 9, 6, 7, 4, 5,
                                                2, 3, 0, 1);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + count - i - 16));
        s = _mm256_shuffle_epi8(s, swap_words);
        s = _mm256_permute4x64_epi64(s, _MM_SHUFFLE(1, 0, 3, 2));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
    }
    reverse16_sse2(dst + i, src, count - i);
}

KIVO_AVX2 void reverse32_avx2(std::uint32_t* dst, const std::uint32_t* src, int count) {
    const __m256i backwards = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    int i = 0;
    for (; i + 8 <= count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + count - i - 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_permutevar8x32_epi32(s, backwards));
    }
    reverse32_sse2(dst + i, src, count - i);
}

KIVO_AVX2 void double16_avx2(std::uint16_t* dst, const std::uint16_t* src, int source_count) {
    int i = 0;
    for (; i + 16 <= source_count; i += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i low = _mm256_unpacklo_epi16(s, s), high = _mm256_unpackhi_epi16(s, s);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i),
                            _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i + 16),
                            _mm256_permute2x128_si256(low, high, 0x31));
    }
    double16_sse2(dst + 2 * i, src + i, source_count - i);
}

KIVO_AVX2 void double32_avx2(std::uint32_t* dst, const std::uint32_t* src, int source_count) {
    int i = 0;
    for (; i + 8 <= source_count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i low = _mm256_unpacklo_epi32(s, s), high = _mm256_unpackhi_epi32(s, s);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i),
                            _mm256_permute2x128_si256(low, high, 0x20));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i + 8),
                            _mm256_permute2x128_si256(low, high, 0x31));
    }
    double32_sse2(dst + 2 * i, src + i, source_count - i);
}

KIVO_AVX2 void keyed_block16_avx2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                                  std::ptrdiff_t sp, int w, int h, std::uint16_t key,
                                  std::uint16_t mask) {
    for (int y = 0; y < h; ++y)
        keyed16_avx2(reinterpret_cast<std::uint16_t*>(d + dp * y),
                     reinterpret_cast<const std::uint16_t*>(s + sp * y), w, key, mask);
}
KIVO_AVX2 void keyed_block32_avx2(std::uint8_t* d, std::ptrdiff_t dp, const std::uint8_t* s,
                                  std::ptrdiff_t sp, int w, int h, std::uint32_t key,
                                  std::uint32_t mask) {
    for (int y = 0; y < h; ++y)
        keyed32_avx2(reinterpret_cast<std::uint32_t*>(d + dp * y),
                     reinterpret_cast<const std::uint32_t*>(s + sp * y), w, key, mask);
}

KIVO_AVX2 void double_twice16_avx2(std::uint16_t* dst, std::uint16_t* dst2,
                                   const std::uint16_t* src, int source_count) {
    int i = 0;
    for (; i + 16 <= source_count; i += 16) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i low = _mm256_unpacklo_epi16(s, s), high = _mm256_unpackhi_epi16(s, s);
        __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
        __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i + 16), second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst2 + 2 * i), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst2 + 2 * i + 16), second);
    }
    double_twice16_sse2(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
}

KIVO_AVX2 void double_twice32_avx2(std::uint32_t* dst, std::uint32_t* dst2,
                                   const std::uint32_t* src, int source_count) {
    int i = 0;
    for (; i + 8 <= source_count; i += 8) {
        __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        __m256i low = _mm256_unpacklo_epi32(s, s), high = _mm256_unpackhi_epi32(s, s);
        __m256i first = _mm256_permute2x128_si256(low, high, 0x20);
        __m256i second = _mm256_permute2x128_si256(low, high, 0x31);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + 2 * i + 8), second);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst2 + 2 * i), first);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst2 + 2 * i + 8), second);
    }
    double_twice32_sse2(dst + 2 * i, dst2 + 2 * i, src + i, source_count - i);
}

KIVO_AVX2 void copy_spans_avx2(std::uint8_t* dst, const std::uint8_t* src, const ByteSpan* spans,
                               int count) {
    for (int i = 0; i < count; ++i) {
        std::uint8_t* d = dst + spans[i].start;
        const std::uint8_t* s = src + spans[i].start;
        const std::size_t n = static_cast<std::size_t>(spans[i].end - spans[i].start);
        if (n < 32) {
            copy_small(d, s, n);
            continue;
        }
        for (std::size_t at = 0; at + 32 < n; at += 32)
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + at),
                                _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + at)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
    }
}

constexpr RowKernels avx2_kernels{
    "avx2",
    keyed16_avx2, keyed32_avx2,
    keyed_block16_avx2, keyed_block32_avx2,
    copy_spans_avx2,
    fill16_avx2, fill32_avx2,
    reverse16_avx2, reverse32_avx2,
    double16_avx2, double32_avx2,
    double_twice16_avx2, double_twice32_avx2,
};

bool has_avx2() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2");
}

#endif // KIVO_X86

} // namespace

const RowKernels& row_kernels() {
#if KIVO_X86
    static const RowKernels& chosen = has_avx2() ? avx2_kernels : sse2_kernels;
    return chosen;
#else
    return plain_kernels;
#endif
}

std::vector<const RowKernels*> available_row_kernels() {
    std::vector<const RowKernels*> sets{&plain_kernels};
#if KIVO_X86
    sets.push_back(&sse2_kernels);
    if (has_avx2()) sets.push_back(&avx2_kernels);
#endif
    return sets;
}

} // namespace kivo::ddraw
