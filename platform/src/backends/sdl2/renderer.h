// Renderers and textures for the backend's windows: vsync'd and accelerated where the
// display has it, software otherwise; streaming XRGB textures scaled with sharp pixels.
// LIMITATIONS: a window whose renderer cannot be made shows nothing (it still exists for
// the window manager and gets input).
#pragma once

#include <SDL.h>

#include "backends/sdl2/staged_images.h"
#include "core/base/geometry.h"

namespace kivo::sdl2 {

SDL_Renderer* create_renderer(SDL_Window* window);
SDL_Texture* create_texture(SDL_Renderer* renderer, Size size);
// Copies `part` of the image (clipped to it) into the texture of the image's size.
void upload(SDL_Texture* texture, const StagedImage& image, Rect part);

} // namespace kivo::sdl2
