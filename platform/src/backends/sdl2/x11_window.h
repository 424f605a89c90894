// The X11 window under an SDL window, for the few things SDL does not do itself. First
// thread only: the connection is SDL's own.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>

namespace kivo::sdl2 {

struct X11Window {
    Display* display = nullptr; // null where SDL does not draw through X11
    Window window = 0;
};

X11Window x11_of(SDL_Window* window);

} // namespace kivo::sdl2
