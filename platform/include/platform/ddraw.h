// The platform's DirectDraw 7, as programs written for the framework call it.
//
// What we implement: DirectDrawCreateEx for IID_IDirectDraw7; cooperative levels (normal,
// exclusive full screen) and display modes; off-screen plain surfaces in the display's
// format (RGB 565 or RGB 555 at 16 bits, 24-bit, XRGB 8888 at 32 bits; 8-bit indexed with
// a fixed 3-3-2 palette at 8 bits); the primary surface, which in normal mode is the
// desktop (blits onto it land in the windows below, cut to a window's visible client area
// by a clipper bound to it) and in exclusive mode the screen, with an optional flipping
// chain of one back buffer; Blt (copy, stretch by nearest sample, source color key, color
// fill, left-right and up-down mirror), BltFast, Flip, Lock/Unlock, GetDC/ReleaseDC,
// SetColorKey, clippers bound to windows, IsLost/Restore.
// What we leave out: overlays, palette objects, Z-buffers, alpha and pattern surfaces,
// destination color keys, raster operations, flipping chains of more than one back
// buffer, client-supplied surface memory, locking or reading the normal-mode primary
// surface (the desktop is made of window images that the window manager owns).
// How we differ: the interfaces are C++ abstract classes with the real method names and
// signatures, not a binary-compatible COM layout; only the methods listed here exist.
// Blits run at once. Shows (a Blt or BltFast onto the primary surface, a Flip) go at the
// display's pace: each may run at most one frame ahead of what the display has shown, so
// with DDBLT_WAIT, DDBLTFAST_WAIT or DDFLIP_WAIT it waits for the display's refresh, and
// without it answers DDERR_WASSTILLDRAWING until then. Tests' in-memory desktop shows at
// once unless the test panel gives it a refresh rate.
// DDSURFACEDESC2 is 124 bytes as on the original 32-bit system: its surface pointer (8
// bytes here) shares its place with the reserved word before it, which the service never
// reads; the structure is packed to 4 bytes. DDBLTFX is 100 bytes: its members that held
// surface pointers (Z-buffer, alpha and pattern surfaces, which we leave out) are gone and
// their DWORD twins stay. Both sizes are checked against sizeof.
#pragma once

#include "platform/win_types.h"

// ---- Results ----------------------------------------------------------------------------

constexpr HRESULT kivo_make_ddhresult(unsigned code) {
    return static_cast<HRESULT>(0x88760000u | code);
}

