// GDI objects: stock objects, pens, brushes, selection, deletion and descriptions.
#include <algorithm>
#include <cstring>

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

// Creates, describes, selects and deletes GDI objects through handles. New pens and brushes go
// into ObjectTable as shared pointers, and the caller receives the table's number as a handle,
// which value() turns back into a number for later lookups. Descriptions are built as full Win32
// records and leave through copy_out(), which applies one size rule to them all. Selection belongs
// to the device context: SelectObject changes it there, and GetCurrentObject reads the handles
// from the context's state.
std::uintptr_t value(HANDLE h) {
    return reinterpret_cast<std::uintptr_t>(h);
}

// Does no checks of its own: CreatePen has already mapped the style and raised negative widths to
// 0.
HPEN add_pen(PenStyle style, int width, COLORREF color) {
    return to_handle<HPEN>(ObjectTable::instance().add(std::make_shared<Pen>(style, width, color)));
}

// Applies the size rule of GetObjectA: a null buffer asks for the size needed, a buffer that is
// too small is left untouched and gives 0, and a larger one receives just the record. For the WORD
// that describes a palette, a size of 1 gives 0, while 2 or 100 gives 2.
template <typename T> int copy_out(const T& record, int size, LPVOID out) {
    // Tested before the size, so that a size query works with a size of 0.
    if (!out) return sizeof(T);
    if (size < static_cast<int>(sizeof(T))) return 0;
    std::memcpy(out, &record, sizeof record);
    return sizeof(T);
}

// Fills a BITMAP first, then either returns it alone or wraps it in a DIBSECTION, depending on the
// bitmap and on the room the caller offers.
int describe_bitmap(const Bitmap& bitmap, int size, LPVOID out) {
    const BitmapShape& shape = bitmap.shape();
    BITMAP bm{};
    bm.bmType = 0;
    bm.bmWidth = shape.width;
    bm.bmHeight = shape.height;
    bm.bmWidthBytes = static_cast<LONG>(bitmap.stride());
    bm.bmPlanes = 1;
    bm.bmBitsPixel = static_cast<WORD>(shape.format.bits_per_pixel);
    // Only a DIB section shows its pixel address; other bitmaps report null.
    bm.bmBits = shape.dib_section ? bitmap.memory() : nullptr;
    // A size query on a DIB section gets the size of the larger record. A caller with room only
    // for a BITMAP falls through to the plain record below, so code that knows nothing of sections
    // still works on them.
    if (shape.dib_section && (out == nullptr || size >= static_cast<int>(sizeof(DIBSECTION)))) {
        DIBSECTION ds{};
        ds.dsBm = bm;
        ds.dsBmih.biSize = sizeof(BITMAPINFOHEADER);
        ds.dsBmih.biWidth = shape.width;
        // The sign carries the row order: a top-down section of 480 rows reports -480 here, while
        // bmHeight stays 480.
        ds.dsBmih.biHeight = shape.top_down ? -shape.height : shape.height;
        ds.dsBmih.biPlanes = 1;
        ds.dsBmih.biBitCount = bm.bmBitsPixel;
        ds.dsBmih.biCompression = shape.compression;
        ds.dsBmih.biSizeImage = static_cast<DWORD>(bitmap.byte_size());
        ds.dsBmih.biClrUsed = static_cast<DWORD>(shape.palette.size());
        // The masks have a meaning only for this compression; otherwise they keep the zeros of the
        // initializer.
        if (shape.compression == BI_BITFIELDS) {
            ds.dsBitfields[0] = shape.format.red_mask;
            ds.dsBitfields[1] = shape.format.green_mask;
            ds.dsBitfields[2] = shape.format.blue_mask;
        }
        return copy_out(ds, size, out);
    }
    return copy_out(bm, size, out);
}

LOGFONTA logfont_of(const FontDescription& d) {
    LOGFONTA lf{};
    lf.lfHeight = d.height;
    lf.lfWidth = d.width;
    lf.lfEscapement = d.escapement;
    lf.lfOrientation = d.orientation;
    lf.lfWeight = d.weight;
    lf.lfItalic = d.italic;
    lf.lfUnderline = d.underline;
    lf.lfStrikeOut = d.strike_out;
    lf.lfCharSet = d.charset;
    lf.lfOutPrecision = d.out_precision;
    lf.lfClipPrecision = d.clip_precision;
    lf.lfQuality = d.quality;
    lf.lfPitchAndFamily = d.pitch_and_family;
    // Leaves at least one byte of the zeroed array as the terminating NUL: with LF_FACESIZE at 32,
    // a longer name is cut to 31 bytes.
    std::size_t n = std::min<std::size_t>(d.face_name.size(), LF_FACESIZE - 1);
    std::memcpy(lf.lfFaceName, d.face_name.data(), n);
    return lf;
}

} // namespace

