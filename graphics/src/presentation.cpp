// Composing a frame on the back surface and showing it: in the window by a clipped blit,
// full screen by a flip; the frame-rate counter and its text; the rectangles the windowed
// blit uses.
#include <graphics/xdraw.h>

#include <cstdint>
#include <cstdio>

#include <framework/run_state.h>

#include "frame_size.h"
#include "graphics_state.h"

using kivo::graphics::state;

namespace {

struct ShowRects {
    RECT source;
    RECT screen;
};

ShowRects CurrentShowRects() {
    std::lock_guard lock(state.geometry.lock);
    return ShowRects{state.geometry.source, state.geometry.screen};
}

// Surfaces are lost together (a change of the display's mode, a locked screen). The primary
// surface is restored and the frame dropped; the back, BG and sprite surfaces are restored
// too, since a lost one would keep every later frame from being composed and shown. A
// surface that cannot be restored (the display now has another format or size) asks for a
// rebuild of the whole set at the next Present, which makes it in the display's format and
// brings the pictures back from their DIB sections.
void RestoreLostSurfaces() {
    bool restored = state.primary->Restore() == DD_OK;
    auto restore = [&restored](IDirectDrawSurface7* surface) {
        if (surface && surface->IsLost() == DDERR_SURFACELOST && surface->Restore() != DD_OK)
            restored = false;
    };
    restore(state.back);
    restore(state.bg1);
    restore(state.bg2);
    for (int32_t i = 0; i < state.spriteCount && i < XDRAW::kMaxSpriteSurfaces; ++i)
        restore(state.sprites[i]);
    if (!restored) state.switchPending.store(1, std::memory_order_release);
}

// Shows the back surface until the display takes it. Both shows wait for the display inside
// the call (DDBLT_WAIT, DDFLIP_WAIT), so the thread sleeps until the refresh instead of
// polling; a "still drawing" answer all the same waits a millisecond and tries again. Lost
// surfaces are restored and the frame dropped.
void Show(bool windowed, XDRAW& graphics, bool updateGeometry) {
    for (;;) {
        HRESULT result;
        if (windowed) {
            if (updateGeometry) graphics.UpdateWindowGeometry();
            ShowRects rects = CurrentShowRects();
            result =
                state.primary->Blt(&rects.screen, state.back, &rects.source, DDBLT_WAIT, nullptr);
        } else {
            result = state.primary->Flip(nullptr, DDFLIP_WAIT);
        }
        if (result == DDERR_WASSTILLDRAWING) {
            Sleep(1);
            continue;
        }
        if (result == DDERR_SURFACELOST) RestoreLostSurfaces();
        return;
    }
}

} // namespace

void XDRAW::Present() {
    HWND window = kivo::graphics::Window();
    if (state.switchPending.exchange(0, std::memory_order_acquire) != 0) {
        RebuildSurfaces(window);
        state.surfacesReady.store(1, std::memory_order_relaxed);
    }
    if (state.displayEnabled.load(std::memory_order_relaxed) == 0 ||
        state.surfacesReady.load(std::memory_order_relaxed) == 0) {
        return;
    }
    if (IsWindow(window) == FALSE || kivo::framework::RunOver()) {
        throw int{kivo::framework::kStopException};
    }
    // A rebuild that failed has no surfaces to compose on; its report has closed the window.
    if (!kivo::graphics::SurfacesBuilt()) return;
    if (m_bgFlag != 0) DrawSpriteList();
    ApplyBrightness();
    UpdateFps();
    Show(kivo::graphics::Windowed(), *this, true);
}

void XDRAW::RefreshWindow() {
    if (!kivo::graphics::Windowed() || state.surfacesReady.load(std::memory_order_relaxed) == 0 ||
        !kivo::graphics::SurfacesBuilt()) {
        return;
    }
    Show(true, *this, false);
}

int XDRAW::DrawSpriteList() {
    RestoreBack(0, 0, state.width, state.height, 0);
    for (int i = kTableSize - 1; i >= 0; --i) {
        const Sprite& sprite = state.spriteTable[i];
        if (sprite.width == 0 || sprite.height == 0) continue;
        DrawSprite(sprite.x, sprite.y, sprite.width, sprite.height, sprite.sourceX, sprite.sourceY,
                   sprite.surface, sprite.zoomWidth, sprite.zoomHeight, sprite.blendMode);
    }
    DrawOverlay(state.back);
    return 1;
}

void XDRAW::DrawOverlay(IDirectDrawSurface7*) {}

void XDRAW::RestoreBack(int x, int y, int w, int h, int mode) {
    if (IsWindow(kivo::graphics::Window()) == FALSE || state.back == nullptr) return;
    if (mode == -1) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = 0;
        state.back->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    } else if (mode == 0) {
        RECT area{x, y, x + w, y + h};
        state.back->Blt(&area, state.bg2, &area, DDBLT_WAIT, nullptr);
    }
}

void XDRAW::UpdateFps() {
    if (m_fpsDisplay.load(std::memory_order_relaxed) == 0) return;
    HWND window = kivo::graphics::Window();
    HDC dc = GetWindowDC(window);
    char text[32];
    const int length = std::snprintf(text, sizeof text, "%04d[fps]", CountFps());
    if (IsWindow(window) != FALSE && dc != nullptr) {
        TextOutA(dc, state.width - 120, 2, text, length);
    }
    if (dc != nullptr) ReleaseDC(window, dc);
}

int XDRAW::CountFps() {
    kivo::graphics::FrameCounter& counter = state.fps;
    const DWORD tick = GetTickCount();
    ++counter.frames;
    // The time since the window began, taken modulo 2^32: the tick count turns negative as
    // a signed count after 24.8 days and wraps after 49.7, and a comparison of the counts
    // themselves would then keep the window from ever closing.
    if (tick - static_cast<DWORD>(counter.windowStart) > 1000) {
        counter.windowStart = static_cast<int32_t>(tick);
        counter.shown = counter.frames;
        counter.frames = 0;
    }
    return counter.shown;
}

void XDRAW::UpdateWindowGeometry() {
    HWND window = kivo::graphics::Window();
    if (window == nullptr) return;
    const SIZE frame = kivo::graphics::FrameSizeForDisplay();
    std::lock_guard lock(state.geometry.lock);
    kivo::graphics::Geometry& geometry = state.geometry;
    GetWindowRect(window, &geometry.window);
    GetClientRect(window, &geometry.source);
    geometry.screen = geometry.source;
    kivo::graphics::ClientRectToScreen(window, geometry.screen);
    geometry.window.right = geometry.window.left + frame.cx;
    geometry.window.bottom = geometry.window.top + frame.cy;
    geometry.source.right = geometry.source.left + state.width;
    geometry.source.bottom = geometry.source.top + state.height;
    geometry.screen.right = geometry.screen.left + state.width;
    geometry.screen.bottom = geometry.screen.top + state.height;
}
