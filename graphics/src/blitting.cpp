// Moving pixels between surfaces: sprites onto the back surface (keyed, stretched,
// mirrored, or half-blended with what is there), stamps onto the back surface and BG2,
// and rectangle copies from BG1 to BG2 and between sprite surfaces.
#include <graphics/xdraw.h>

#include <algorithm>

#include "graphics_state.h"
#include "half_blend_rows.h"
#include "surface_access.h"

using kivo::graphics::state;

namespace {

// What a blit asks of a sprite surface that is not there (an index out of range, or no
// surfaces built).
constexpr HRESULT kNoSurface = DDERR_INVALIDPARAMS;

struct BlitRects {
    RECT destination;
    RECT source;
};

// The destination is cut at the frame's edges, one edge per axis (the far edge first), and
// the source loses the same part: the same number of pixels unzoomed, half of it zoomed.
BlitRects ClipToFrame(int x, int y, int w, int h, int sourceX, int sourceY, int zoomWidth,
                      int zoomHeight, bool zoomed) {
    const int dw = zoomed ? zoomWidth : w;
    const int dh = zoomed ? zoomHeight : h;
    BlitRects rects{RECT{x, y, x + dw, y + dh}, RECT{sourceX, sourceY, sourceX + w, sourceY + h}};
    if (x + dw > state.width) {
        const int excess = x + dw - state.width;
        rects.destination.right = state.width;
        rects.source.right = sourceX + w - (zoomed ? excess / 2 : excess);
    } else if (x < 0) {
        rects.destination.left = 0;
        rects.source.left = sourceX - (zoomed ? x / 2 : x);
    }
    if (y + dh > state.height) {
        const int excess = y + dh - state.height;
        rects.destination.bottom = state.height;
        rects.source.bottom = sourceY + h - (zoomed ? excess / 2 : excess);
    } else if (y < 0) {
        rects.destination.top = 0;
        rects.source.top = sourceY - (zoomed ? y / 2 : y);
    }
    return rects;
}

IDirectDrawSurface7* SpriteSurface(int index) {
    if (index < 0 || index >= state.spriteCount) return nullptr;
    return state.sprites[index];
}

DWORD AsCoordinate(LONG value) {
    return static_cast<DWORD>(value);
}

// The keyed or plain blit of a stamp or a sprite onto one surface.
HRESULT BlitOnto(IDirectDrawSurface7* destination, IDirectDrawSurface7* source, BlitRects rects,
                 bool zoomed, bool keyed) {
    if (zoomed) {
        return destination->Blt(&rects.destination, source, &rects.source,
                                DDBLT_WAIT | (keyed ? DDBLT_KEYSRC : 0), nullptr);
    }
    return destination->BltFast(AsCoordinate(rects.destination.left),
                                AsCoordinate(rects.destination.top), source, &rects.source,
                                DDBLTFAST_WAIT | (keyed ? DDBLTFAST_SRCCOLORKEY : 0));
}

// One axis of the half blend's rectangle, trimmed so that both the destination run and the
// source run lie inside their surfaces.
bool TrimAxis(int& to, int& from, int& length, int toLimit, int fromLimit) {
    const int before = std::max(0, std::max(-to, -from));
    to += before;
    from += before;
    length -= before;
    length = std::min(length, std::min(toLimit - to, fromLimit - from));
    return length > 0;
}

// The surface's source color key as DirectDraw compares it: the native pixel value.
DWORD NativeKey(IDirectDrawSurface7* surface) {
    DDCOLORKEY key{};
    if (surface->GetColorKey(DDCKEY_SRCBLT, &key) != DD_OK) return CLR_INVALID;
    return key.dwColorSpaceLowValue;
}

void HalfBlend(const kivo::graphics::SurfaceLock& back, const kivo::graphics::SurfaceLock& sprite,
               int x, int y, int w, int h, int sx, int sy, DWORD key, int bitDepth) {
    namespace blend = kivo::graphics::blend;
    if (!TrimAxis(x, sx, w, back.width(), sprite.width()) ||
        !TrimAxis(y, sy, h, back.height(), sprite.height())) {
        return;
    }
    const DWORD mask = back.colorMask();
    // The surfaces share the display's format; a sprite surface of another one is not mixed.
    if (sprite.colorMask() != mask || sprite.bitsPerPixel() != back.bitsPerPixel()) return;
    blend::Rows rows{back.bits() + y * back.pitch(),      back.pitch(),
                     sprite.bits() + sy * sprite.pitch(), sprite.pitch(),
                     static_cast<std::size_t>(w),         h};
    if (mask == 0xFFFF && w % 2 == 0) {
        // Pixel pairs: the words that hold x and sx, one pixel to the left when odd.
        rows.destination += (x / 2) * 4;
        rows.source += (sx / 2) * 4;
        rows.count = static_cast<std::size_t>(w / 2);
        blend::Rgb565PairsRows(rows, static_cast<std::uint16_t>(key));
    } else if (mask == 0xFFFF || mask == 0x7FFF) {
        rows.destination += x * 2;
        rows.source += sx * 2;
        blend::Pixels16Rows(rows, static_cast<std::uint16_t>(key),
                            mask == 0xFFFF ? 0x7BEF : 0x3DEF);
    } else if (mask == 0xFFFFFF && bitDepth == 24) {
        rows.destination += x * 3;
        rows.source += sx * 3;
        blend::Pixels24Rows(rows, key);
    } else if (mask == 0xFFFFFF) {
        rows.destination += x * 4;
        rows.source += sx * 4;
        blend::Pixels32Rows(rows, key);
    }
}

} // namespace

