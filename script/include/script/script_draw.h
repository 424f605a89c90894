// The drawing operations a script calls on its application object: images through a
// ten-slot image cache onto the screen, text on a black box, filled boxes, and the mouse.
//
// A program gets them by deriving from CScriptDraw next to CSystem and XDRAW, or by holding
// one; either way the piece is given the program's XDRAW part and its mouse input:
//
//     class CGameApp : public CSystem, public XDRAW, public CScriptDraw {
//         CMouseInput m_mouse;
//     public:
//         CGameApp() : CScriptDraw(*this, m_mouse) {}
//     };
//
// Slot i of the cache stands for sprite surface i of the XDRAW part, so the display
// configuration needs at least ten sprite surfaces. The cache only refers to bitmaps: their
// owners (script values) delete them. Text and boxes go to surface selector -10 (BG2 while
// XDRAW's BG flag is set, the back surface otherwise); images are stamped onto the back
// surface and BG2. All of it runs on the script thread; nothing is locked.
//
// How we differ: DrawImage leaves a handle that the system no longer knows alone instead of
// caching it at size 0 × 0; WriteText's box and DrawBox's size are worked out in 64 bits and
// kept within the 32-bit range.
#pragma once

#include <cstdint>

#include <graphics/xdraw.h>
#include <input/input.h>
#include <platform/windows.h>

class CScriptDraw {
  public:
    static constexpr int32_t kCacheSlots = 10;
    static constexpr int32_t kDefaultFontSize = 16;
    static constexpr COLORREF kDefaultTextColor = 0xFFFFFF; // white

    // Font size 16, white text, an empty cache. The references are only kept here, so the
    // objects they name may still be under construction.
    CScriptDraw(XDRAW& graphics, CMouseInput& mouse);
    CScriptDraw(const CScriptDraw&) = delete;
    CScriptDraw& operator=(const CScriptDraw&) = delete;

    // Every slot empty and the next slot 0: the sprite surfaces hold no cached image any
    // more (after a new display configuration, for instance).
    void ClearImageCache();

    // Stamps the whole bitmap with its top-left corner at (x, y), the key color of its
    // sprite surface transparent. A bitmap not in the cache is cached and copied onto its
    // sprite surface first; one in the cache is stamped without being copied again. Nothing
    // for a null handle.
    void DrawImage(HBITMAP image, int32_t x, int32_t y);
    // The first slot 0-9 that holds the bitmap; -1 for none or a null handle.
    int32_t FindCachedImage(HBITMAP image) const;
    // Stores the bitmap in the next slot, forgetting what the slot held, and moves the next
    // slot on (9 is followed by 0); the slot used.
    int32_t CacheImage(HBITMAP image);

    // The height of script text: n from 1 to 255, 16 for anything else.
    void SetFontSize(int32_t n);
    int32_t GetFontSize() const { return m_fontSize; }
    void SetScriptTextColor(COLORREF color) { m_textColor = color; }
    COLORREF GetScriptTextColor() const { return m_textColor; }
    // The text with its top-left corner at (x, y) in the text color at the font size, on a
    // black box as high as the font size and half of it wide per byte. Nothing for a null
    // text.
    void WriteText(const char* text, int32_t x, int32_t y);
    // Fills the box between two corners given in any order: the columns from the smaller x
    // up to the larger one and the rows from the smaller y up to the larger one, the larger
    // excluded.
    void DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color);

    // The mouse position in the mouse input's client coordinates; each call polls anew.
    int32_t MouseX() const;
    int32_t MouseY() const;

  private:
    XDRAW& m_graphics;
    CMouseInput& m_mouse;
    COLORREF m_textColor;
    int32_t m_fontSize;
    HBITMAP m_cache[kCacheSlots];
    int32_t m_nextSlot;
};
