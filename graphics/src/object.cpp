// The XDRAW object: its defaults, the two constructors, attaching a window, the display
// configuration, creating and releasing DirectDraw, the error report, the DIB sections and
// the accessors.
#include <graphics/xdraw.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include <framework/run_state.h>

#include "graphics_state.h"
#include "surface_access.h"
#include "texts.h"

using kivo::graphics::state;

namespace {

// Takes the lock that the mode-switch requests and RebuildSurfaces also hold while they use the
// rectangle, so none of them sees it half written.
void ReadWindowRect(HWND window) {
    std::lock_guard lock(state.geometry.lock);
    GetWindowRect(window, &state.geometry.window);
}

// The pixel memory belongs to the section and goes with it, so both are cleared together; a
// pointer handed out earlier by a getter is dead after this.
void DeleteDib(HBITMAP& dib, void*& bits) {
    if (dib != nullptr) DeleteObject(dib);
    dib = nullptr;
    bits = nullptr;
}

void Release(IDirectDrawSurface7*& surface) {
    if (surface != nullptr) surface->Release();
    surface = nullptr;
}

} // namespace

void XDRAW::SetDefaults(int32_t unattached) {
    m_fontIndex = 0;
    std::memset(m_fontNames, 0, sizeof m_fontNames);
    m_penWidth = 1;
    m_bgFlag = 1;
    m_brightness = 256;
    m_colorBits = 0;
    m_bitDepth = 0;
    m_fpsDisplay.store(0, std::memory_order_relaxed);
    m_unattached = unattached;
}

// No window and no DirectDraw yet: with m_unattached at 1 the destructor leaves the shared state
// alone, until AttachWindow or InitDirectDraw clears the flag.
XDRAW::XDRAW() {
    SetDefaults(1);
}

XDRAW::XDRAW(HWND window) {
    // Comes first because it empties the font table that the lines below fill.
    SetDefaults(0);
    state.window.store(window, std::memory_order_relaxed);
    ReadWindowRect(window);
    state.width = 640;
    state.height = 480;
    state.depth = 16;
    std::snprintf(m_fontNames[0], kFontNameSize, "%s", kivo::graphics::text::kFontMincho);
    std::snprintf(m_fontNames[1], kFontNameSize, "%s", kivo::graphics::text::kFontGothic);
    std::snprintf(m_fontNames[2], kFontNameSize, "%s", "MS UI Gothic");
    std::snprintf(m_fontNames[3], kFontNameSize, "%s", "Arial Black");
    InitDirectDraw(nullptr, state.spriteCount);
}

// Surfaces go before the DirectDraw object that made them. The DIBs are freed over all
// kMaxSpriteSurfaces slots, not spriteCount, because slots left from an earlier, larger
// configuration still hold theirs.
XDRAW::~XDRAW() {
    if (m_unattached != 0) return;
    ReleaseAllObjects(kivo::graphics::Window());
    ReleaseDirectDraw();
    DeleteDib(state.bg1Dib, state.bg1Bits);
    DeleteDib(state.bg2Dib, state.bg2Bits);
    DeleteDib(state.backDib, state.backBits);
    for (int i = 0; i < kMaxSpriteSurfaces; ++i)
        DeleteDib(state.spriteDibs[i], state.spriteBits[i]);
}

void XDRAW::AttachWindow(HWND window) {
    if (m_unattached == 0) return;
    m_unattached = 0;
    state.window.store(window, std::memory_order_relaxed);
    ReadWindowRect(window);
    SetDisplayConfig(640, 480, 16, 1);
}

void XDRAW::SetDisplayConfig(int width, int height, int depth, int spriteCount) {
    if (width == state.width && height == state.height && depth == state.depth &&
        spriteCount == state.spriteCount) {
        return;
    }
    state.width = width;
    state.height = height;
    state.depth = depth;
    state.spriteCount = spriteCount;
    // Zero also comes back when no window is stored; then nothing has been reported yet and the
    // box below opens without an owner.
    if (InitDirectDraw(nullptr, spriteCount) == 0) {
        // The error report has destroyed the window by now, and a box cannot be owned by a
        // window that is gone: the warning then stands on its own.
        HWND owner = kivo::graphics::Window();
        if (owner && !IsWindow(owner)) owner = nullptr;
        MessageBoxA(owner, kivo::graphics::text::kCannotInitialise,
                    kivo::graphics::text::kWarningCaption, MB_OK);
        kivo::framework::EndProcess();
    }
}

