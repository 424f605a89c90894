// What the desktop did to our windows, reported by a backend whose windows the person can
// move and resize with the desktop's own window manager (dragging the caption or the
// frame of a real window on Linux).
#pragma once

#include <cstdint>

#include "core/base/geometry.h"

namespace kivo::wm {

// The desktop moved or resized a top-level window to `frame` (screen coordinates): the
// window takes that rectangle and gets WM_MOVE (the client area's new origin) when it
// moved, and WM_NCPAINT and WM_SIZE (SIZE_RESTORED, the client area's new size) when its
// size changed, on its own thread (sent without waiting when that is not the caller's).
// A window that moves lets go of the mouse, so a menu open in it closes. A minimised
// window only takes the rectangle as the one it is restored to, and hears of it then.
// Any thread; the lock must not be held. A frame equal to the present one changes nothing.
void report_window_frame(std::uintptr_t window, Rect frame);

} // namespace kivo::wm
