// Bringing images into the surface set: BMP files as bitmaps, into a sprite surface with
// its DIB section and key color, or into BG1; bitmaps onto surfaces and back; the key
// color of each sprite surface.
#include <graphics/xdraw.h>

#include <cstdio>

#include "graphics_state.h"
#include "surface_access.h"

using kivo::graphics::state;

namespace {

bool WindowGone() {
    return IsWindow(kivo::graphics::Window()) == FALSE;
}

bool FileOpens(LPCSTR fileName) {
    if (fileName == nullptr) return false;
    std::FILE* file = std::fopen(fileName, "r");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

// BitBlt of the whole of `size` from a memory context to (0, 0) of `target`.
void CopyTo(HDC target, HDC source, SIZE size) {
    BitBlt(target, 0, 0, size.cx, size.cy, source, 0, 0, SRCCOPY);
}

} // namespace

HBITMAP XDRAW::LoadBitmapFile(LPCSTR fileName) {
    return static_cast<HBITMAP>(
        LoadImageA(nullptr, fileName, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE | LR_CREATEDIBSECTION));
}

RECT XDRAW::LoadSpriteBitmap(LPCSTR fileName, COLORREF keyColor, int surface) {
    const RECT none{0, 0, 0, 0};
    if (surface < 0 || surface >= state.spriteCount || WindowGone()) return none;
    if (!FileOpens(fileName)) return none;
    state.keyColors[surface] = keyColor;
    HBITMAP bitmap = LoadBitmapFile(fileName);
    if (bitmap == nullptr) return none;
    const SIZE size = kivo::graphics::BitmapSize(bitmap);
    {
        kivo::graphics::MemoryDC image(bitmap);
        if (state.spriteDibs[surface] != nullptr) {
            kivo::graphics::MemoryDC dib(state.spriteDibs[surface]);
            CopyTo(dib.get(), image.get(), size);
        }
        kivo::graphics::SurfaceDC target(state.sprites[surface]);
        if (target) CopyTo(target.get(), image.get(), size);
    }
    SetSurfaceColorKey(state.sprites[surface], keyColor);
    DeleteObject(bitmap);
    return RECT{0, 0, size.cx, size.cy};
}

void XDRAW::LoadBGBitmap(LPCSTR fileName) {
    if (WindowGone() || !FileOpens(fileName)) return;
    HBITMAP bitmap = LoadBitmapFile(fileName);
    if (bitmap == nullptr) return;
    if (state.bg1Dib != nullptr) DeleteObject(state.bg1Dib);
    state.bg1Dib = bitmap;
    // A loaded bitmap's bits are its own; the BG1 pointer follows the new section.
    DIBSECTION section{};
    state.bg1Bits = GetObjectA(bitmap, sizeof section, &section) == sizeof section
                        ? section.dsBm.bmBits
                        : nullptr;
    kivo::graphics::MemoryDC image(bitmap);
    kivo::graphics::SurfaceDC target(state.bg1);
    if (target) CopyTo(target.get(), image.get(), kivo::graphics::BitmapSize(bitmap));
}

void XDRAW::DrawBitmap(HBITMAP bitmap, int x, int y, int width, int height, int selector,
                       int sourceX, int sourceY) {
    if (WindowGone() || bitmap == nullptr) return;
    kivo::graphics::SurfaceDC target(SelectSurface(selector));
    if (!target) return;
    if (width == -1 || height == -1) {
        const SIZE size = kivo::graphics::BitmapSize(bitmap);
        width = size.cx;
        height = size.cy;
    }
    kivo::graphics::MemoryDC image(bitmap, target.get());
    BitBlt(target.get(), x, y, width, height, image.get(), sourceX, sourceY, SRCCOPY);
}

void XDRAW::DrawBitmapAndStamp(HBITMAP bitmap, int x, int y, int width, int height, int selector,
                               int sourceX, int sourceY) {
    if (WindowGone() || bitmap == nullptr) return;
    if (width == -1 || height == -1) {
        const SIZE size = kivo::graphics::BitmapSize(bitmap);
        width = size.cx;
        height = size.cy;
    }
    {
        kivo::graphics::SurfaceDC target(SelectSurface(selector));
        if (!target) return;
        kivo::graphics::MemoryDC image(bitmap, target.get());
        BitBlt(target.get(), x, y, width, height, image.get(), sourceX, sourceY, SRCCOPY);
    }
    // The picture just copied lies at (x, y) of the surface: the stamp takes it from there.
    StampSprite(x, y, width, height, x, y, selector, 0, 0, 1);
}

void XDRAW::SaveSurfaceToBitmap(HBITMAP bitmap, int selector) {
    if (WindowGone() || bitmap == nullptr) return;
    kivo::graphics::SurfaceDC source(SelectSurface(selector));
    if (!source) return;
    kivo::graphics::MemoryDC image(bitmap, source.get());
    BitBlt(image.get(), 0, 0, 640, 480, source.get(), 0, 0, SRCCOPY);
}

void XDRAW::SetKeyColor(int surface, COLORREF color) {
    // Only the first four sprite surfaces have their key color set here.
    if (surface < 0 || surface >= 4 || surface >= state.spriteCount) return;
    state.keyColors[surface] = color;
    SetSurfaceColorKey(state.sprites[surface], color);
}

void XDRAW::FillWithKeyColor(int selector) {
    if (WindowGone()) return;
    if (selector > state.spriteCount || selector >= kMaxSpriteSurfaces) return;
    IDirectDrawSurface7* surface = SelectSurface(selector);
    if (surface == nullptr) return;
    DWORD value = 0;
    DDCOLORKEY key{};
    if (selector >= 0 && selector < state.spriteCount &&
        surface->GetColorKey(DDCKEY_SRCBLT, &key) == DD_OK) {
        // A sprite surface is filled with its own key as its keyed blits compare it.
        value = key.dwColorSpaceLowValue;
    } else if (selector >= 0) {
        value = state.keyColors[selector];
        if (m_bitDepth == 16) value = ColorTo16(value, m_colorBits);
    }
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}
