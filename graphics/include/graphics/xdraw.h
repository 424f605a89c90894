// The graphics class XDRAW: one DirectDraw 7 device bound to the main window, its surface
// set (primary, back, BG1, BG2 and up to 128 sprite surfaces of the display size), a
// 24-bit DIB section behind every picture surface that keeps its contents across rebuilds,
// frame composition from BG2, the sprite table and the program's own drawing, windowed and
// full-screen presentation with switching at run time, sprite blits and half blends,
// bitmap loading with key colors, GDI drawing and text, pixel formats and brightness.
//
// What we implement: every operation a program derived from XDRAW relies on, over the
// platform's DirectDraw, GDI and window system (<platform/windows.h>).
//
// How we differ:
// - The flags the window thread and the drawing thread share (windowed, display enabled,
//   surfaces ready, surfaces built, mode switch pending, fps display) are atomics, and the
//   window, source and screen rectangles are read and written under one lock, so that a
//   switch requested on the window thread is seen whole by the next Present.
// - The frame size for the display size is the outer size that gives a client area of
//   exactly the display size for the window's style and menu (the framework's own frame
//   arithmetic), so a round trip through full screen gives back the client size.
// - The half blend is trimmed to both surfaces; its key is the surface's native key value,
//   the same value the keyed blits leave out.
// - The brightness pass works in the format of the back surface it locks, keeps the back
//   DIB in that format (so its snapshot is a plain copy, taken row by row under the same
//   lock as the pass), and clamps its level to 0..256.
// - CopyRawFrame copies row by row by the surface's pitch, and only onto a 16-bit back
//   surface of at least 640 × 480.
// - A re-initialisation releases the previous DirectDraw object, and a build that fails
//   part-way releases what it had made.
// - The release takes every sprite surface that is built, also those above a count lowered
//   since the build; a build asked for more than 128 sprite surfaces builds 128.
// - A show that finds the primary surface lost restores every lost surface of the set, not
//   the primary alone, so that later frames are composed and shown again; when one cannot
//   be restored, the next Present rebuilds the set.
// - The frame counter measures its counting window by the ticks passed modulo 2^32, so it
//   goes on counting when the tick count turns negative (24.8 days) or wraps (49.7 days).
// - The full-screen flip waits for the display inside the call (DDFLIP_WAIT), so the drawing
//   thread sleeps until the refresh instead of asking again at once.
// - A DirectDraw failure on the drawing thread cannot destroy the window thread's window:
//   the report then asks the window to close.
// - FillWithKeyColor fills a sprite surface with its own native key value, the value its
//   keyed blits leave out, and fills nothing for a selector of 128.
// - DrawBitmapAndStamp stamps from (x, y) of the surface, where the bitmap was just copied.
// - GetSpriteBits gives null for 128 to 999. CreateDIB below 16 bits gives the section a
//   full table of palette indexes.
// - Blits, stamps and copies return DDERR_INVALIDPARAMS, and draw nothing, while the
//   surfaces they name do not exist (an index out of range, or between release and
//   rebuild).
// - Present also stops the main script once the run is over.
#pragma once

#include <atomic>
#include <cstdint>

#include <platform/windows.h>

// The surface selectors every drawing call names its target by; any value not listed
// (and a sprite number at or above the sprite surface count) means the back surface.
inline constexpr int XDRAW_TARGET = -10; // BG2 while the BG flag is set, else the back surface
inline constexpr int XDRAW_BACK = -3;    // -5, -4 and -3 all mean the back surface
inline constexpr int XDRAW_BG2 = -2;
inline constexpr int XDRAW_BG1 = -1;
// 0 .. sprite surface count - 1: that sprite surface.

class XDRAW {
  public:
    static constexpr int kMaxSpriteSurfaces = 128;
    static constexpr int kTableSize = 1000; // entries of the pattern and sprite tables
    static constexpr int kFontCount = 4;
    static constexpr int kFontNameSize = 30; // 29 bytes of face name and a terminator

    // A rectangle of a sprite surface, cut at the display size when defined.
    struct Pattern {
        int32_t x;
        int32_t y;
        int32_t width;
        int32_t height;
        int32_t surface;
    };

