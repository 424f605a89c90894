#include "core/gdi/bitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace kivo::gdi {
namespace {
// Row starts on 32-byte boundaries when the stride allows, for the row converters.
constexpr std::size_t memory_alignment = 32;

// Pixel memory from this size on is mapped straight from the system: its pages come
// zero-filled and take no memory until they are written, so a large bitmap costs only the
// rows that are drawn into it (a small file may claim a picture of 1 GiB). Smaller memory
// comes from the heap and is cleared here.
constexpr std::size_t mapped_from = std::size_t{256} << 10;

std::uint8_t* allocate_zeroed(std::size_t bytes) {
    if (bytes >= mapped_from) {
        void* mapped =
            ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        return mapped == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(mapped);
    }
    auto* memory = static_cast<std::uint8_t*>(std::aligned_alloc(memory_alignment, bytes));
    if (memory) std::memset(memory, 0, bytes);
    return memory;
}

void release(std::uint8_t* memory, std::size_t bytes) {
    if (bytes >= mapped_from)
        ::munmap(memory, bytes);
    else
        std::free(memory);
}
} // namespace

std::uint64_t Bitmap::row_bytes(int width, int bits_per_pixel, int alignment) {
    std::uint64_t bits =
        static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bits_per_pixel);
    std::uint64_t unit = static_cast<std::uint64_t>(alignment) * 8;
    return (bits + unit - 1) / unit * static_cast<std::uint64_t>(alignment);
}

std::shared_ptr<Bitmap> Bitmap::create(BitmapShape shape) {
    if (shape.width <= 0 || shape.height <= 0) return nullptr;
    switch (shape.format.bits_per_pixel) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return nullptr;
    }
    std::uint64_t stride =
        row_bytes(shape.width, shape.format.bits_per_pixel, shape.dib_section ? 4 : 2);
    std::uint64_t total = stride * static_cast<std::uint64_t>(shape.height);
    if (stride == 0 || total > max_bytes) return nullptr;
    std::size_t allocated = (static_cast<std::size_t>(total) + memory_alignment - 1) /
                            memory_alignment * memory_alignment;
    std::uint8_t* memory = allocate_zeroed(allocated);
    if (!memory) return nullptr;
    return std::shared_ptr<Bitmap>(
        new Bitmap(std::move(shape), static_cast<std::size_t>(stride), memory, allocated));
}

Bitmap::~Bitmap() {
    release(m_memory, m_allocated);
}

PixelView Bitmap::view() const {
    PixelView v;
    v.width = m_shape.width;
    v.height = m_shape.height;
    v.format = m_shape.format;
    // Points into this bitmap's own shape, so the view must not outlive the bitmap.
    v.palette = m_shape.palette.empty() ? nullptr : m_shape.palette.data();
    v.palette_size = static_cast<int>(m_shape.palette.size());
    const auto pitch = static_cast<std::ptrdiff_t>(m_stride);
    if (m_shape.top_down) {
        v.bits = m_memory;
        v.pitch = pitch;
    } else {
        // With 3 rows of 8 bytes the view starts at byte 16 and steps by -8, reaching the bottom
        // row at byte 0.
        v.bits = m_memory + pitch * (m_shape.height - 1);
        v.pitch = -pitch;
    }
    return v;
}

std::vector<PaletteEntry> default_palette() {
    // blue, green, red, 0: the 16 VGA colors with the four extra colors of the
    // platform's default palette in the middle.
    return {
        {0, 0, 0, 0},       {0, 0, 128, 0},     {0, 128, 0, 0},     {0, 128, 128, 0},
        {128, 0, 0, 0},     {128, 0, 128, 0},   {128, 128, 0, 0},   {192, 192, 192, 0},
        {192, 220, 192, 0}, {240, 202, 166, 0}, {240, 251, 255, 0}, {164, 160, 160, 0},
        {128, 128, 128, 0}, {0, 0, 255, 0},     {0, 255, 0, 0},     {0, 255, 255, 0},
        {255, 0, 0, 0},     {255, 0, 255, 0},   {255, 255, 0, 0},   {255, 255, 255, 0},
    };
}

std::vector<PaletteEntry> monochrome_palette() {
    return {{0, 0, 0, 0}, {255, 255, 255, 0}};
}

} // namespace kivo::gdi
