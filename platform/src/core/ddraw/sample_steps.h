// The source offsets that consecutive destination offsets of a stretch sample, walked by
// additions. Each step gives exactly what sample_offset gives for the next offset, but a
// stretch pays one division for its first row or column instead of one for every row and
// column (a 64-bit division costs more than the pixels of a short row).
#pragma once

#include <cstdint>

namespace kivo::ddraw {

class SampleSteps {
  public:
    // Starts at destination offset `o` (0 .. dest_length - 1); each step moves it by one
    // towards larger offsets, or towards smaller ones when `backward`.
    SampleSteps(int o, int source_length, int dest_length, bool backward)
        : m_denominator(2 * static_cast<std::int64_t>(dest_length)),
          m_whole(source_length / dest_length),
          m_part(2 * static_cast<std::int64_t>(source_length % dest_length)), m_backward(backward) {
        const std::int64_t numerator = (2 * static_cast<std::int64_t>(o) + 1) * source_length;
        m_value = static_cast<int>(numerator / m_denominator);
        m_remainder = numerator % m_denominator;
    }

    int value() const { return m_value; }

    // The source offset of the next destination offset.
    int next() {
        if (m_backward) {
            m_value -= m_whole;
            m_remainder -= m_part;
            if (m_remainder < 0) {
                m_remainder += m_denominator;
                --m_value;
            }
        } else {
            m_value += m_whole;
            m_remainder += m_part;
            if (m_remainder >= m_denominator) {
                m_remainder -= m_denominator;
                ++m_value;
            }
        }
        return m_value;
    }

  private:
    // value = numerator / denominator with numerator = (2o + 1) × source length and
    // denominator = 2 × dest length; a step adds or takes 2 × source length.
    std::int64_t m_denominator;
    int m_whole;
    std::int64_t m_part;
    bool m_backward;
    int m_value = 0;
    std::int64_t m_remainder = 0;
};

} // namespace kivo::ddraw
