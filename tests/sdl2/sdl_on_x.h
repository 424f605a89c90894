// The fixture of the tests that run SDL in their own process on a private Xvfb: SDL's video
// through X11 on that display, as the backend has it, and SDL ended after each test.
#pragma once

#include <SDL.h>

#include <cstdlib>

#include "x_fixture.h"

namespace kivo::sdl2_test {

class SdlOnX : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        setenv("DISPLAY", x().display().c_str(), 1);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
        // A window surface is the display's memory, never a renderer's texture (for which
        // SDL would make the X window anew).
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }
};

} // namespace kivo::sdl2_test