int XDRAW::InitDirectDraw(HWND window, int spriteCount) {
    if (window != nullptr) {
        state.window.store(window, std::memory_order_relaxed);
        ReadWindowRect(window);
    }
    HWND target = kivo::graphics::Window();
    if (target == nullptr) return 0;
    if (spriteCount >= kMaxSpriteSurfaces) spriteCount = kMaxSpriteSurfaces;
    m_unattached = 0;
    state.spriteCount = spriteCount;

    // The surfaces of an earlier initialisation belong to its DirectDraw object: both go
    // before the new object is made, so that nothing of the old set is left behind.
    if (state.directDraw != nullptr) {
        ReleaseAllObjects(target);
        ReleaseDirectDraw();
    }
    const HRESULT created = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&state.directDraw),
                                               IID_IDirectDraw7, nullptr);
    if (created < 0) {
        // Cleared before the report, because ReportError runs ReleaseAllObjects, which tests this
        // pointer.
        state.directDraw = nullptr;
        ReportError(target, created, "DirectDrawCreateEx FAILED");
        return 0;
    }

    // With the same size and count the DIBs stay, and so do the pictures in them and the pointers
    // given out by GetBG1Bits and its siblings. Otherwise they are remade black and the old
    // pointers are dead.
    if (state.height != state.lastHeight || state.width != state.lastWidth ||
        spriteCount != state.lastCount) {
        DeleteDib(state.bg1Dib, state.bg1Bits);
        state.bg1Dib = CreateDIB(state.width, state.height, 24, &state.bg1Bits);
        DeleteDib(state.bg2Dib, state.bg2Bits);
        state.bg2Dib = CreateDIB(state.width, state.height, 24, &state.bg2Bits);
        DeleteDib(state.backDib, state.backBits);
        state.backDib = CreateDIB(state.width, state.height, state.depth, &state.backBits);
        state.backDibDepth = 0; // made at the display depth: the build puts it in step
        for (int i = 0; i < spriteCount; ++i) {
            DeleteDib(state.spriteDibs[i], state.spriteBits[i]);
            state.spriteDibs[i] = CreateDIB(state.width, state.height, 24, &state.spriteBits[i]);
        }
    }
    // Each initialisation that gets this far puts the keys back to the default, so a key chosen
    // before it has to be set again.
    for (COLORREF& key : state.keyColors)
        key = kivo::graphics::kDefaultKeyColor;

    if (BuildSurfaces(target, spriteCount) < 0) return 0;
    // Opens the way for mode-switch requests: BeginRequest swaps this 1 for 0 and refuses while it
    // finds anything else.
    state.surfacesReady.store(1, std::memory_order_relaxed);
    state.lastWidth = state.width;
    state.lastHeight = state.height;
    state.lastCount = spriteCount;
    return 1;
}

// The exchange lets one caller through per built set, so a repeated call does nothing. The DIBs
// are not touched, which is how RebuildSurfaces carries the pictures over. The result is 0 on
// every path.
int XDRAW::ReleaseAllObjects(HWND window) {
    if (state.surfacesBuilt.exchange(0, std::memory_order_relaxed) == 0) return 0;
    if (state.directDraw == nullptr) return 0;
    state.directDraw->SetCooperativeLevel(window, DDSCL_NORMAL);
    // Every slot that holds a surface, from the top: a configuration with fewer sprite
    // surfaces stores its count before the set built for the larger one is released.
    for (int i = kMaxSpriteSurfaces - 1; i >= 0; --i)
        Release(state.sprites[i]);
    Release(state.bg2);
    Release(state.bg1);
    Release(state.back);
    Release(state.primary);
    return 0;
}

// Has to follow ReleaseAllObjects, which returns without releasing any surface once this pointer
// is null.
void XDRAW::ReleaseDirectDraw() {
    if (state.directDraw == nullptr) return;
    state.directDraw->Release();
    state.directDraw = nullptr;
}

// Formats into 128 bytes, cutting longer text, and returns the code it was given so that a caller
// can pass it straight on. The window has been destroyed or asked to close by the time it returns.
HRESULT XDRAW::ReportError(HWND window, HRESULT code, LPCSTR format, ...) {
    char text[128];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    ReleaseAllObjects(window);
    MessageBoxA(window, text, kivo::graphics::text::kXdrawCaption, MB_OK);
    // A window belongs to its own thread, which alone may destroy it: from the drawing
    // thread the window is asked to close, which the default close handler allows.
    if (DestroyWindow(window) == FALSE && IsWindow(window) != FALSE) {
        SendMessageA(window, WM_CLOSE, 0, 0);
    }
    return code;
}

