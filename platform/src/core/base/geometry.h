// Points and half-open rectangles for the platform's core. RECT (the API's type) and Rect
// meet only in to_rect/to_RECT, both half-open, so nothing is lost in between.
#pragma once

#include <algorithm>
#include <cstdint>
#include <ostream>

#include "platform/win_types.h"

namespace kivo {

struct Point {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    std::int32_t width = 0;
    std::int32_t height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// x, y, width, height; right() and bottom() are one past the last pixel.
struct Rect {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;

    static constexpr Rect from_edges(std::int32_t left, std::int32_t top, std::int32_t right,
                                     std::int32_t bottom) {
        return {left, top, right - left, bottom - top};
    }

    constexpr std::int32_t left() const { return x; }
    constexpr std::int32_t top() const { return y; }
    constexpr std::int32_t right() const { return x + width; }
    constexpr std::int32_t bottom() const { return y + height; }
    constexpr bool is_empty() const { return width <= 0 || height <= 0; }
    constexpr bool contains(Point p) const {
        return p.x >= x && p.x < right() && p.y >= y && p.y < bottom();
    }

    constexpr Rect intersected(const Rect& other) const {
        std::int32_t l = std::max(x, other.x), t = std::max(y, other.y);
        std::int32_t r = std::min(right(), other.right()), b = std::min(bottom(), other.bottom());
        if (r <= l || b <= t) return {l, t, 0, 0};
        return from_edges(l, t, r, b);
    }
    // The smallest rectangle holding both (an empty one holds nothing).
    constexpr Rect united(const Rect& other) const {
        if (is_empty()) return other;
        if (other.is_empty()) return *this;
        return from_edges(std::min(x, other.x), std::min(y, other.y),
                          std::max(right(), other.right()), std::max(bottom(), other.bottom()));
    }
    constexpr Rect translated(std::int32_t dx, std::int32_t dy) const {
        return {x + dx, y + dy, width, height};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Rect& r) {
        return out << '[' << r.x << ',' << r.y << ' ' << r.width << 'x' << r.height << ']';
    }
};

// The part of the box at (x, y) of width w and height h that lies in `clip`, for a position
// and size a caller has not yet brought into range; empty when they do not meet.
constexpr Rect clip_box(std::int64_t x, std::int64_t y, std::int64_t w, std::int64_t h,
                        const Rect& clip) {
    const std::int64_t left = std::max<std::int64_t>(x, clip.left());
    const std::int64_t top = std::max<std::int64_t>(y, clip.top());
    const std::int64_t right = std::min<std::int64_t>(x + w, clip.right());
    const std::int64_t bottom = std::min<std::int64_t>(y + h, clip.bottom());
    if (right <= left || bottom <= top) return {};
    return Rect::from_edges(static_cast<std::int32_t>(left), static_cast<std::int32_t>(top),
                            static_cast<std::int32_t>(right), static_cast<std::int32_t>(bottom));
}

constexpr Rect to_rect(const RECT& r) {
    return Rect::from_edges(r.left, r.top, r.right, r.bottom);
}
constexpr RECT to_RECT(const Rect& r) {
    return {r.left(), r.top(), r.right(), r.bottom()};
}

} // namespace kivo