int XDRAW::DrawSprite(int x, int y, int w, int h, int sourceX, int sourceY, int surface,
                      int zoomWidth, int zoomHeight, int blendMode) {
    if (IsWindow(kivo::graphics::Window()) == FALSE) return 0;
    IDirectDrawSurface7* sprite = SpriteSurface(surface);
    if (sprite == nullptr || state.back == nullptr) return kNoSurface;
    if (blendMode == 0) {
        const bool zoomed = zoomWidth != 0 || zoomHeight != 0;
        const BlitRects rects =
            ClipToFrame(x, y, w, h, sourceX, sourceY, zoomWidth, zoomHeight, zoomed);
        return BlitOnto(state.back, sprite, rects, zoomed, true);
    }

    const DWORD key = NativeKey(sprite);
    kivo::graphics::SurfaceLock back(state.back, DDLOCK_WAIT);
    if (back.result() != DD_OK) return back.result();
    // The sprite surface is only read: a read-only hold keeps the tables of opaque runs that
    // its keyed blits have built.
    kivo::graphics::SurfaceLock source(sprite, DDLOCK_WAIT | DDLOCK_READONLY);
    if (source.result() != DD_OK) return back.Unlock();
    if (blendMode == 4 || blendMode == 8) {
        HalfBlend(back, source, x, y, w, h, sourceX, sourceY, key, back.bitsPerPixel());
    }
    source.Unlock();
    return back.Unlock();
}

int XDRAW::DrawSpriteMirrored(int x, int y, int w, int h, int sourceX, int sourceY, int surface,
                              int mode) {
    if (IsWindow(kivo::graphics::Window()) == FALSE) return 0;
    IDirectDrawSurface7* sprite = SpriteSurface(surface);
    if (sprite == nullptr || state.back == nullptr || mode != 0) return kNoSurface;
    BlitRects rects = ClipToFrame(x, y, w, h, sourceX, sourceY, 0, 0, false);
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
    return state.back->Blt(&rects.destination, sprite, &rects.source, DDBLT_DDFX, &fx);
}

int XDRAW::StampSprite(int x, int y, int w, int h, int sourceX, int sourceY, int surface,
                       int zoomWidth, int zoomHeight, int useKey) {
    if (IsWindow(kivo::graphics::Window()) == FALSE) return 0;
    IDirectDrawSurface7* sprite = SpriteSurface(surface);
    if (sprite == nullptr || state.back == nullptr || state.bg2 == nullptr) return kNoSurface;
    const bool zoomed = zoomWidth != 0 || zoomHeight != 0;
    const BlitRects rects =
        ClipToFrame(x, y, w, h, sourceX, sourceY, zoomWidth, zoomHeight, zoomed);
    BlitOnto(state.back, sprite, rects, zoomed, useKey != 0);
    return BlitOnto(state.bg2, sprite, rects, zoomed, useKey != 0);
}

int XDRAW::CopyBG(int x, int y, int w, int h, int sourceX, int sourceY) {
    if (IsWindow(kivo::graphics::Window()) == FALSE) return 0;
    if (state.bg1 == nullptr || state.bg2 == nullptr) return kNoSurface;
    RECT source{sourceX, sourceY, sourceX + w, sourceY + h};
    return state.bg2->BltFast(AsCoordinate(x), AsCoordinate(y), state.bg1, &source, DDBLTFAST_WAIT);
}

void XDRAW::CopySpriteRect(int x, int y, int width, int height, int destination, int sourceX,
                           int sourceY, int source) {
    if (IsWindow(kivo::graphics::Window()) == FALSE) return;
    IDirectDrawSurface7* to = SpriteSurface(destination);
    IDirectDrawSurface7* from = SpriteSurface(source);
    if (to == nullptr || from == nullptr) return;
    RECT area{sourceX, sourceY, sourceX + width, sourceY + height};
    to->BltFast(AsCoordinate(x), AsCoordinate(y), from, &area,
                DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
}
