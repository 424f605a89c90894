/*
 * Fills runs of pixels with one raw value. The constructor lays out a 48-byte pattern and picks
 * the method once; each call then uses memset, copies whole blocks, or stores pixel by pixel.
 */
#include "core/gdi/span_fill.h"

#include <cstddef>
#include <cstring>

#include "core/pixels/pixel_codec.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kivo::gdi {
namespace {

// Divisible by 1, 2, 3 and 4, so each block ends on a pixel boundary: 16 pixels of 3 bytes or 12
// of 4. It also equals three SSE2 registers.
constexpr std::size_t block_bytes = 48;

// Whole blocks from `pattern`, then the part of a block that is left.
void store_blocks(std::uint8_t* dst, std::size_t bytes, const std::uint8_t* pattern) {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 16));
    const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pattern + 32));
    // Unaligned stores, since a run may begin at any pixel of a row.
    for (; i + block_bytes <= bytes; i += block_bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), a);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 16), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i + 32), c);
    }
#else
    for (; i + block_bytes <= bytes; i += block_bytes)
        std::memcpy(dst + i, pattern, block_bytes);
#endif
    // Fewer than 48 bytes remain: 20 pixels of 3 bytes are 60 bytes, one block and a tail of 12.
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

SpanFill::SpanFill(int bits_per_pixel, std::uint32_t raw)
    : m_bits_per_pixel(bits_per_pixel), m_raw(raw) {
    if (bits_per_pixel != 8 && bits_per_pixel != 16 && bits_per_pixel != 24 && bits_per_pixel != 32)
        return;
    const int pixel_bytes = bits_per_pixel / 8;
    // The pattern is written by the plain store, so both versions lay out the value's bytes
    // the same way.
    fill_span_plain(m_pattern, block_bytes / pixel_bytes, bits_per_pixel, raw);
    // 0x808080 at 24 bits repeats one byte and suits memset; 0x0000FF does not. At 8 bits there is
    // only one byte to compare, so this is true.
    m_bytewise = all_bytes_equal(m_pattern, pixel_bytes);
    m_blocks = !m_bytewise;
}

void SpanFill::operator()(std::uint8_t* row, int count) const {
    // A negative count would turn into a huge size in the conversion below.
    if (count <= 0) return;
    const std::size_t bytes =
        static_cast<std::size_t>(count) * static_cast<std::size_t>(m_bits_per_pixel / 8);
    if (m_bytewise)
        std::memset(row, m_pattern[0], bytes);
    else if (m_blocks)
        store_blocks(row, bytes, m_pattern);
    else
        fill_span_plain(row, count, m_bits_per_pixel, m_raw);
}

} // namespace kivo::gdi