HGDIOBJ GetStockObject(int index) {
    kernel::checkpoint();
    return to_handle<HGDIOBJ>(ObjectTable::instance().stock(index));
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    kernel::checkpoint();
    DcAccess context(dc);
    // A null object is refused with the same error as a bad context, before the selection is
    // touched.
    if (!context || !object) {
        kernel::set_last_error(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return to_handle<HGDIOBJ>(context->select(value(object)));
}

BOOL DeleteObject(HGDIOBJ object) {
    kernel::checkpoint();
    auto& objects = ObjectTable::instance();
    auto found = objects.get(value(object));
    if (!found) return FALSE;
    if (found->is_stock()) return TRUE; // never deleted, and no harm in asking
    // Only an explicit refusal by the table is a failure; its other results count as TRUE.
    return objects.remove(value(object)) == ObjectTable::DeleteResult::refused ? FALSE : TRUE;
}

int GetObjectA(HANDLE handle, int size, LPVOID out) {
    kernel::checkpoint();
    auto object = ObjectTable::instance().get(value(handle));
    // Refuses negative sizes for each kind of object, even when the buffer is null and the size
    // would not matter.
    if (!object || size < 0) return 0;
    switch (object->kind()) {
    case ObjectKind::bitmap:
        // The static casts in this switch rely on kind() matching the object's real class, so a
        // new class must not reuse an existing kind.
        return describe_bitmap(static_cast<const Bitmap&>(*object), size, out);
    case ObjectKind::pen: {
        const auto& pen = static_cast<const Pen&>(*object);
        // A style that is neither null nor inside-frame is reported as PS_SOLID.
        UINT style = pen.style() == PenStyle::null           ? PS_NULL
                     : pen.style() == PenStyle::inside_frame ? PS_INSIDEFRAME
                                                             : PS_SOLID;
        // LOGPEN keeps the width in the x of a POINT; y is unused and set to 0.
        return copy_out(LOGPEN{style, {pen.width(), 0}, pen.color()}, size, out);
    }
    case ObjectKind::brush: {
        const auto& brush = static_cast<const Brush&>(*object);
        return copy_out(LOGBRUSH{brush.is_hollow() ? BS_NULL : BS_SOLID, brush.color(), 0}, size,
                        out);
    }
    case ObjectKind::font:
        return copy_out(logfont_of(static_cast<const Font&>(*object).description()), size, out);
    case ObjectKind::palette: {
        // A palette is described by its number of entries alone, not by the entries themselves.
        auto count = static_cast<WORD>(static_cast<const Palette&>(*object).entries().size());
        return copy_out(count, size, out);
    }
    }
    return 0;
}

DWORD GetObjectType(HGDIOBJ handle) {
    kernel::checkpoint();
    // Objects and contexts live in separate tables. The object table is asked first, then the
    // context table, and a handle found in neither gives 0.
    if (auto object = ObjectTable::instance().get(value(handle))) {
        switch (object->kind()) {
        case ObjectKind::bitmap:
            return OBJ_BITMAP;
        case ObjectKind::pen:
            return OBJ_PEN;
        case ObjectKind::brush:
            return OBJ_BRUSH;
        case ObjectKind::font:
            return OBJ_FONT;
        case ObjectKind::palette:
            return OBJ_PAL;
        }
    }
    if (auto dc = DcTable::instance().get(reinterpret_cast<HDC>(handle)))
        return dc->kind() == DeviceContext::Kind::memory ? OBJ_MEMDC : OBJ_DC;
    return 0;
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    kernel::checkpoint();
    DcAccess context(dc);
    if (!context) return nullptr;
    const DcState& state = context->state();
    switch (type) {
    case OBJ_PEN:
        return to_handle<HGDIOBJ>(state.pen.handle);
    case OBJ_BRUSH:
        return to_handle<HGDIOBJ>(state.brush.handle);
    case OBJ_FONT:
        return to_handle<HGDIOBJ>(state.font.handle);
    case OBJ_BITMAP:
        return to_handle<HGDIOBJ>(state.bitmap.handle);
    case OBJ_PAL:
        // DcState is not asked for a palette: a valid context gets the stock one as its answer.
        return GetStockObject(DEFAULT_PALETTE);
    default:
        return nullptr;
    }
}

HPEN CreatePen(int style, int width, COLORREF color) {
    kernel::checkpoint();
    switch (style) {
    case PS_SOLID:
        // Negative widths are raised to 0, so -3 and 0 make the same pen.
        return add_pen(PenStyle::solid, std::max(width, 0), color);
    case PS_INSIDEFRAME:
        return add_pen(PenStyle::inside_frame, std::max(width, 0), color);
    case PS_NULL:
        // The requested width is dropped, since a null pen draws no line.
        return add_pen(PenStyle::null, 0, color);
    default:
        // Dashed and dotted pens are not drawn by this platform.
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HPEN CreatePenIndirect(const LOGPEN* pen) {
    kernel::checkpoint();
    if (!pen) return nullptr;
    // Only the x of the width is used. Going through CreatePen applies the same style checks and
    // clamping to both ways of making a pen.
    return CreatePen(static_cast<int>(pen->lopnStyle), pen->lopnWidth.x, pen->lopnColor);
}

HBRUSH CreateSolidBrush(COLORREF color) {
    kernel::checkpoint();
    return to_handle<HBRUSH>(
        ObjectTable::instance().add(std::make_shared<Brush>(Brush::solid(color))));
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* brush) {
    kernel::checkpoint();
    // Returns null without setting a last error, unlike the unsupported styles below.
    if (!brush) return nullptr;
    switch (brush->lbStyle) {
    case BS_SOLID:
        return CreateSolidBrush(brush->lbColor);
    case BS_NULL:
        return to_handle<HBRUSH>(
            ObjectTable::instance().add(std::make_shared<Brush>(Brush::hollow())));
    default:
        // Hatched and pattern brushes are not drawn by this platform.
        kernel::set_last_error(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}
