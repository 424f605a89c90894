// Pixels, lines, boxes, circles and text on any surface, through the surface's GDI context
// for the length of one call; every pen, brush and font is made and deleted within it.
#include <graphics/xdraw.h>

#include <cstring>

#include "graphics_state.h"
#include "surface_access.h"

using kivo::graphics::state;

namespace {

bool WindowGone() {
    return IsWindow(kivo::graphics::Window()) == FALSE;
}

// The line and text operations refuse a selector above the sprite surface count.
bool Refused(int selector) {
    return WindowGone() || selector > state.spriteCount;
}

// A GDI object selected into a context for the length of the hold, then deleted.
class Selected {
  public:
    // A null object, from a failed create call, is not selected, and the context keeps the one it
    // has.
    Selected(HDC dc, HGDIOBJ object) : dc_(dc), object_(object) {
        if (object_ != nullptr) old_ = SelectObject(dc_, object_);
    }
    ~Selected() {
        // GDI does not delete an object that is still selected, so the old one goes back first.
        // Callers declare the hold after their SurfaceDC; it is therefore destroyed first, while
        // the context is still valid.
        if (old_ != nullptr) SelectObject(dc_, old_);
        if (object_ != nullptr) DeleteObject(object_);
    }
    Selected(const Selected&) = delete;
    Selected& operator=(const Selected&) = delete;

  private:
    HDC dc_;
    HGDIOBJ object_;
    HGDIOBJ old_ = nullptr;
};

} // namespace

void XDRAW::PutPixel(int x, int y, COLORREF color, int selector) {
    if (WindowGone()) return;
    // The context is taken and released for this one pixel, so drawing many pixels this way is
    // slow.
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (dc) SetPixelV(dc.get(), x, y, color);
}

// A return of 0 can mean black as well as a missing window or context. For a point outside the
// surface GetPixel gives CLR_INVALID.
COLORREF XDRAW::ReadPixel(int x, int y, int selector) {
    if (WindowGone()) return 0;
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (!dc) return 0;
    return GetPixel(dc.get(), x, y);
}

// dx and dy are offsets from the start, not an end point.
void XDRAW::DrawLine(int x, int y, int dx, int dy, COLORREF color, int selector) {
    DrawLineTo(x, y, x + dx, y + dy, color, selector);
}

void XDRAW::DrawLineTo(int x1, int y1, int x2, int y2, COLORREF color, int selector) {
    if (Refused(selector)) return;
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (!dc) return;
    // Lines are one pixel wide whatever m_penWidth is; the frame and the circles use that member.
    Selected pen(dc.get(), CreatePen(PS_SOLID, 1, color));
    MoveToEx(dc.get(), x1, y1, nullptr);
    // LineTo leaves out the end point: from (10, 20) to (15, 20) it sets x 10 to 14.
    LineTo(dc.get(), x2, y2);
}

void XDRAW::FillBox(int x, int y, int width, int height, COLORREF color, int selector) {
    if (WindowGone()) return;
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (!dc) return;
    HBRUSH brush = CreateSolidBrush(color);
    const RECT box{x, y, x + width, y + height};
    // FillRect leaves out the right and bottom edges, so the box covers exactly width × height
    // pixels. The brush is passed in and never selected, so it can be deleted directly.
    FillRect(dc.get(), &box, brush);
    DeleteObject(brush);
}

void XDRAW::DrawFrame(int x, int y, int width, int height, COLORREF color, int selector) {
    if (Refused(selector)) return;
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (!dc) return;
    Selected pen(dc.get(), CreatePen(PS_SOLID, m_penWidth, color));
    // Polyline does not close a figure, so the first corner is repeated. The far corners are one
    // less than the size because the pen draws on them: a 10 × 10 frame at (0, 0) runs from 0 to
    // 9. A wider pen spreads beyond that.
    const POINT corners[5] = {
        {x, y}, {x, y + height - 1}, {x + width - 1, y + height - 1}, {x + width - 1, y}, {x, y}};
    Polyline(dc.get(), corners, 5);
}

