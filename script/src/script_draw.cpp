// The script drawing operations: the image cache, text on its box, boxes, the mouse.
#include <script/script_draw.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// The surface selector of all script text and boxes.
constexpr int kScriptSurface = -10;

int32_t Clamped(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

} // namespace

CScriptDraw::CScriptDraw(XDRAW& graphics, CMouseInput& mouse)
    : m_graphics(graphics), m_mouse(mouse), m_textColor(kDefaultTextColor),
      m_fontSize(kDefaultFontSize), m_cache{}, m_nextSlot(0) {}

void CScriptDraw::ClearImageCache() {
    std::fill(std::begin(m_cache), std::end(m_cache), nullptr);
    m_nextSlot = 0;
}

void CScriptDraw::DrawImage(HBITMAP image, int32_t x, int32_t y) {
    if (image == nullptr) return;
    BITMAP shape{};
    if (GetObjectA(image, sizeof shape, &shape) == 0) return;
    int32_t slot = FindCachedImage(image);
    if (slot == -1) {
        // The first draw puts the bitmap on the slot's sprite surface; later ones stamp it
        // from there.
        slot = CacheImage(image);
        m_graphics.DrawBitmap(image, 0, 0, shape.bmWidth, shape.bmHeight, slot, 0, 0);
    }
    m_graphics.StampSprite(x, y, shape.bmWidth, shape.bmHeight, 0, 0, slot, 0, 0, 1);
}

int32_t CScriptDraw::FindCachedImage(HBITMAP image) const {
    if (image == nullptr) return -1;
    for (int32_t slot = 0; slot < kCacheSlots; ++slot)
        if (m_cache[slot] == image) return slot;
    return -1;
}

int32_t CScriptDraw::CacheImage(HBITMAP image) {
    const int32_t slot = m_nextSlot;
    m_cache[slot] = image;
    m_nextSlot = (slot + 1) % kCacheSlots;
    return slot;
}

void CScriptDraw::SetFontSize(int32_t n) {
    m_fontSize = n >= 1 && n <= 255 ? n : kDefaultFontSize;
}

void CScriptDraw::WriteText(const char* text, int32_t x, int32_t y) {
    if (text == nullptr) return;
    // Half the font size per byte: a double-byte character is a full square.
    const auto bytes = static_cast<int64_t>(std::strlen(text));
    m_graphics.FillBox(x, y, Clamped(bytes * m_fontSize / 2), m_fontSize, 0, kScriptSurface);
    m_graphics.PrintTextBkMode(text, x, y, m_textColor, m_fontSize, kScriptSurface, 1);
}

void CScriptDraw::DrawBox(int32_t x1, int32_t y1, int32_t x2, int32_t y2, COLORREF color) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    m_graphics.FillBox(x1, y1, Clamped(int64_t{x2} - x1), Clamped(int64_t{y2} - y1), color,
                       kScriptSurface);
}

int32_t CScriptDraw::MouseX() const {
    int32_t x = 0, y = 0, left = 0, right = 0;
    m_mouse.GetMouse(x, y, left, right);
    return x;
}

int32_t CScriptDraw::MouseY() const {
    int32_t x = 0, y = 0, left = 0, right = 0;
    m_mouse.GetMouse(x, y, left, right);
    return y;
}
