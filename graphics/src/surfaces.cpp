// Building the surface set for the current screen mode, filling the picture surfaces from
// their DIB sections, and turning a GDI color into a surface's native key value.
#include <graphics/xdraw.h>

#include "graphics_state.h"
#include "surface_access.h"
#include "texts.h"

using kivo::graphics::state;

namespace {

// No pixel format is given, so DirectDraw makes the surface in the display's own format. Each one
// has the size of the frame, which lets RestoreBack use one rectangle for source and target.
DDSURFACEDESC2 OffscreenDesc() {
    DDSURFACEDESC2 desc = kivo::graphics::BlankSurfaceDesc();
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(state.width);
    desc.dwHeight = static_cast<DWORD>(state.height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    return desc;
}

HRESULT CreateOffscreen(IDirectDrawSurface7*& surface) {
    DDSURFACEDESC2 desc = OffscreenDesc();
    const HRESULT result = state.directDraw->CreateSurface(&desc, &surface, nullptr);
    // The slot is left null on failure, so a release after a failed build finds no stale pointer.
    if (result != DD_OK) surface = nullptr;
    return result;
}

void FillBlack(IDirectDrawSurface7* surface) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = 0;
    surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
}

// Sets the display mode at `depth` and records it as the display depth.
bool TryDepth(int depth) {
    // The depth is recorded before the attempt and stays recorded if the mode is refused;
    // FallBackDisplayMode then overwrites it with its next try.
    state.depth = depth;
    return state.directDraw->SetDisplayMode(static_cast<DWORD>(state.width),
                                            static_cast<DWORD>(state.height),
                                            static_cast<DWORD>(depth), 0, 0) == DD_OK;
}

// The requested depth was refused: 24 after 32, 32 after 24, then 16 in every case.
HRESULT FallBackDisplayMode() {
    namespace text = kivo::graphics::text;
    OutputDebugStringA(text::kModeFallback);
    // The branch is chosen once, from the depth first asked for, so 32 tries 24 and then 16 and
    // never returns to 32. A depth other than 32 or 24 goes straight to 16.
    if (state.depth == 32) {
        OutputDebugStringA(text::kTry24);
        if (TryDepth(24)) return DD_OK;
        OutputDebugStringA(text::kTry24Failed);
    } else if (state.depth == 24) {
        OutputDebugStringA(text::kTry32);
        if (TryDepth(32)) return DD_OK;
        OutputDebugStringA(text::kTry32Failed);
    }
    OutputDebugStringA(text::kTry16);
    state.depth = 16;
    const HRESULT result = state.directDraw->SetDisplayMode(
        static_cast<DWORD>(state.width), static_cast<DWORD>(state.height), 16, 0, 0);
    if (result == DD_OK) return DD_OK;
    OutputDebugStringA(text::kTry16Failed);
    OutputDebugStringA(text::kNoDirectX);
    // The caller gets the error of the 16-bit attempt, the last one made.
    return result;
}

} // namespace

