// The keyed copy of a block of rows under one source key at one depth, every pixel tested,
// with its kernel chosen once (a surface chooses when its key is set) rather than at every
// blit: a small sprite's pixels cost no more than the choice.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/ddraw/source_key.h"

namespace kivo::ddraw {

class KeyedBlock {
  public:
    KeyedBlock(int bytes_per_pixel, const SourceKey& key);

    const SourceKey& key() const { return m_key; }
    int bytes_per_pixel() const { return m_bytes; }

    // Copies the pixels of a width × height block that the key does not leave out; rows
    // are `pitch` bytes apart, and source and destination do not overlap.
    void operator()(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                    std::ptrdiff_t src_pitch, int width, int height) const {
        if (m_block16)
            m_block16(dst, dst_pitch, src, src_pitch, width, height, m_key16, m_mask16);
        else if (m_block32)
            m_block32(dst, dst_pitch, src, src_pitch, width, height, m_key32, m_mask32);
        else
            copy_any(dst, dst_pitch, src, src_pitch, width, height);
    }

  private:
    // Keys of a range of values and depths of 1 or 3 bytes, pixel by pixel.
    void copy_any(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                  std::ptrdiff_t src_pitch, int width, int height) const;

    SourceKey m_key;
    int m_bytes;
    void (*m_block16)(std::uint8_t*, std::ptrdiff_t, const std::uint8_t*, std::ptrdiff_t, int, int,
                      std::uint16_t, std::uint16_t) = nullptr;
    void (*m_block32)(std::uint8_t*, std::ptrdiff_t, const std::uint8_t*, std::ptrdiff_t, int, int,
                      std::uint32_t, std::uint32_t) = nullptr;
    std::uint16_t m_key16 = 0, m_mask16 = 0;
    std::uint32_t m_key32 = 0, m_mask32 = 0;
};

} // namespace kivo::ddraw
