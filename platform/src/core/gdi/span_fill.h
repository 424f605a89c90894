// Writes one raw pixel value over a run of pixels of a row: the inner loop of every solid
// box, bar and wide line GDI paints. The fast version stores whole 48-byte blocks of the
// repeated value (48 is a multiple of every pixel size, so each block starts on a pixel)
// and falls to memset where all bytes of the value are equal; the plain version writes
// pixel by pixel and is the reference the tests hold the fast one to.
#pragma once

#include <cstdint>

namespace kivo::gdi {

// The repeated value laid out once, for a painter that fills many spans with it.
class SpanFill {
  public:
    SpanFill(int bits_per_pixel, std::uint32_t raw);
    // Pixels 0 .. count - 1 of the row at `row`; formats below 8 bits start at the row's
    // first pixel.
    void operator()(std::uint8_t* row, int count) const;

  private:
    static constexpr int block_bytes = 48;
    int m_bits_per_pixel;
    std::uint32_t m_raw;
    bool m_bytewise = false; // a whole-byte format whose value's bytes are all equal
    bool m_blocks = false;   // any other whole-byte format
    std::uint8_t m_pattern[block_bytes] = {};
};

inline void fill_span(std::uint8_t* row, int count, int bits_per_pixel, std::uint32_t raw) {
    SpanFill(bits_per_pixel, raw)(row, count);
}

void fill_span_plain(std::uint8_t* row, int count, int bits_per_pixel, std::uint32_t raw);

} // namespace kivo::gdi