HBITMAP XDRAW::CreateDIB(int width, int height, int bitsPerPixel, void** bits) {
    // Below 16 bits the section takes its colors from the screen's palette: one index per
    // color, in order.
    struct {
        // The index table has to follow the header directly, where CreateDIBSection looks for it;
        // with DIB_PAL_COLORS its entries are 16-bit palette indices, not colors.
        BITMAPINFOHEADER header;
        WORD indices[256];
    } info{};
    info.header.biSize = sizeof info.header;
    info.header.biWidth = width;
    // A negative height makes the section top-down, so *bits points at the top-left pixel.
    info.header.biHeight = -height;
    info.header.biPlanes = 1;
    info.header.biBitCount = static_cast<WORD>(bitsPerPixel);
    info.header.biCompression = BI_RGB;
    info.header.biClrImportant = 256;
    for (WORD i = 0; i < 256; ++i)
        info.indices[i] = i;
    const UINT usage = bitsPerPixel >= 16 ? DIB_RGB_COLORS : DIB_PAL_COLORS;

    HDC screen = GetDC(nullptr);
    void* pixels = nullptr;
    HBITMAP dib = CreateDIBSection(screen, reinterpret_cast<const BITMAPINFO*>(&info), usage,
                                   &pixels, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (bits != nullptr) *bits = pixels;
    if (dib == nullptr) return nullptr;

    kivo::graphics::MemoryDC memory(dib);
    if (memory) {
        HBRUSH black = CreateSolidBrush(0);
        const RECT whole{0, 0, width, height};
        FillRect(memory.get(), &whole, black);
        DeleteObject(black);
    }
    return dib;
}

void* XDRAW::GetBG1Bits() {
    return state.bg1Bits;
}
void* XDRAW::GetBG2Bits() {
    return state.bg2Bits;
}

void* XDRAW::GetSpriteBits(int index) {
    // The remainder wraps large indices, kTableSize + 2 being read as 2, and keeps the sign: -1
    // stays -1 and gives null.
    index %= kTableSize;
    if (index < 0 || index >= kMaxSpriteSurfaces) return nullptr;
    return state.spriteBits[index];
}

void XDRAW::SetDisplayEnabled(int enabled) {
    state.displayEnabled.store(enabled, std::memory_order_relaxed);
}
int XDRAW::IsDisplayEnabled() {
    return state.displayEnabled.load(std::memory_order_relaxed);
}
void XDRAW::SetSurfacesReady(int ready) {
    state.surfacesReady.store(ready, std::memory_order_relaxed);
}
int XDRAW::AreSurfacesReady() {
    return state.surfacesReady.load(std::memory_order_relaxed);
}
HWND XDRAW::GetWindowHandle() {
    return kivo::graphics::Window();
}
void XDRAW::SetFpsDisplay(int show) {
    m_fpsDisplay.store(show, std::memory_order_relaxed);
}
// Decides what XDRAW_TARGET means in SelectSurface: nonzero is the bg2 surface, zero the back
// surface.
void XDRAW::SetBGFlag(int flag) {
    m_bgFlag = flag;
}
void XDRAW::SetPenWidth(int width) {
    m_penWidth = width;
}

// Anything unrecognised, a sprite index at or past spriteCount included, falls to the back
// surface. The pointer is borrowed, with no AddRef, and must not be used after ReleaseAllObjects.
IDirectDrawSurface7* XDRAW::SelectSurface(int selector) {
    if (selector == XDRAW_TARGET) return m_bgFlag != 0 ? state.bg2 : state.back;
    if (selector == XDRAW_BG2) return state.bg2;
    if (selector == XDRAW_BG1) return state.bg1;
    if (selector >= 0 && selector < state.spriteCount) return state.sprites[selector];
    return state.back;
}

IDirectDrawSurface7* XDRAW::GetPrimarySurface() {
    return state.primary;
}
IDirectDrawSurface7* XDRAW::GetBackSurface() {
    return state.back;
}
int XDRAW::GetDisplayWidth() {
    return state.width;
}
int XDRAW::GetDisplayHeight() {
    return state.height;
}
int XDRAW::GetDisplayDepth() {
    return state.depth;
}
int XDRAW::GetSpriteSurfaceCount() {
    return state.spriteCount;
}
// EndRequest turns this over at once, so it can run ahead of the surfaces until Present carries
// out the rebuild.
int XDRAW::IsWindowed() {
    return state.windowed.load(std::memory_order_relaxed);
}

// Checked against kMaxSpriteSurfaces, not spriteCount, so a slot not in use still returns its key;
// outside that range the answer is CLR_INVALID.
COLORREF XDRAW::GetKeyColor(int surface) {
    if (surface < 0 || surface >= kMaxSpriteSurfaces) return CLR_INVALID;
    return state.keyColors[surface];
}
