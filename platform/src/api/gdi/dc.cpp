// Device contexts: memory contexts, device capabilities, saved states.
#include "core/base/display.h"
#include "core/gdi/device_context.h"
#include "core/kernel/last_error.h"
#include "core/kernel/threads.h"
#include "platform/gdi.h"
#include "platform/kernel.h"

using namespace kivo;
using namespace kivo::gdi;

namespace {
// Dots per inch of every device here, and the millimetres per inch for the sizes.
constexpr int dots_per_inch = 96;
constexpr double mm_per_inch = 25.4;
} // namespace

// A null handle gives a context like the screen; otherwise the new memory context takes the format
// and size of the given one.
HDC CreateCompatibleDC(HDC dc) {
    kernel::checkpoint();
    DeviceInfo device = screen_device();
    if (dc) {
        auto reference = DcTable::instance().get(dc);
        if (!reference) {
            kernel::set_last_error(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        // Guards the reads of the other context and is released at the end of this block, before
        // the new context is added to the table.
        std::lock_guard lock(reference->mutex());
        device = {reference->device_format(), reference->device_size(), false};
        // A context that matches the screen in both format and size gets the screen's own
        // description in place of the one just built, whose last field is false.
        if (reference->device_format() == Display::instance().screen_format() &&
            reference->device_size() == Display::instance().screen_size())
            device = screen_device();
    }
    return DcTable::instance().add(DeviceContext::make_memory(device));
}

BOOL DeleteDC(HDC dc) {
    kernel::checkpoint();
    // The kind is passed along so that the table can hold the removal to memory contexts; a false
    // result is reported as a bad handle.
    if (!DcTable::instance().remove(dc, DeviceContext::Kind::memory)) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index) {
    kernel::checkpoint();
    DcAccess context(dc);
    // No last error is set, and 0 is also the answer for an index not listed below, so the result
    // alone does not tell the two apart.
    if (!context) return 0;
    const PixelFormat format = context->device_format();
    const Size size = context->device_size();
    switch (index) {
    case DRIVERVERSION:
        return 0x4000;
    case TECHNOLOGY:
        return DT_RASDISPLAY;
    case HORZSIZE:
        // Adding 0.5 before the cast rounds to the nearest millimetre: 1024 pixels give 1024 *
        // 25.4 / 96 = 270.9, so 271.
        return static_cast<int>(size.width * mm_per_inch / dots_per_inch + 0.5);
    case VERTSIZE:
        return static_cast<int>(size.height * mm_per_inch / dots_per_inch + 0.5);
    case HORZRES:
        return size.width;
    case VERTRES:
        return size.height;
    case BITSPIXEL:
        return format.bits_per_pixel;
    case PLANES:
        return 1;
    case NUMCOLORS:
        return format.is_indexed() ? 20 : -1;
    case RASTERCAPS:
        return RC_BITBLT | RC_DI_BITMAP | RC_DIBTODEV;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return dots_per_inch;
    case SIZEPALETTE:
        // An indexed format of 8 bits has 1 << 8 = 256 palette entries; direct-color formats have
        // no palette and give 0.
        return format.is_indexed() ? 1 << format.bits_per_pixel : 0;
    case COLORRES:
        return format.is_indexed() ? 18 : 24;
    default:
        return 0;
    }
}

int SaveDC(HDC dc) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return 0;
    return context->save();
}

BOOL RestoreDC(HDC dc, int saved) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return FALSE;
    return context->restore(saved) ? TRUE : FALSE;
}

// Drawing is finished when each call returns; there is no batch to flush.
BOOL GdiFlush() {
    return TRUE;
}