constexpr HRESULT DD_OK = 0;
constexpr HRESULT DD_FALSE = 1;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_NOTIMPL = static_cast<HRESULT>(0x80004001u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr HRESULT DDERR_GENERIC = E_FAIL;
constexpr HRESULT DDERR_OUTOFMEMORY = E_OUTOFMEMORY;
constexpr HRESULT DDERR_INVALIDPARAMS = E_INVALIDARG;
constexpr HRESULT DDERR_UNSUPPORTED = E_NOTIMPL;
constexpr HRESULT DDERR_INVALIDCAPS = kivo_make_ddhresult(100);
constexpr HRESULT DDERR_INVALIDMODE = kivo_make_ddhresult(120);
constexpr HRESULT DDERR_INVALIDOBJECT = kivo_make_ddhresult(130);
constexpr HRESULT DDERR_INVALIDPIXELFORMAT = kivo_make_ddhresult(145);
constexpr HRESULT DDERR_INVALIDRECT = kivo_make_ddhresult(150);
constexpr HRESULT DDERR_LOCKEDSURFACES = kivo_make_ddhresult(160);
constexpr HRESULT DDERR_NOCOOPERATIVELEVELSET = kivo_make_ddhresult(212);
constexpr HRESULT DDERR_NOCOLORKEY = kivo_make_ddhresult(215);
constexpr HRESULT DDERR_NOEXCLUSIVEMODE = kivo_make_ddhresult(225);
constexpr HRESULT DDERR_NOTFOUND = kivo_make_ddhresult(255);
constexpr HRESULT DDERR_SURFACEBUSY = kivo_make_ddhresult(430);
constexpr HRESULT DDERR_SURFACELOST = kivo_make_ddhresult(450);
constexpr HRESULT DDERR_WASSTILLDRAWING = kivo_make_ddhresult(540);
constexpr HRESULT DDERR_PRIMARYSURFACEALREADYEXISTS = kivo_make_ddhresult(564);
constexpr HRESULT DDERR_NOCLIPPERATTACHED = kivo_make_ddhresult(568);
constexpr HRESULT DDERR_NOHWND = kivo_make_ddhresult(569);
constexpr HRESULT DDERR_BLTFASTCANTCLIP = kivo_make_ddhresult(574);
constexpr HRESULT DDERR_NOTFLIPPABLE = kivo_make_ddhresult(582);
constexpr HRESULT DDERR_NOTLOCKED = kivo_make_ddhresult(584);
constexpr HRESULT DDERR_CANTCREATEDC = kivo_make_ddhresult(585);
constexpr HRESULT DDERR_NODC = kivo_make_ddhresult(586);
constexpr HRESULT DDERR_WRONGMODE = kivo_make_ddhresult(587);
constexpr HRESULT DDERR_IMPLICITLYCREATED = kivo_make_ddhresult(588);
constexpr HRESULT DDERR_UNSUPPORTEDMODE = kivo_make_ddhresult(590);
constexpr HRESULT DDERR_DCALREADYCREATED = kivo_make_ddhresult(620);

// ---- Flags ------------------------------------------------------------------------------

// SetCooperativeLevel
constexpr DWORD DDSCL_FULLSCREEN = 0x00000001;
constexpr DWORD DDSCL_ALLOWREBOOT = 0x00000002;
constexpr DWORD DDSCL_NOWINDOWCHANGES = 0x00000004;
constexpr DWORD DDSCL_NORMAL = 0x00000008;
constexpr DWORD DDSCL_EXCLUSIVE = 0x00000010;
constexpr DWORD DDSCL_ALLOWMODEX = 0x00000040;
constexpr DWORD DDSCL_MULTITHREADED = 0x00000400;

// DDSURFACEDESC2::dwFlags
constexpr DWORD DDSD_CAPS = 0x00000001;
constexpr DWORD DDSD_HEIGHT = 0x00000002;
constexpr DWORD DDSD_WIDTH = 0x00000004;
constexpr DWORD DDSD_PITCH = 0x00000008;
constexpr DWORD DDSD_BACKBUFFERCOUNT = 0x00000020;
constexpr DWORD DDSD_LPSURFACE = 0x00000800;
constexpr DWORD DDSD_PIXELFORMAT = 0x00001000;
constexpr DWORD DDSD_CKSRCBLT = 0x00010000;
constexpr DWORD DDSD_REFRESHRATE = 0x00040000;

// DDSCAPS2::dwCaps
constexpr DWORD DDSCAPS_BACKBUFFER = 0x00000004;
constexpr DWORD DDSCAPS_COMPLEX = 0x00000008;
constexpr DWORD DDSCAPS_FLIP = 0x00000010;
constexpr DWORD DDSCAPS_FRONTBUFFER = 0x00000020;
constexpr DWORD DDSCAPS_OFFSCREENPLAIN = 0x00000040;
constexpr DWORD DDSCAPS_PRIMARYSURFACE = 0x00000200;
constexpr DWORD DDSCAPS_SYSTEMMEMORY = 0x00000800;
constexpr DWORD DDSCAPS_VIDEOMEMORY = 0x00004000;
constexpr DWORD DDSCAPS_LOCALVIDMEM = 0x10000000;

// DDPIXELFORMAT::dwFlags
constexpr DWORD DDPF_ALPHAPIXELS = 0x00000001;
constexpr DWORD DDPF_PALETTEINDEXED8 = 0x00000020;
constexpr DWORD DDPF_RGB = 0x00000040;

// Blt
constexpr DWORD DDBLT_COLORFILL = 0x00000400;
constexpr DWORD DDBLT_DDFX = 0x00000800;
constexpr DWORD DDBLT_KEYDEST = 0x00002000;
constexpr DWORD DDBLT_KEYSRC = 0x00008000;
constexpr DWORD DDBLT_KEYSRCOVERRIDE = 0x00010000;
constexpr DWORD DDBLT_ROP = 0x00020000;
constexpr DWORD DDBLT_WAIT = 0x01000000;
constexpr DWORD DDBLT_DONOTWAIT = 0x08000000;

// DDBLTFX::dwDDFX
constexpr DWORD DDBLTFX_ARITHSTRETCHY = 0x00000001;
constexpr DWORD DDBLTFX_MIRRORLEFTRIGHT = 0x00000002;
constexpr DWORD DDBLTFX_MIRRORUPDOWN = 0x00000004;
constexpr DWORD DDBLTFX_NOTEARING = 0x00000008;
constexpr DWORD DDBLTFX_ROTATE180 = 0x00000010;

// BltFast
constexpr DWORD DDBLTFAST_NOCOLORKEY = 0x00000000;
constexpr DWORD DDBLTFAST_SRCCOLORKEY = 0x00000001;
constexpr DWORD DDBLTFAST_DESTCOLORKEY = 0x00000002;
constexpr DWORD DDBLTFAST_WAIT = 0x00000010;
constexpr DWORD DDBLTFAST_DONOTWAIT = 0x00000020;

// Flip
constexpr DWORD DDFLIP_WAIT = 0x00000001;
constexpr DWORD DDFLIP_NOVSYNC = 0x00000008;
constexpr DWORD DDFLIP_DONOTWAIT = 0x00000020;

// SetColorKey
constexpr DWORD DDCKEY_COLORSPACE = 0x00000001;
constexpr DWORD DDCKEY_DESTBLT = 0x00000002;
constexpr DWORD DDCKEY_SRCBLT = 0x00000008;

// Lock
constexpr DWORD DDLOCK_SURFACEMEMORYPTR = 0x00000000;
constexpr DWORD DDLOCK_WAIT = 0x00000001;
constexpr DWORD DDLOCK_READONLY = 0x00000010;
constexpr DWORD DDLOCK_WRITEONLY = 0x00000020;
constexpr DWORD DDLOCK_NOSYSLOCK = 0x00000800;
constexpr DWORD DDLOCK_DONOTWAIT = 0x00004000;

// ---- Structures -------------------------------------------------------------------------

struct DDCOLORKEY {
    DWORD dwColorSpaceLowValue;
    DWORD dwColorSpaceHighValue;
};
using LPDDCOLORKEY = DDCOLORKEY*;

struct DDSCAPS2 {
    DWORD dwCaps;
    DWORD dwCaps2;
    DWORD dwCaps3;
    union {
        DWORD dwCaps4;
        DWORD dwVolumeDepth;
    };
};
using LPDDSCAPS2 = DDSCAPS2*;

struct DDPIXELFORMAT {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwFourCC;
    union {
        DWORD dwRGBBitCount;
        DWORD dwYUVBitCount;
        DWORD dwZBufferBitDepth;
        DWORD dwAlphaBitDepth;
    };
    union {
        DWORD dwRBitMask;
        DWORD dwYBitMask;
    };
    union {
        DWORD dwGBitMask;
        DWORD dwUBitMask;
    };
    union {
        DWORD dwBBitMask;
        DWORD dwVBitMask;
    };
    union {
        DWORD dwRGBAlphaBitMask;
        DWORD dwYUVAlphaBitMask;
    };
};
using LPDDPIXELFORMAT = DDPIXELFORMAT*;

#pragma pack(push, 4)
struct DDSURFACEDESC2 {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwHeight;
    DWORD dwWidth;
    union {
        LONG lPitch;
        DWORD dwLinearSize;
    };
    union {
        DWORD dwBackBufferCount;
        DWORD dwDepth;
    };
    union {
        DWORD dwMipMapCount;
        DWORD dwRefreshRate;
    };
    DWORD dwAlphaBitDepth;
    union {
        LPVOID lpSurface; // 8 bytes: spans the reserved word of the 32-bit layout
        DWORD dwReserved;
    };
    union {
        DDCOLORKEY ddckCKDestOverlay;
        DWORD dwEmptyFaceColor;
    };
    DDCOLORKEY ddckCKDestBlt;
    DDCOLORKEY ddckCKSrcOverlay;
    DDCOLORKEY ddckCKSrcBlt;
    union {
        DDPIXELFORMAT ddpfPixelFormat;
        DWORD dwFVF;
    };
    DDSCAPS2 ddsCaps;
    DWORD dwTextureStage;
};
#pragma pack(pop)
using LPDDSURFACEDESC2 = DDSURFACEDESC2*;
static_assert(sizeof(DDSURFACEDESC2) == 124);

struct DDBLTFX {
    DWORD dwSize;
    DWORD dwDDFX;
    DWORD dwROP;
    DWORD dwDDROP;
    DWORD dwRotationAngle;
    DWORD dwZBufferOpCode;
    DWORD dwZBufferLow;
    DWORD dwZBufferHigh;
    DWORD dwZBufferBaseDest;
    DWORD dwZDestConstBitDepth;
    DWORD dwZDestConst;
    DWORD dwZSrcConstBitDepth;
    DWORD dwZSrcConst;
    DWORD dwAlphaEdgeBlendBitDepth;
    DWORD dwAlphaEdgeBlend;
    DWORD dwReserved;
    DWORD dwAlphaDestConstBitDepth;
    DWORD dwAlphaDestConst;
    DWORD dwAlphaSrcConstBitDepth;
    DWORD dwAlphaSrcConst;
    union {
        DWORD dwFillColor;
        DWORD dwFillDepth;
        DWORD dwFillPixel;
    };
    DDCOLORKEY ddckDestColorkey;
    DDCOLORKEY ddckSrcColorkey;
};
using LPDDBLTFX = DDBLTFX*;
static_assert(sizeof(DDBLTFX) == 100);

// ---- Interfaces -------------------------------------------------------------------------

// {15E65EC0-3B9C-11D2-B92F-00609797EA5B}
constexpr IID IID_IDirectDraw7 = {
    0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
// {06675A80-3B9B-11D2-B92F-00609797EA5B}
constexpr IID IID_IDirectDrawSurface7 = {
    0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
// {6C14DB85-A733-11CE-A521-0020AF0BE560}
constexpr IID IID_IDirectDrawClipper = {
    0x6C14DB85, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
// {00000000-0000-0000-C000-000000000046}
constexpr IID IID_IUnknown = {
    0x00000000, 0x0000, 0x0000, {0xC0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x46}};

class IDirectDrawClipper;
class IDirectDrawSurface7;
class IDirectDraw7;
using LPDIRECTDRAWCLIPPER = IDirectDrawClipper*;
using LPDIRECTDRAWSURFACE7 = IDirectDrawSurface7*;
using LPDIRECTDRAW7 = IDirectDraw7*;

// Every object counts its references: the last Release frees it. QueryInterface answers
// for the object's own interface and IID_IUnknown, and adds a reference.
class IDirectDrawClipper {
  public:
    virtual HRESULT QueryInterface(REFIID iid, LPVOID* object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // Binds the clipper to a window: blits onto a surface holding it are cut to the
    // window's visible client area. A null window unbinds it.
    virtual HRESULT SetHWnd(DWORD flags, HWND window) = 0;
    virtual HRESULT GetHWnd(HWND* window) = 0;

  protected:
    virtual ~IDirectDrawClipper() = default;
};

class IDirectDrawSurface7 {
  public:
    virtual HRESULT QueryInterface(REFIID iid, LPVOID* object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT Blt(LPRECT dest_rect, LPDIRECTDRAWSURFACE7 source, LPRECT source_rect,
                        DWORD flags, LPDDBLTFX fx) = 0;
    virtual HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT source_rect,
                            DWORD flags) = 0;
    virtual HRESULT Flip(LPDIRECTDRAWSURFACE7 target, DWORD flags) = 0;
    // Adds a reference to the surface it returns.
    virtual HRESULT GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) = 0;
    virtual HRESULT GetCaps(LPDDSCAPS2 caps) = 0;
    virtual HRESULT GetClipper(LPDIRECTDRAWCLIPPER* clipper) = 0;
    virtual HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    // A GDI context on the surface's pixels until ReleaseDC; meanwhile the surface counts
    // as locked.
    virtual HRESULT GetDC(HDC* dc) = 0;
    virtual HRESULT GetPixelFormat(LPDDPIXELFORMAT format) = 0;
    virtual HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT IsLost() = 0;
    // The memory stays the caller's to read and write until Unlock.
    virtual HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) = 0;
    virtual HRESULT ReleaseDC(HDC dc) = 0;
    // Clears the lost state. The pixels are those the surface had; programs treat them as
    // undefined and draw them again, as they must on the original system.
    virtual HRESULT Restore() = 0;
    // The surface holds a reference to its clipper; null detaches it.
    virtual HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) = 0;
    virtual HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) = 0;
    virtual HRESULT Unlock(LPRECT rect) = 0;

  protected:
    virtual ~IDirectDrawSurface7() = default;
};

class IDirectDraw7 {
  public:
    virtual HRESULT QueryInterface(REFIID iid, LPVOID* object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;

    virtual HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) = 0;
    virtual HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                  IUnknown* outer) = 0;
    virtual HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc) = 0;
    virtual HRESULT RestoreDisplayMode() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD flags) = 0;
    virtual HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits_per_pixel,
                                   DWORD refresh_rate, DWORD flags) = 0;

  protected:
    virtual ~IDirectDraw7() = default;
};

// Creates a DirectDraw object for the display (guid null) with interface IID_IDirectDraw7.
HRESULT WINAPI DirectDrawCreateEx(GUID* guid, LPVOID* object, REFIID iid, IUnknown* outer);
