// The main window's frame size for the display size.
#pragma once

#include <framework/frame_size.h>

#include "graphics_state.h"

namespace kivo::graphics {

// The outer size that gives the window a client area of exactly the display size, with
// its menu bar: the one it has, or the one kept while it is full screen.
inline SIZE FrameSizeForDisplay() {
    const bool menu =
        GetMenu(Window()) != nullptr || state.keptMenu.load(std::memory_order_relaxed) != nullptr;
    return kivo::framework::FrameSizeForClient(state.width, state.height, menu);
}

} // namespace kivo::graphics