    // A pattern placed on the frame: the visible part, already cut at the frame's edges.
    struct Sprite {
        int32_t x;
        int32_t y;
        int32_t zoomWidth; // 0 with zoomHeight 0: not stretched
        int32_t zoomHeight;
        int32_t sourceX;
        int32_t sourceY;
        int32_t width; // 0: hidden
        int32_t height;
        int32_t surface;
        int32_t blendMode; // 0: color-keyed copy; 4 and 8: half blend
    };

    XDRAW();                     // unattached: creates nothing
    explicit XDRAW(HWND window); // attached at once, and initialised with the current count
    XDRAW(const XDRAW&) = delete;
    XDRAW& operator=(const XDRAW&) = delete;

    // ---- Virtual slots, in slot order ----
    virtual void DrawOverlay(IDirectDrawSurface7* back); // after the sprite table; nothing
    virtual void RestoreBack(int x, int y, int w, int h, int mode); // -1 clear, 0 from BG2
    virtual int CopyBG(int x, int y, int w, int h, int sourceX, int sourceY);
    virtual int DrawSpriteMirrored(int x, int y, int w, int h, int sourceX, int sourceY,
                                   int surface, int mode);
    virtual int DrawSprite(int x, int y, int w, int h, int sourceX, int sourceY, int surface,
                           int zoomWidth, int zoomHeight, int blendMode);
    virtual int StampSprite(int x, int y, int w, int h, int sourceX, int sourceY, int surface,
                            int zoomWidth, int zoomHeight, int useKey);

    virtual ~XDRAW(); // releases the surfaces, the DirectDraw object and the DIB sections

    // ---- Object and configuration ----
    void AttachWindow(HWND window);
    void SetDisplayConfig(int width, int height, int depth, int spriteCount);
    int InitDirectDraw(HWND window, int spriteCount); // 1 on success, 0 on failure
    int ReleaseAllObjects(HWND window);               // always 0
    void ReleaseDirectDraw();
    HRESULT ReportError(HWND window, HRESULT code, LPCSTR format, ...);
    HBITMAP CreateDIB(int width, int height, int bitsPerPixel, void** bits);

    void* GetBG1Bits();
    void* GetBG2Bits();
    void* GetSpriteBits(int index); // index modulo 1000; null from 128 up
    void SetDisplayEnabled(int enabled);
    int IsDisplayEnabled();
    void SetSurfacesReady(int ready);
    int AreSurfacesReady();
    HWND GetWindowHandle();
    void SetFpsDisplay(int show); // any thread
    void SetBGFlag(int flag);
    void SetPenWidth(int width);

    // The surface a selector names (see the selector values above); null while the
    // surfaces are not built.
    IDirectDrawSurface7* SelectSurface(int selector);
    IDirectDrawSurface7* GetPrimarySurface();
    IDirectDrawSurface7* GetBackSurface();
    int GetDisplayWidth();
    int GetDisplayHeight();
    int GetDisplayDepth();
    int GetSpriteSurfaceCount();
    int IsWindowed();
    int GetBitDepth() const { return m_bitDepth; }
    int GetColorBits() const { return m_colorBits; }
    COLORREF GetKeyColor(int surface); // CLR_INVALID outside 0..127

    // ---- Surfaces ----
    int BuildSurfaces(HWND window, int spriteCount); // 0, or the failing DirectDraw result
    void DIBToSurface(HBITMAP dib, int selector);
    DWORD ColorMatch(IDirectDrawSurface7* surface, COLORREF color); // color -1: pixel (0, 0)
    void SetSurfaceColorKey(IDirectDrawSurface7* surface, COLORREF color);

    // ---- Presentation; the thread that runs Main ----
    void Present();
    int DrawSpriteList(); // always 1
    void UpdateFps();
    int CountFps();
    void UpdateWindowGeometry();
    void RefreshWindow();

