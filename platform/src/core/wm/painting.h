// Invalid parts of windows. A window's invalid part is kept as one rectangle (the bounding
// rectangle of everything invalidated), in client coordinates; while it is not empty and
// the window is visible, the window's thread retrieves WM_PAINT for it.
#pragma once

#include <cstdint>
#include <optional>

#include "core/base/geometry.h"

namespace kivo::wm {

// Adds `rect` (client coordinates; none: the whole client area) to the invalid part.
bool invalidate(std::uintptr_t window, std::optional<Rect> rect, bool erase);
// Takes `rect` (none: everything) out of the invalid part, as far as a rectangle can.
bool validate(std::uintptr_t window, std::optional<Rect> rect);

struct Update {
    Rect rect;
    bool erase = false;
};
// The invalid part, or nullopt when the window is valid (or gone).
std::optional<Update> current_update(std::uintptr_t window);
// Takes the invalid part for painting: the window is valid afterwards.
std::optional<Update> take_update(std::uintptr_t window);

} // namespace kivo::wm
