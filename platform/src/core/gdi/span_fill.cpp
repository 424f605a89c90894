#include "core/gdi/span_fill.h"

#include <cstddef>
#include <cstring>

#include "core/pixels/pixel_codec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::gdi {
namespace {

constexpr std::size_t block_bytes = 48;

// Whole blocks from `pattern`, then the part of a block that is left.
void store_blocks(std::uint8_t* dst, std::size_t bytes, const std::uint8_t* pattern) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 32));
    for (; i + block_bytes <= bytes; i += block_bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
    }
#else
    for (; i + block_bytes <= bytes; i += block_bytes)
        std::memcpy(dst + i, pattern, block_bytes);
#endif
    std::memcpy(dst + i, pattern, bytes - i);
}

bool all_bytes_equal(const std::uint8_t* bytes, int count) {
    for (int i = 1; i < count; ++i)
        if (bytes[i] != bytes[0]) return false;
    return true;
}

} // namespace

void fill_span_plain(std::uint8_t* row, int count, int bits_per_pixel, std::uint32_t raw) {
    for (int x = 0; x < count; ++x)
        store_pixel(row, x, bits_per_pixel, raw);
}

void fill_span(std::uint8_t* row, int count, int bits_per_pixel, std::uint32_t raw) {
    if (count <= 0) return;
    if (bits_per_pixel != 8 && bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32)
        return fill_span_plain(row, count, bits_per_pixel, raw);
    const int pixel_bytes = bits_per_pixel / 8;
    const std::size_t bytes =
        static_cast<std::size_t>(count) * static_cast<std::size_t>(pixel_bytes);
    // The pattern is written by the plain store, so both versions lay out the value's bytes
    // the same way.
    std::uint8_t pattern[block_bytes];
    fill_span_plain(pattern, static_cast<int>(block_bytes) / pixel_bytes, bits_per_pixel, raw);
    if (all_bytes_equal(pattern, pixel_bytes)) {
        std::memset(row, pattern[0], bytes);
        return;
    }
    store_blocks(row, bytes, pattern);
}

} // namespace kivo::gdi