    // ---- Screen-mode switching: the requests on the window thread ----
    int ToggleScreenMode(); // always 0
    void SwitchToFullscreen();
    void SwitchToWindow();
    int RebuildSurfaces(HWND window); // carried out by Present
    int KeepStyle();                  // 1 when it took the menu off the window
    int RestoreStyle();               // 1
    void SurfaceToDIB(HBITMAP dib, int selector);
    void BlitBitmap(HBITMAP destination, int x, int y, int width, int height, HBITMAP source,
                    int sourceX, int sourceY);
    void CopyBitmap(HBITMAP destination, HBITMAP source);
    MINMAXINFO* FillMinMaxInfo(MINMAXINFO* info);

    // ---- Patterns and sprites ----
    void SetPattern(int index, int x, int y, int width, int height, int surface);
    void SetSprite(int index, int x, int y, int pattern, int zoomWidth, int zoomHeight,
                   int blendMode);
    void HideSprite(int index);
    const Pattern& GetPattern(int index); // index modulo 1000
    const Sprite& GetSprite(int index);   // index modulo 1000

    // ---- Blitting ----
    void CopySpriteRect(int x, int y, int width, int height, int destination, int sourceX,
                        int sourceY, int source);

    // ---- Bitmaps and key colors ----
    HBITMAP LoadBitmapFile(LPCSTR fileName); // the caller's to delete
    RECT LoadSpriteBitmap(LPCSTR fileName, COLORREF keyColor, int surface);
    void LoadBGBitmap(LPCSTR fileName);
    void DrawBitmap(HBITMAP bitmap, int x, int y, int width, int height, int selector, int sourceX,
                    int sourceY);
    void DrawBitmapAndStamp(HBITMAP bitmap, int x, int y, int width, int height, int selector,
                            int sourceX, int sourceY);
    void SaveSurfaceToBitmap(HBITMAP bitmap, int selector);
    void SetKeyColor(int surface, COLORREF color);
    void FillWithKeyColor(int selector);

    // ---- Drawing primitives and text, through GDI ----
    void PutPixel(int x, int y, COLORREF color, int selector);
    COLORREF ReadPixel(int x, int y, int selector);
    void DrawLine(int x, int y, int dx, int dy, COLORREF color, int selector);
    void DrawLineTo(int x1, int y1, int x2, int y2, COLORREF color, int selector);
    void FillBox(int x, int y, int width, int height, COLORREF color, int selector);
    void DrawFrame(int x, int y, int width, int height, COLORREF color, int selector);
    void DrawCircle(int centerX, int centerY, int radius, COLORREF color, int selector);
    void FillCircle(int centerX, int centerY, int radius, COLORREF color, int selector);
    void PrintText(LPCSTR text, int x, int y, COLORREF color, int height, int selector,
                   int transparent);
    void PrintTextBkMode(LPCSTR text, int x, int y, COLORREF color, int height, int selector,
                         int transparent);
    void PrintTextOutlined(LPCSTR text, int x, int y, COLORREF color, int height, int selector,
                           COLORREF outlineColor);

    // ---- Pixel formats and brightness ----
    int UpdatePixelDepth();
    // Each mask is stored only through a pointer that is given.
    int CountColorBits(DWORD* redMask = nullptr, DWORD* greenMask = nullptr,
                       DWORD* blueMask = nullptr);
    static WORD ColorTo16(COLORREF color, int colorBits);
    void ApplyBrightness();
    void CopyRawFrame(const void* block, int unused);

  protected:
    int32_t m_fontIndex;                         // entry of m_fontNames the text uses
    char m_fontNames[kFontCount][kFontNameSize]; // face names, code page 932
    int32_t m_penWidth;                          // DrawFrame, DrawCircle, FillCircle
    int32_t m_bgFlag;                  // set: Present composes from BG2, and -10 means BG2
    int32_t m_brightness;              // in 256ths; 256 leaves the frame unchanged
    int32_t m_colorBits;               // bits in the back surface's color masks (15, 16, 24)
    int32_t m_bitDepth;                // bits per pixel of the surfaces
    std::atomic<int32_t> m_fpsDisplay; // set: Present writes the frame rate
    int32_t m_unattached;              // 1 until a window is attached

  private:
    void SetDefaults(int32_t unattached);
    int FontSlot() const { return m_fontIndex >= 0 && m_fontIndex < kFontCount ? m_fontIndex : 0; }
};
