// Handing a caption drag to the desktop's window manager once the pointer has moved with
// the button held. A press on the caption first reaches the window system as an ordinary
// press; only a drag becomes the desktop's move, so a press and release in a moment
// never leaves the desktop moving the window with no button held. First thread only.
//
// PLATFORM: X11 with a window manager that offers _NET_WM_MOVERESIZE. Elsewhere (Wayland,
// no window manager) can_hand_over is false: Wayland's compositor starts its moves from
// the press itself, and without a window manager the window system moves the window.
#pragma once

#include <SDL.h>

#include "core/backend_calls.h"

namespace kivo::sdl2 {

// Whether drags of this window can be handed over (asked of the desktop at each call).
bool can_hand_over_moves(SDL_Window* window);

// Ends the press in SDL's eyes and asks the desktop to move `window` while the left button
// is held, by as much as the pointer has come from `press` (root coordinates, where the
// button went down) and on as it goes; false when it cannot.
bool hand_move_to_desktop(SDL_Window* window, Point press);

} // namespace kivo::sdl2