// Returns 0 when the set is built, and also when there is no window to build for; a failed step
// returns what ReportError gives. The DIB sections and key colors in the state outlive the
// surfaces, and each build fills the new surfaces from them.
int XDRAW::BuildSurfaces(HWND window, int spriteCount) {
    // The old set has to go first, because the steps below overwrite the same pointers.
    ReleaseAllObjects(window);
    HWND target = kivo::graphics::Window();
    if (IsWindow(target) == FALSE) return 0;
    // There are slots for 128 sprite surfaces; a larger count builds 128, as at set-up.
    if (spriteCount > kMaxSpriteSurfaces) spriteCount = kMaxSpriteSurfaces;
    state.spriteCount = spriteCount;
    const bool windowed = kivo::graphics::Windowed();

    // Every failure releases what the build has made so far (the report's release sees the
    // set as built) and reports the step's text.
    auto fail = [&](HRESULT result, LPCSTR text) {
        state.surfacesBuilt.store(1, std::memory_order_relaxed);
        return static_cast<int>(ReportError(window, result, text));
    };
    HRESULT result = DD_OK;
    if (windowed) {
        result = state.directDraw->SetCooperativeLevel(window, DDSCL_NORMAL);
        if (result != DD_OK) return fail(result, "SetCooperativeLevel FAILED");
        {
            // The blit in Present reads these rectangles under the same lock, so it never sees one
            // updated without the other.
            std::lock_guard lock(state.geometry.lock);
            kivo::graphics::Geometry& geometry = state.geometry;
            GetClientRect(window, &geometry.source);
            geometry.screen = geometry.source;
            kivo::graphics::ClientRectToScreen(window, geometry.screen);
        }
        DDSURFACEDESC2 desc = kivo::graphics::BlankSurfaceDesc();
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        result = state.directDraw->CreateSurface(&desc, &state.primary, nullptr);
        if (result != DD_OK) {
            state.primary = nullptr;
            return fail(result, "CreateSurface FAILED");
        }
        IDirectDrawClipper* clipper = nullptr;
        result = state.directDraw->CreateClipper(0, &clipper, nullptr);
        if (result != DD_OK) return fail(result, "CreateClipper FAILED");
        // The clipper keeps the windowed blit to the visible part of the window, since this
        // primary surface is the whole desktop.
        clipper->SetHWnd(0, window);
        state.primary->SetClipper(clipper);
        // SetClipper took a reference of its own, so the clipper now lives as long as the primary
        // surface holds it.
        clipper->Release();
        // A windowed primary has no back buffer to flip to, so the back is a plain surface that
        // Show blits from.
        result = CreateOffscreen(state.back);
        if (result != DD_OK) return fail(result, "CreateSurface2 FAILED");
    } else {
        {
            std::lock_guard lock(state.geometry.lock);
            state.geometry.source = RECT{0, 0, state.width, state.height};
            state.geometry.screen = state.geometry.source;
        }
        // Exclusive full-screen mode comes before the mode change and the flipping primary, both
        // of which depend on it.
        result = state.directDraw->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        if (result != DD_OK) return fail(result, "SetCooperativeLevel FAILED(FULL)");
        if (state.directDraw->SetDisplayMode(static_cast<DWORD>(state.width),
                                             static_cast<DWORD>(state.height),
                                             static_cast<DWORD>(state.depth), 0, 0) != DD_OK) {
            result = FallBackDisplayMode();
            if (result != DD_OK) return fail(result, "SetDisplayMode FAILED(FULL)");
        }
        DDSURFACEDESC2 desc = kivo::graphics::BlankSurfaceDesc();
        // The primary and its one back buffer are made as a single flipping chain, and Show
        // exchanges them with Flip.
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        result = state.directDraw->CreateSurface(&desc, &state.primary, nullptr);
        if (result != DD_OK) {
            state.primary = nullptr;
            return fail(result, "CreateSurface FAILED(FULL)");
        }
        DDSCAPS2 caps{};
        caps.dwCaps = DDSCAPS_BACKBUFFER;
        // The back buffer already exists in the chain; this call fetches it and adds a reference,
        // which must be released like that of a created surface.
        result = state.primary->GetAttachedSurface(&caps, &state.back);
        if (result != DD_OK) {
            state.back = nullptr;
            return fail(result, "GetAttachedSurface FAILED");
        }
    }

    result = CreateOffscreen(state.bg1);
    if (result != DD_OK) return fail(result, "BG-CreateSurface FAILED");
    // A kept picture is copied back in, otherwise the surface is cleared, because a new surface's
    // contents are undefined.
    if (state.bg1Dib != nullptr)
        DIBToSurface(state.bg1Dib, XDRAW_BG1);
    else
        FillBlack(state.bg1);
    result = CreateOffscreen(state.bg2);
    if (result != DD_OK) return fail(result, "BG-CreateSurface FAILED");
    if (state.bg2Dib != nullptr)
        DIBToSurface(state.bg2Dib, XDRAW_BG2);
    else
        FillBlack(state.bg2);

    for (int i = 0; i < spriteCount; ++i) {
        result = CreateOffscreen(state.sprites[i]);
        if (result != DD_OK) {
            return fail(result, windowed ? "Sprite-CreateSurface FAILED"
                                         : "Sprite-CreateSurface FAILED(FULL)");
        }
        // A new surface has no color key, so the kept color is applied again at each build.
        // ColorMatch puts back the pixel it borrows, so the key could equally be set after the
        // picture.
        SetSurfaceColorKey(state.sprites[i], state.keyColors[i]);
        if (state.spriteDibs[i] != nullptr)
            DIBToSurface(state.spriteDibs[i], i);
        else
            FillBlack(state.sprites[i]);
    }

    // The flag must be set before UpdatePixelDepth, which otherwise skips the back DIB and gets a
    // color count of 0.
    state.surfacesBuilt.store(1, std::memory_order_relaxed);
    UpdatePixelDepth();
    return 0;
}

