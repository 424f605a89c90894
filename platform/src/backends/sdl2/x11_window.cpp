/*
 * Looks up the X11 display and window beneath an SDL window.
 */
#include "backends/sdl2/x11_window.h"

#include <SDL_syswm.h>

namespace kivo::sdl2 {

X11Window x11_of(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL_GetWindowWMInfo reads this version, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return {};
    return {info.info.x11.display, info.info.x11.window};
}

} // namespace kivo::sdl2
