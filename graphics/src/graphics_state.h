// XDRAW's process-wide state: one set per process, shared by every XDRAW object.
//
// Every value here is constant-initialised and trivially destructible, so it is ready
// before any static object's constructor runs and is never torn down under a drawing
// thread that is still running while the process exits.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <type_traits>

#include <graphics/xdraw.h>

namespace kivo::graphics {

inline constexpr COLORREF kDefaultKeyColor = 0xFF00FF; // magenta

// The rectangles the window thread's switch requests and the drawing thread's Present
// both write; `lock` guards all three.
struct Geometry {
    std::mutex lock;
    RECT window{}; // screen rectangle, right and bottom recomputed as the frame size
    RECT source{}; // the part of the back surface shown
    RECT screen{}; // where it goes on the screen in windowed mode
};

struct FrameCounter {
    int32_t windowStart = 0; // tick count at the start of the counting window
    int32_t frames = 0;
    int32_t shown = 0;
};

struct GraphicsState {
    int32_t width = 640;
    int32_t height = 480;
    int32_t depth = 16;
    int32_t spriteCount = 4;

    std::atomic<int32_t> windowed{1};
    std::atomic<int32_t> displayEnabled{1};
    std::atomic<int32_t> surfacesReady{0};
    std::atomic<int32_t> surfacesBuilt{0};
    std::atomic<int32_t> switchPending{0};

    std::atomic<HWND> window{nullptr};
    Geometry geometry;

    IDirectDraw7* directDraw = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* sprites[XDRAW::kMaxSpriteSurfaces] = {};
    IDirectDrawSurface7* bg1 = nullptr;
    IDirectDrawSurface7* bg2 = nullptr;

    HBITMAP bg1Dib = nullptr;
    HBITMAP bg2Dib = nullptr;
    HBITMAP spriteDibs[XDRAW::kMaxSpriteSurfaces] = {};
    HBITMAP backDib = nullptr;
    void* bg1Bits = nullptr;
    void* bg2Bits = nullptr;
    void* spriteBits[XDRAW::kMaxSpriteSurfaces] = {};
    void* backBits = nullptr;

    // The pixel format the back DIB was made in, so that it can follow the back surface's.
    int32_t backDibDepth = 0;
    DWORD backDibMasks[3] = {};

    COLORREF keyColors[XDRAW::kMaxSpriteSurfaces] = {};

    int32_t lastWidth = 0;
    int32_t lastHeight = 0;
    int32_t lastCount = 0;

    XDRAW::Pattern patterns[XDRAW::kTableSize] = {};
    XDRAW::Sprite spriteTable[XDRAW::kTableSize] = {};
    FrameCounter fps;

    std::atomic<LONG> keptStyle{static_cast<LONG>(WS_POPUP)};
    std::atomic<HMENU> keptMenu{nullptr};
};

static_assert(std::is_trivially_destructible_v<GraphicsState>);

extern constinit GraphicsState state;

// A rectangle of the window's client area moved to screen coordinates, corner by corner.
inline void ClientRectToScreen(HWND window, RECT& rect) {
    POINT topLeft{rect.left, rect.top};
    POINT bottomRight{rect.right, rect.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    rect = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

inline HWND Window() {
    return state.window.load(std::memory_order_relaxed);
}
inline bool Windowed() {
    return state.windowed.load(std::memory_order_relaxed) != 0;
}
inline bool SurfacesBuilt() {
    return state.surfacesBuilt.load(std::memory_order_relaxed) != 0;
}

} // namespace kivo::graphics