void XDRAW::DIBToSurface(HBITMAP dib, int selector) {
    if (IsWindow(kivo::graphics::Window()) == FALSE || dib == nullptr) return;
    kivo::graphics::SurfaceDC surface(SelectSurface(selector));
    if (!surface) return;
    const SIZE size = kivo::graphics::BitmapSize(dib);
    kivo::graphics::MemoryDC memory(dib);
    // The picture is copied at its own size from the top left corner, and GDI converts its pixels
    // to the surface's format. A smaller picture leaves the rest of the surface as it was.
    BitBlt(surface.get(), 0, 0, size.cx, size.cy, memory.get(), 0, 0, SRCCOPY);
}

// Finds the native value by letting GDI write the color to the top left pixel and reading back the
// raw bits: on a 5-6-5 surface RGB(255, 0, 0) comes out as 0xF800. With CLR_INVALID nothing is
// written and the pixel's present value is returned. A null surface or a failed lock gives
// CLR_INVALID.
DWORD XDRAW::ColorMatch(IDirectDrawSurface7* surface, COLORREF color) {
    if (surface == nullptr) return CLR_INVALID;
    DWORD value = CLR_INVALID;
    bool saved = false;
    COLORREF savedPixel = 0;
    if (color != CLR_INVALID) {
        // The context ends with this block, because the surface cannot be locked while GDI still
        // holds it.
        kivo::graphics::SurfaceDC dc(surface);
        if (dc) {
            savedPixel = GetPixel(dc.get(), 0, 0);
            SetPixel(dc.get(), 0, 0, color);
            saved = true;
        }
    }
    DDSURFACEDESC2 desc = kivo::graphics::BlankSurfaceDesc();
    HRESULT locked = DD_OK;
    // No wait flag is passed, so a busy surface is retried here, giving up the time slice between
    // tries.
    while ((locked = surface->Lock(nullptr, &desc, 0, nullptr)) == DDERR_WASSTILLDRAWING) {
        Sleep(0);
    }
    if (locked == DD_OK) {
        // The first pixel's bytes only: a word read would run past a one-pixel surface.
        const DWORD bits = desc.ddpfPixelFormat.dwRGBBitCount;
        value = 0;
        // The byte count is rounded up, so 15 bits read two bytes and 24 bits read three; the rest
        // of value stays zero.
        std::memcpy(&value, desc.lpSurface, bits >= 32 ? 4 : (bits + 7) / 8);
        // Clears bits above the pixel's depth. At 32 bits this is skipped, since shifting a DWORD
        // by 32 is undefined.
        if (bits < 32) value &= (DWORD{1} << bits) - 1;
        surface->Unlock(nullptr);
    }
    // The borrowed pixel is put back only after the unlock, for the same reason that GDI and a
    // lock cannot overlap.
    if (saved) {
        kivo::graphics::SurfaceDC dc(surface);
        if (dc) SetPixel(dc.get(), 0, 0, savedPixel);
    }
    return value;
}

void XDRAW::SetSurfaceColorKey(IDirectDrawSurface7* surface, COLORREF color) {
    if (surface == nullptr) return;
    const DWORD native = ColorMatch(surface, color);
    // Both ends of the key's range are the same value, so exactly one color is left out when this
    // surface is the source of a keyed blit.
    DDCOLORKEY key{native, native};
    surface->SetColorKey(DDCKEY_SRCBLT, &key);
}