void XDRAW::DrawCircle(int centerX, int centerY, int radius, COLORREF color, int selector) {
    if (WindowGone()) return;
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (!dc) return;
    Selected pen(dc.get(), CreatePen(PS_SOLID, m_penWidth, color));
    Selected brush(dc.get(), CreateSolidBrush(color));
    // Equal start and end points make Arc draw the whole ellipse. It draws the outline only,
    // leaving the inside as it was.
    Arc(dc.get(), centerX - radius, centerY - radius, centerX + radius, centerY + radius, 0, 0, 0,
        0);
}

void XDRAW::FillCircle(int centerX, int centerY, int radius, COLORREF color, int selector) {
    if (WindowGone()) return;
    kivo::graphics::SurfaceDC dc(SelectSurface(selector));
    if (!dc) return;
    // Ellipse draws its edge with the pen and its inside with the brush; both have the same color,
    // so a wide pen makes the disc larger than the radius.
    Selected pen(dc.get(), CreatePen(PS_SOLID, m_penWidth, color));
    Selected brush(dc.get(), CreateSolidBrush(color));
    Ellipse(dc.get(), centerX - radius, centerY - radius, centerX + radius, centerY + radius);
}

namespace {

// Decides what happens to the background mode when the text is not transparent: left as the
// context came, or set to opaque.
enum class Background { LeaveOpaque, SetOpaque };

// Shared by both print methods, which check the window and selector first. A null text draws
// nothing, and a nonzero transparent overrides the background choice.
void DrawText(IDirectDrawSurface7* surface, LPCSTR text, int x, int y, COLORREF color, int height,
              int transparent, Background background, const char* face) {
    if (text == nullptr) return;
    kivo::graphics::SurfaceDC dc(surface);
    if (!dc) return;
    // With an empty face name a null goes to CreateFontA, and GDI picks a font by character set
    // and family. A positive height is the cell height, a negative one the character height.
    Selected font(dc.get(),
                  CreateFontA(height, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET,
                              OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                              FF_ROMAN | DEFAULT_PITCH, face[0] != '\0' ? face : nullptr));
    if (transparent != 0)
        SetBkMode(dc.get(), TRANSPARENT);
    else if (background == Background::SetOpaque)
        SetBkMode(dc.get(), OPAQUE);
    SetTextColor(dc.get(), color);
    // TextOutA wants a length in bytes, which strlen gives; a double-byte Shift-JIS character
    // counts as two.
    TextOutA(dc.get(), x, y, text, static_cast<int>(std::strlen(text)));
}

} // namespace

void XDRAW::PrintText(LPCSTR text, int x, int y, COLORREF color, int height, int selector,
                      int transparent) {
    if (Refused(selector)) return;
    DrawText(SelectSurface(selector), text, x, y, color, height, transparent,
             Background::LeaveOpaque, m_fontNames[FontSlot()]);
}

void XDRAW::PrintTextBkMode(LPCSTR text, int x, int y, COLORREF color, int height, int selector,
                            int transparent) {
    if (Refused(selector)) return;
    DrawText(SelectSurface(selector), text, x, y, color, height, transparent, Background::SetOpaque,
             m_fontNames[FontSlot()]);
}

// Draws the text four times in the outline color, one pixel off to each side, and then once in its
// own color.
void XDRAW::PrintTextOutlined(LPCSTR text, int x, int y, COLORREF color, int height, int selector,
                              COLORREF outlineColor) {
    PrintText(text, x - 1, y, outlineColor, height, selector, 1);
    PrintText(text, x + 1, y, outlineColor, height, selector, 1);
    PrintText(text, x, y - 1, outlineColor, height, selector, 1);
    PrintText(text, x, y + 1, outlineColor, height, selector, 1);
    // This pass must come last to lie over the outline. All five are transparent, since an opaque
    // background would wipe out the passes before it.
    PrintText(text, x, y, color, height, selector, 1);
}
