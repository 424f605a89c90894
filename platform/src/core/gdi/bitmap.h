// Bitmaps: DIB sections (pixel memory that the program reads and writes through the bits
// pointer, rows DWORD-aligned, top-down or bottom-up, any masks) and device-dependent
// bitmaps (the screen's format or monochrome, rows WORD-aligned, no bits pointer).
//
// Creation checks every size: a bitmap whose rows or whole image would not fit the
// arithmetic, or would pass the size limit, is refused rather than allocated short.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/base/geometry.h"
#include "core/gdi/objects.h"
#include "core/pixels/pixel_format.h"

namespace kivo::gdi {

struct BitmapShape {
    int width = 0;
    int height = 0; // always positive
    PixelFormat format;
    bool top_down = true;              // DIB sections may be bottom-up
    bool dib_section = false;          // DWORD rows and a bits pointer; else WORD rows
    bool monochrome = false;           // a 1-bit device bitmap: colors map by the background color
    std::vector<PaletteEntry> palette; // indexed formats
    std::uint32_t compression = 0;     // kept for GetObject of DIB sections (0 or bit fields)
};

class Bitmap final : public GdiObject {
  public:
    // The largest pixel memory one bitmap may have.
    static constexpr std::uint64_t max_bytes = std::uint64_t{1} << 30;

    // Null when the shape's sizes are out of range or the memory cannot be had.
    static std::shared_ptr<Bitmap> create(BitmapShape shape);
    ~Bitmap() override;

    ObjectKind kind() const override { return ObjectKind::bitmap; }

    const BitmapShape& shape() const { return m_shape; }
    Size size() const { return {m_shape.width, m_shape.height}; }
    int bits_per_pixel() const { return m_shape.format.bits_per_pixel; }
    std::size_t stride() const { return m_stride; } // bytes per memory row
    std::size_t byte_size() const { return m_stride * static_cast<std::size_t>(m_shape.height); }
    std::uint8_t* memory() const { return m_memory; } // the first memory row

    // The pixels, top row first (a bottom-up bitmap is viewed with a negative pitch).
    PixelView view() const;

    static std::uint64_t row_bytes(int width, int bits_per_pixel, int alignment);

  private:
    Bitmap(BitmapShape shape, std::size_t stride, std::uint8_t* memory, std::size_t allocated)
        : m_shape(std::move(shape)), m_stride(stride), m_memory(memory), m_allocated(allocated) {}

    BitmapShape m_shape;
    std::size_t m_stride;
    std::uint8_t* m_memory;
    std::size_t m_allocated; // bytes, as the memory was allocated
};

// The colors an indexed bitmap gets when nobody gives it any: the 20 colors of the
// default palette for 4 and 8 bits, black and white for 1 bit.
std::vector<PaletteEntry> default_palette();
std::vector<PaletteEntry> monochrome_palette();

} // namespace kivo::gdi
