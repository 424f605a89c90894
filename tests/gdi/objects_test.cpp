// GDI objects and contexts: selection returns what it replaced, a bitmap lives in one
// context at a time, deletion refuses or defers what is selected, stock objects stay,
// stale handles are refused, saved states come back.
#include <gtest/gtest.h>

#include "backends/headless/headless_backend.h"
#include "gdi_fixture.h"

namespace kivo::test {
namespace {

// Follows handles through selection, replacement and deletion, mostly by watching what
// SelectObject returns and whether a handle still answers afterwards. The object tests cover the
// differing rules for bitmaps, pens and stock objects; the context tests cover saved states and
// the formats that new bitmaps take. Order matters throughout: a bitmap must leave its context
// before it can be deleted or selected elsewhere, so the tests put the earlier object back first.
const Layout xrgb{"xrgb8888", 32, 0, 0, 0};

// Makes a top-down 32-bit section. The memory pointer is not requested, since these tests reach
// pixels through contexts; the caller deletes the bitmap.
HBITMAP new_dib(int w = 4, int h = 4) {
    DibInfo info = dib_info(w, -h, 32);
    return CreateDIBSection(nullptr, info.get(), DIB_RGB_COLORS, nullptr, nullptr, 0);
}

TEST(Objects, NewMemoryContextHoldsTheOneByOneMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = new_dib();
    HGDIOBJ first = SelectObject(dc, dib);
    ASSERT_NE(first, nullptr);
    BITMAP bm{};
    ASSERT_EQ(GetObjectA(first, sizeof bm, &bm), static_cast<int>(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 1);
    EXPECT_EQ(bm.bmHeight, 1);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Rows of an ordinary bitmap are aligned to 16 bits, so one pixel of 1 bit takes 2 bytes,
    // where a DIB section would take 4.
    EXPECT_EQ(bm.bmWidthBytes, 2);
    // Only a DIB section exposes its memory through this field.
    EXPECT_EQ(bm.bmBits, nullptr);
    EXPECT_EQ(SelectObject(dc, first), dib);
    // The default bitmap is shared by every new context and is never deleted.
    HDC other = CreateCompatibleDC(nullptr);
    // The section left the first context two steps earlier, otherwise this selection would be
    // refused. Getting the same handle back shows that the default bitmap is shared.
    EXPECT_EQ(SelectObject(other, dib), first);
    SelectObject(other, first);
    // Reports success yet deletes nothing, as the type query that follows shows.
    EXPECT_TRUE(DeleteObject(first));
    EXPECT_EQ(GetObjectType(first), OBJ_BITMAP);
    DeleteDC(other);
    DeleteDC(dc);
    EXPECT_TRUE(DeleteObject(dib));
}

TEST(Objects, SelectReturnsThePreviousObjectOfEachKind) {
    DibDc target(4, 4, xrgb);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(target.dc(), pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(target.dc(), brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_PEN), pen);
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_FONT), GetStockObject(SYSTEM_FONT));
    // Putting the stock objects back returns the test's own handles and frees them for real
    // deletion below.
    EXPECT_EQ(SelectObject(target.dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(target.dc(), GetStockObject(WHITE_BRUSH)), brush);
    LOGPEN lp{};
    EXPECT_EQ(GetObjectA(pen, sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(1, 2, 3));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_TRUE(DeleteObject(brush));
}

TEST(Objects, ABitmapIsSelectedIntoOneContextAtATime) {
    HBITMAP dib = new_dib();
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HGDIOBJ a_default = SelectObject(a, dib);
    ASSERT_NE(a_default, nullptr);
    // The first context still holds the bitmap, so the second gets null and keeps what it had.
    EXPECT_EQ(SelectObject(b, dib), nullptr);
    // Deleting it while selected fails and leaves it usable.
    EXPECT_FALSE(DeleteObject(dib));
    EXPECT_EQ(SetPixel(a, 0, 0, RGB(9, 9, 9)), RGB(9, 9, 9));
    SelectObject(a, a_default);
    // Works now that the first context has let go.
    EXPECT_NE(SelectObject(b, dib), nullptr);
    // Deleting the context lets go of it.
    DeleteDC(b);
    EXPECT_TRUE(DeleteObject(dib));
    DeleteDC(a);
}

TEST(Objects, DeletingASelectedPenWaitsUntilItIsDeselected) {
    DibDc target(4, 4, xrgb);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    SelectObject(target.dc(), pen);
    // Unlike a bitmap, a selected pen accepts deletion: the call succeeds and the pen is marked to
    // go later.
    EXPECT_TRUE(DeleteObject(pen));
    // Still drawing with it, and still a live handle while selected.
    MoveToEx(target.dc(), 0, 0, nullptr);
    LineTo(target.dc(), 2, 0);
    EXPECT_EQ(GetPixel(target.dc(), 1, 0), RGB(255, 0, 0));
    EXPECT_EQ(GetObjectType(pen), OBJ_PEN);
    // Replacing the pen still returns its handle, and this is the moment the deletion takes
    // effect; from here on the handle is dead.
    EXPECT_EQ(SelectObject(target.dc(), GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(GetObjectType(pen), 0u);
    EXPECT_FALSE(DeleteObject(pen));
}

TEST(Objects, StaleAndForeignHandlesAreRefused) {
    HBRUSH brush = CreateSolidBrush(0);
    EXPECT_TRUE(DeleteObject(brush));
    EXPECT_FALSE(DeleteObject(brush));
    // A null buffer asks a live object for its size, so 0 shows that the handle itself was
    // refused.
    EXPECT_EQ(GetObjectA(brush, 0, nullptr), 0);
    HBRUSH reused = CreateSolidBrush(1); // may take the freed slot
    // Even if the slot is used again, the new handle must differ, or the old one would silently
    // name the new brush.
    EXPECT_NE(reused, brush);
    DibDc target(2, 2, xrgb);
    EXPECT_EQ(SelectObject(target.dc(), brush), nullptr);
    RECT r{0, 0, 1, 1};
    EXPECT_EQ(FillRect(target.dc(), &r, brush), 0);
    // A context handle is no object and an object handle no context.
    EXPECT_EQ(SelectObject(target.dc(), reinterpret_cast<HGDIOBJ>(target.dc())), nullptr);
    EXPECT_EQ(GetPixel(reinterpret_cast<HDC>(reused), 0, 0), CLR_INVALID);
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(DeleteDC(dc));
    EXPECT_FALSE(DeleteDC(dc));
    // A deleted context cannot serve as the model for a new one, although null can.
    EXPECT_EQ(CreateCompatibleDC(dc), nullptr);
    // The stock numbers have a gap at 9, so a check against the highest index alone would let it
    // through.
    EXPECT_EQ(GetStockObject(9), nullptr);
    EXPECT_EQ(GetStockObject(-1), nullptr);
    DeleteObject(reused);
}

TEST(Objects, StockObjectsSurviveDeletion) {
    for (int index : {WHITE_BRUSH, BLACK_BRUSH, NULL_BRUSH, BLACK_PEN, WHITE_PEN, NULL_PEN,
                      SYSTEM_FONT, DEFAULT_GUI_FONT, DEFAULT_PALETTE}) {
        SCOPED_TRACE(index);
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr);
        EXPECT_TRUE(DeleteObject(stock));
        // The same handle must come back, not a replacement made after the deletion.
        EXPECT_EQ(GetStockObject(index), stock);
        EXPECT_NE(GetObjectType(stock), 0u);
    }
    // Reads the contents as well, since a handle could stay valid while its data was lost.
    LOGBRUSH lb{};
    GetObjectA(GetStockObject(WHITE_BRUSH), sizeof lb, &lb);
    EXPECT_EQ(lb.lbColor, RGB(255, 255, 255));
}

TEST(Objects, GetObjectChecksTheBufferSize) {
    HBITMAP dib = new_dib(3, 2);
    // With no buffer the call returns the size needed, which for a section is the full DIBSECTION.
    EXPECT_EQ(GetObjectA(dib, 0, nullptr), static_cast<int>(sizeof(DIBSECTION)));
    BITMAP bm{};
    // One byte short of a BITMAP gives 0, not a partly filled struct.
    EXPECT_EQ(GetObjectA(dib, sizeof bm - 1, &bm), 0);
    EXPECT_EQ(GetObjectA(dib, -1, &bm), 0);
    LOGFONTA lf{};
    EXPECT_EQ(GetObjectA(GetStockObject(SYSTEM_FONT), sizeof lf, &lf), static_cast<int>(sizeof lf));
    EXPECT_GT(lf.lfHeight, 0);
    DeleteObject(dib);
}

TEST(Contexts, SaveAndRestoreBringBackSelectionsAndColors) {
    DibDc target(4, 4, xrgb);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const int saved = SaveDC(target.dc());
    EXPECT_EQ(saved, 1);
    SelectObject(target.dc(), pen);
    SetTextColor(target.dc(), RGB(1, 1, 1));
    MoveToEx(target.dc(), 3, 3, nullptr);
    // The second state records the red pen, the changed color and the position (3, 3), so
    // restoring the wrong level would show in the checks below.
    EXPECT_EQ(SaveDC(target.dc()), 2);
    // Negative numbers count back from the newest state: with two saved, -2 is the first.
    // Restoring it discards the second as well.
    EXPECT_TRUE(RestoreDC(target.dc(), -2));
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
    // SetTextColor returns the color it replaces, so this reads the restored value, black.
    EXPECT_EQ(SetTextColor(target.dc(), 0), 0u);
    POINT p;
    GetCurrentPositionEx(target.dc(), &p);
    EXPECT_EQ(p.x, 0);
    // The bitmap stays selected, and the stack is empty now.
    EXPECT_EQ(GetCurrentObject(target.dc(), OBJ_BITMAP), target.bitmap());
    // Both states are used up, so there is nothing to step back to; 0 names no state at any time.
    EXPECT_FALSE(RestoreDC(target.dc(), -1));
    EXPECT_FALSE(RestoreDC(target.dc(), 0));
    EXPECT_TRUE(DeleteObject(pen));
}

TEST(Contexts, CompatibleBitmapsTakeTheContextsFormat) {
    HDC screen_memory = CreateCompatibleDC(nullptr);
    // Holding the default bitmap: monochrome, as on the platform.
    HBITMAP mono = CreateCompatibleBitmap(screen_memory, 5, 5);
    BITMAP bm{};
    GetObjectA(mono, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, 1);
    // Holding a 16-bit DIB section: a DIB section of that format.
    DibDc dib16(2, 2, Layout{"rgb565", 16, 0xF800, 0x07E0, 0x001F});
    HBITMAP same = CreateCompatibleBitmap(dib16.dc(), 3, 3);
    DIBSECTION ds{};
    ASSERT_EQ(GetObjectA(same, sizeof ds, &ds), static_cast<int>(sizeof ds));
    EXPECT_EQ(ds.dsBm.bmBitsPixel, 16);
    // The masks are carried over as well as the depth; 16 bits alone could also mean 5-5-5.
    EXPECT_EQ(ds.dsBitfields[0], 0xF800u);
    EXPECT_EQ(CreateCompatibleBitmap(screen_memory, -1, 5), nullptr);
    EXPECT_EQ(CreateCompatibleBitmap(nullptr, 5, 5), nullptr);
    // The device behind a memory context is the screen.
    EXPECT_EQ(GetDeviceCaps(screen_memory, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(screen_memory, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(screen_memory, HORZRES), kivo::headless::desktop_size.width);
    DeleteObject(mono);
    DeleteObject(same);
    DeleteDC(screen_memory);
}

TEST(Contexts, CreateBitmapCopiesWordAlignedRows) {
    // Each row takes 2 bytes and the highest bit is the leftmost pixel: 0x80 sets pixel 0 of the
    // first row, 0x40 pixel 1 of the second. With 4-byte rows the second would start past the
    // array.
    const std::uint8_t rows[] = {0x80, 0x00, 0x40, 0x00}; // 2 rows of 3 monochrome pixels
    HBITMAP bitmap = CreateBitmap(3, 2, 1, 1, rows);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    // A set bit reads as white and a clear one as black.
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
    // Two planes and, below, 7 bits a pixel are refused, although the size is fine.
    EXPECT_EQ(CreateBitmap(3, 2, 2, 1, nullptr), nullptr);
    EXPECT_EQ(CreateBitmap(3, 2, 1, 7, nullptr), nullptr);
}

} // namespace
} // namespace kivo::test
