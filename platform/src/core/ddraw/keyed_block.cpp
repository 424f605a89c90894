/*
 * Picks a block kernel for one key and depth up front, and supplies the pixel-by-pixel path for
 * what the kernels do not cover. When neither the 16-bit nor the 32-bit kernel is set, the call
 * operator falls back to copy_any.
 */
#include "core/ddraw/keyed_block.h"

#include "core/ddraw/pixel_access.h"
#include "core/ddraw/row_kernels.h"

namespace kivo::ddraw {

KeyedBlock::KeyedBlock(int bytes_per_pixel, const SourceKey& key)
    : m_key(key), m_bytes(bytes_per_pixel) {
    if (!key.is_single()) return;
    const RowKernels& kernels = row_kernels();
    if (bytes_per_pixel == 2) {
        m_block16 = kernels.keyed_block16;
        // The kernels mask only the source pixel, so key bits outside the mask must be cleared
        // here, or no pixel would ever match.
        m_key16 = static_cast<std::uint16_t>(key.low & key.mask);
        m_mask16 = static_cast<std::uint16_t>(key.mask);
    } else if (bytes_per_pixel == 4) {
        m_block32 = kernels.keyed_block32;
        m_key32 = key.low & key.mask;
        m_mask32 = key.mask;
    }
}

void KeyedBlock::copy_any(std::uint8_t* dst, std::ptrdiff_t dst_pitch, const std::uint8_t* src,
                          std::ptrdiff_t src_pitch, int width, int height) const {
    for (int y = 0; y < height; ++y) {
        std::uint8_t* d = dst + dst_pitch * y;
        const std::uint8_t* s = src + src_pitch * y;
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = load_pixel(s + x * m_bytes, m_bytes);
            if (!m_key.leaves_out(p)) store_pixel(d + x * m_bytes, m_bytes, p);
        }
    }
}

} // namespace kivo::ddraw
