// Bitmaps: DIB sections from a BITMAPINFO, device-dependent bitmaps in a context's or the
// screen's format.
#include <algorithm>
#include <bit>
#include <cstring>
#include <optional>
#include <vector>

#include "core/base/display.h"
#include "core/gdi/bitmap.h"
#include "core/gdi/device_context.h"
#include "core/gdi/objects.h"
#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace kivo;
using namespace kivo::gdi;

namespace {

// Header sizes that CreateDIBSection takes: the info header and its later versions,
// which keep the first 40 bytes and add the masks at byte 40.
bool known_header_size(DWORD size) {
    return size == 40 || size == 52 || size == 56 || size == 108 || size == 124;
}

// A mask is usable when it is one run of bits inside the pixel.
bool usable_mask(std::uint32_t mask, int bits_per_pixel) {
    if (mask == 0) return false;
    if (bits_per_pixel < 32 && (mask >> bits_per_pixel) != 0) return false;
    std::uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

std::optional<PixelFormat> direct_format(const BITMAPINFO& info) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    const int bpp = h.biBitCount;
    if (h.biCompression == BI_RGB) {
        switch (bpp) {
        case 16:
            return formats::rgb555;
        case 24:
            return formats::bgr24;
        case 32:
            return formats::xrgb8888;
        default:
            return std::nullopt;
        }
    }
    if (h.biCompression != BI_BITFIELDS || (bpp != 16 && bpp != 32)) return std::nullopt;
    // The three masks follow a 40-byte header and sit inside the longer ones.
    DWORD masks[3];
    std::memcpy(masks, reinterpret_cast<const BYTE*>(&info) + 40, sizeof masks);
    for (DWORD m : masks)
        if (!usable_mask(m, bpp)) return std::nullopt;
    if ((masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]))
        return std::nullopt;
    return PixelFormat{bpp, masks[0], masks[1], masks[2], 0};
}

// The color table of an indexed DIB: RGBQUADs, or indices into the default palette (the
// palette of every context here). Indices past it give black.
std::vector<PaletteEntry> color_table(const BITMAPINFO& info, UINT usage) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    const DWORD most = DWORD{1} << h.biBitCount;
    const DWORD count = h.biClrUsed == 0 ? most : std::min(h.biClrUsed, most);
    const BYTE* table = reinterpret_cast<const BYTE*>(&info) + h.biSize;
    std::vector<PaletteEntry> entries(count);
    if (usage == DIB_RGB_COLORS) {
        for (DWORD i = 0; i < count; ++i) {
            RGBQUAD q;
            std::memcpy(&q, table + 4 * i, sizeof q);
            entries[i] = {q.rgbBlue, q.rgbGreen, q.rgbRed, 0};
        }
    } else {
        const std::vector<PaletteEntry> palette = default_palette();
        for (DWORD i = 0; i < count; ++i) {
            WORD index;
            std::memcpy(&index, table + 2 * i, sizeof index);
            entries[i] = index < palette.size() ? palette[index] : PaletteEntry{0, 0, 0, 0};
        }
    }
    return entries;
}

HBITMAP add(std::shared_ptr<Bitmap> bitmap) {
    if (!bitmap) {
        kernel::set_last_error(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return to_handle<HBITMAP>(ObjectTable::instance().add(std::move(bitmap)));
}

HBITMAP invalid() {
    kernel::set_last_error(ERROR_INVALID_PARAMETER);
    return nullptr;
}

// A device bitmap's format at a depth, given as CreateBitmap's bit count.
std::optional<BitmapShape> device_shape(int width, int height, int bits_per_pixel) {
    BitmapShape shape;
    shape.width = width;
    shape.height = height;
    switch (bits_per_pixel) {
    case 1:
        shape.format = formats::indexed1;
        shape.monochrome = true;
        shape.palette = monochrome_palette();
        break;
    case 4:
    case 8:
        shape.format = bits_per_pixel == 4 ? formats::indexed4 : formats::indexed8;
        shape.palette = default_palette();
        break;
    case 16:
        shape.format =
            display_format_for_depth(16, Display::instance().screen_format() == formats::rgb555);
        break;
    case 24:
        shape.format = formats::bgr24;
        break;
    case 32:
        shape.format = formats::xrgb8888;
        break;
    default:
        return std::nullopt;
    }
    return shape;
}

} // namespace

HBITMAP CreateDIBSection(HDC dc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD /*offset: only used with a section*/) {
    kernel::checkpoint();
    if (bits) *bits = nullptr;
    if (!info) return invalid();
    if (dc && !DcTable::instance().get(dc)) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    // Pixels in a file mapping are not offered: the platform has none.
    if (section) return invalid();
    if (usage != DIB_RGB_COLORS && usage != DIB_PAL_COLORS) return invalid();
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (!known_header_size(h.biSize) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN || h.biPlanes != 1)
        return invalid();

    BitmapShape shape;
    shape.width = h.biWidth;
    shape.height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    shape.top_down = h.biHeight < 0;
    shape.dib_section = true;
    shape.compression = h.biCompression;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
        if (h.biCompression != BI_RGB) return invalid();
        shape.format = PixelFormat{h.biBitCount, 0, 0, 0, 0};
        shape.palette = color_table(*info, usage);
        break;
    case 16:
    case 24:
    case 32: {
        auto format = direct_format(*info);
        if (!format) return invalid();
        shape.format = *format;
        break;
    }
    default:
        return invalid();
    }
    auto bitmap = Bitmap::create(std::move(shape));
    if (!bitmap) return invalid();
    void* memory = bitmap->memory();
    HBITMAP handle = add(std::move(bitmap));
    if (bits) *bits = memory;
    return handle;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    kernel::checkpoint();
    auto context = DcTable::instance().get(dc);
    if (!context) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (width < 0 || height < 0) return invalid();
    // A bitmap of no size is the one-pixel monochrome bitmap, as on the platform.
    if (width == 0 || height == 0) return add(Bitmap::create(*device_shape(1, 1, 1)));

    BitmapShape shape;
    std::shared_ptr<Bitmap> dib;
    {
        std::lock_guard lock(context->mutex());
        bool monochrome = false;
        shape.format = context->compatible_format(&monochrome);
        shape.monochrome = monochrome;
        dib = context->selected_dib();
    }
    shape.width = width;
    shape.height = height;
    if (dib) {
        // With a DIB section selected, the new bitmap is a DIB section of its format.
        shape.dib_section = true;
        shape.top_down = dib->shape().top_down;
        shape.compression = dib->shape().compression;
        shape.palette = dib->shape().palette;
    } else if (shape.monochrome) {
        shape.palette = monochrome_palette();
    } else if (shape.format.is_indexed()) {
        shape.palette = default_palette();
    }
    return add(Bitmap::create(std::move(shape)));
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
    kernel::checkpoint();
    if (width < 0 || height < 0 || planes != 1) return invalid();
    if (width == 0 || height == 0) return add(Bitmap::create(*device_shape(1, 1, 1)));
    auto shape = device_shape(width, height, static_cast<int>(bits_per_pixel));
    if (!shape) return invalid();
    auto bitmap = Bitmap::create(std::move(*shape));
    if (!bitmap) return invalid();
    // The given rows are WORD-aligned, as the bitmap's own.
    if (bits) std::memcpy(bitmap->memory(), bits, bitmap->byte_size());
    return add(std::move(bitmap));
}
