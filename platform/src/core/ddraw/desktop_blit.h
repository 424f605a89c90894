// Blits onto the desktop in normal mode: the picture lands in the window images below it,
// in the parts of their client areas that no other window covers. With a window given
// (the primary surface's clipper is bound to it) only that window is drawn into.
#pragma once

#include <cstdint>

#include "core/ddraw/drawing.h"
#include "core/ddraw/result.h"

namespace kivo::ddraw {

// `drawing` is in desktop (screen) coordinates, already cut to `desktop`.
Result draw_on_desktop(const Drawing& drawing, Rect desktop, std::uintptr_t clip_window);

} // namespace kivo::ddraw
