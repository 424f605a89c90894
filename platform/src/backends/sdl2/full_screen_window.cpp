// Exclusive full screen as a desktop-sized SDL window; first display only, the monitor
// keeps its own mode (see full_screen_window.h).
#include "backends/sdl2/full_screen_window.h"

#include "backends/sdl2/presentation.h"
#include "backends/sdl2/renderer.h"

namespace kivo::sdl2 {

FullScreenWindow::FullScreenWindow() {
    // Made at the display's own size and place as well, so that it covers the screen also
    // where no desktop window manager carries out the full-screen request.
    SDL_Rect bounds{0, 0, 640, 480};
    SDL_GetDisplayBounds(0, &bounds);
    m_window = SDL_CreateWindow("", bounds.x, bounds.y, bounds.w, bounds.h,
                                SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_BORDERLESS |
                                    SDL_WINDOW_ALLOW_HIGHDPI);
    if (!m_window) return;
    m_renderer = create_renderer(m_window);
    SDL_RaiseWindow(m_window);
}

FullScreenWindow::~FullScreenWindow() {
    if (m_texture) SDL_DestroyTexture(m_texture);
    if (m_renderer) SDL_DestroyRenderer(m_renderer);
    if (m_window) SDL_DestroyWindow(m_window);
}

void FullScreenWindow::take_frame(const StagedImage& frame) {
    if (!m_renderer || frame.size.width <= 0 || frame.size.height <= 0) return;
    if (!m_texture || m_frame_size != frame.size) {
        if (m_texture) SDL_DestroyTexture(m_texture);
        m_texture = create_texture(m_renderer, frame.size);
        m_frame_size = frame.size;
        if (!m_texture) return;
    }
    upload(m_texture, frame, Rect{0, 0, frame.size.width, frame.size.height});
}

void FullScreenWindow::present() {
    if (!m_renderer) return;
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    SDL_RenderClear(m_renderer);
    if (m_texture) {
        const Rect box = letterbox(m_frame_size, output_size());
        const SDL_Rect dest{box.x, box.y, box.width, box.height};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
    }
    SDL_RenderPresent(m_renderer);
}

Size FullScreenWindow::output_size() const {
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0) SDL_GetWindowSize(m_window, &width, &height);
    return {width, height};
}

Point FullScreenWindow::frame_point(Point point) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const Size output = output_size();
    return image_point(point, {width, height}, output, letterbox(m_frame_size, output), m_frame_size);
}

} // namespace kivo::sdl2
