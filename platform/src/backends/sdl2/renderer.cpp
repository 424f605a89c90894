// Renderers and textures. A window without a renderer shows nothing (see renderer.h).
#include "backends/sdl2/renderer.h"

namespace kivo::sdl2 {

// Gives a window its renderer, hardware with vsync first and software if that fails, then makes a
// streaming texture and copies changed pixels into it. Null from either create function means SDL
// refused.
SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    return renderer;
}

SDL_Texture* create_texture(SDL_Renderer* renderer, Size size) {
    SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB888,
                                             SDL_TEXTUREACCESS_STREAMING, size.width, size.height);
    // Whole pixels, never blurred, whatever the scale.
    if (texture) SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    return texture;
}

void upload(SDL_Texture* texture, const StagedImage& image, Rect part) {
    part = part.intersected(Rect{0, 0, image.size.width, image.size.height});
    if (part.is_empty()) return;
    const SDL_Rect rect{part.x, part.y, part.width, part.height};
    // SDL wants the address of the part's own first pixel but the pitch of a whole image row. In a
    // 640-wide image a part {-2, 3, 10, 4} clips to {0, 3, 8, 4}, so copying starts at pixel 3 ×
    // 640 + 0 = 1920.
    const std::uint32_t* first =
        image.pixels.data() + static_cast<std::size_t>(part.y) * static_cast<std::size_t>(image.size.width) +
        static_cast<std::size_t>(part.x);
    SDL_UpdateTexture(texture, &rect, first, image.pitch());
}

} // namespace kivo::sdl2
