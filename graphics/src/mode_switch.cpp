// Switching between the window and the full screen: the requests, which run on the window
// thread and only change the window's style and menu, the rectangles and the flags; the
// rebuild that the next Present carries out; the copies between surfaces and bitmaps that
// keep the pictures across it; and the frame size for a window handler.
#include <graphics/xdraw.h>

#include <cstdio>

#include "frame_size.h"
#include "graphics_state.h"
#include "surface_access.h"
#include "texts.h"

using kivo::graphics::state;

namespace {

void WriteStyleLine(const char* format, LONG style) {
    char line[256];
    std::snprintf(line, sizeof line, format, static_cast<int>(style));
    OutputDebugStringA(line);
}

// Takes a request: refused while the display is disabled or the surfaces are not ready
// (before the first initialisation, or while an earlier request is pending).
bool BeginRequest() {
    if (state.displayEnabled.load(std::memory_order_relaxed) == 0) return false;
    int32_t ready = 1;
    return state.surfacesReady.compare_exchange_strong(ready, 0, std::memory_order_relaxed);
}

// Publishes the request: the style, the rectangles and the windowed flag are written before
// the pending flag, which Present reads first.
void EndRequest() {
    state.windowed.fetch_xor(1, std::memory_order_relaxed);
    state.switchPending.store(1, std::memory_order_release);
}

} // namespace

void XDRAW::SwitchToFullscreen() {
    if (!kivo::graphics::Windowed() || !BeginRequest()) return;
    {
        std::lock_guard lock(state.geometry.lock);
        GetWindowRect(kivo::graphics::Window(), &state.geometry.window);
    }
    KeepStyle();
    EndRequest();
}

void XDRAW::SwitchToWindow() {
    if (kivo::graphics::Windowed() || !BeginRequest()) return;
    HWND window = kivo::graphics::Window();
    const SIZE frame = kivo::graphics::FrameSizeForDisplay();
    {
        std::lock_guard lock(state.geometry.lock);
        kivo::graphics::Geometry& geometry = state.geometry;
        GetWindowRect(window, &geometry.window);
        geometry.window.right = geometry.window.left + frame.cx;
        geometry.window.bottom = geometry.window.top + frame.cy;
        GetClientRect(window, &geometry.source);
        geometry.source.right = geometry.source.left + state.width;
        geometry.source.bottom = geometry.source.top + state.height;
        geometry.screen = geometry.source;
    }
    RestoreStyle();
    EndRequest();
}

int XDRAW::ToggleScreenMode() {
    if (kivo::graphics::Windowed())
        SwitchToFullscreen();
    else
        SwitchToWindow();
    return 0;
}

int XDRAW::RebuildSurfaces(HWND window) {
    SurfaceToDIB(state.bg2Dib, XDRAW_BG2);
    SurfaceToDIB(state.bg1Dib, XDRAW_BG1);
    for (int i = 0; i < state.spriteCount; ++i)
        SurfaceToDIB(state.spriteDibs[i], i);
    ReleaseAllObjects(window);
    if (kivo::graphics::Windowed()) {
        RECT place;
        {
            std::lock_guard lock(state.geometry.lock);
            place = state.geometry.window;
        }
        SetWindowPos(window, HWND_NOTOPMOST, place.left, place.top, place.right - place.left,
                     place.bottom - place.top, SWP_SHOWWINDOW);
    }
    return BuildSurfaces(window, state.spriteCount);
}

int XDRAW::KeepStyle() {
    HWND window = kivo::graphics::Window();
    int tookMenu = 0;
    if (HMENU menu = GetMenu(window); menu != nullptr) {
        state.keptMenu.store(menu, std::memory_order_relaxed);
        SetMenu(window, nullptr);
        tookMenu = 1;
    }
    const LONG style = GetWindowLongA(window, GWL_STYLE);
    state.keptStyle.store(style, std::memory_order_relaxed);
    SetWindowLongA(window, GWL_STYLE, static_cast<LONG>(WS_POPUP));
    WriteStyleLine("KEEP STYLE %d\n", style);
    return tookMenu;
}

int XDRAW::RestoreStyle() {
    HWND window = kivo::graphics::Window();
    if (GetMenu(window) == nullptr) {
        if (HMENU kept = state.keptMenu.exchange(nullptr, std::memory_order_relaxed);
            kept != nullptr) {
            SetMenu(window, kept);
        }
    }
    const LONG style = state.keptStyle.load(std::memory_order_relaxed);
    SetWindowLongA(window, GWL_STYLE, style);
    WriteStyleLine("RESTORE STYLE %d\n", style);
    return 1;
}

void XDRAW::SurfaceToDIB(HBITMAP dib, int selector) {
    if (IsWindow(kivo::graphics::Window()) == FALSE || dib == nullptr) return;
    IDirectDrawSurface7* surface = SelectSurface(selector);
    const SIZE size = kivo::graphics::BitmapSize(dib);
    kivo::graphics::MemoryDC memory(dib);
    kivo::graphics::SurfaceDC source(surface);
    if (!source) {
        OutputDebugStringA(kivo::graphics::text::kSurfaceCopyFailed);
        return;
    }
    BitBlt(memory.get(), 0, 0, size.cx, size.cy, source.get(), 0, 0, SRCCOPY);
}

void XDRAW::BlitBitmap(HBITMAP destination, int x, int y, int width, int height, HBITMAP source,
                       int sourceX, int sourceY) {
    if (source == nullptr) return;
    const SIZE size = kivo::graphics::BitmapSize(source);
    kivo::graphics::MemoryDC to(destination);
    kivo::graphics::MemoryDC from(source);
    if (width == -1) width = size.cx;
    if (height == -1) height = size.cy;
    BitBlt(to.get(), x, y, width, height, from.get(), sourceX, sourceY, SRCCOPY);
}

void XDRAW::CopyBitmap(HBITMAP destination, HBITMAP source) {
    BlitBitmap(destination, 0, 0, -1, -1, source, 0, 0);
}

MINMAXINFO* XDRAW::FillMinMaxInfo(MINMAXINFO* info) {
    if (info == nullptr) return info;
    const SIZE frame = kivo::graphics::FrameSizeForDisplay();
    info->ptMinTrackSize = POINT{frame.cx, frame.cy};
    info->ptMaxTrackSize = info->ptMinTrackSize;
    return info;
}
