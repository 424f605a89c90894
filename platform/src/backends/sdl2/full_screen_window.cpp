// Exclusive full screen as a desktop-sized SDL window; first display only, the monitor
// keeps its own mode (see full_screen_window.h).
#include "backends/sdl2/full_screen_window.h"

#include <algorithm>

#include "backends/sdl2/presentation.h"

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
    m_output = Output::create(m_window);
    SDL_RaiseWindow(m_window);
}

FullScreenWindow::~FullScreenWindow() {
    m_output.reset();
    if (m_window) SDL_DestroyWindow(m_window);
}

void FullScreenWindow::show(const PixelView& frame, Rect part,
                            std::span<const RowSpan> changed_rows) {
    if (!m_output || frame.width <= 0 || frame.height <= 0) return;
    m_frame_size = {frame.width, frame.height};
    m_output->show(frame, part, letterbox(m_frame_size, m_output->size()), changed_rows);
}

Point FullScreenWindow::frame_point(Point point) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    const Size output = m_output ? m_output->size() : Size{width, height};
    const Point on_frame =
        image_point(point, {width, height}, output, letterbox(m_frame_size, output), m_frame_size);
    if (m_frame_size.width <= 0 || m_frame_size.height <= 0) return on_frame;
    return {std::clamp(on_frame.x, 0, m_frame_size.width - 1),
            std::clamp(on_frame.y, 0, m_frame_size.height - 1)};
}

Point FullScreenWindow::pointer_point() const {
    int x = 0, y = 0, left = 0, top = 0;
    SDL_GetGlobalMouseState(&x, &y);
    SDL_GetWindowPosition(m_window, &left, &top);
    return frame_point({x - left, y - top});
}

} // namespace kivo::sdl2
