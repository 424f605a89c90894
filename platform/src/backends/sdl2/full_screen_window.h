// Exclusive full screen: one SDL window over the whole desktop (SDL_WINDOW_FULLSCREEN_
// DESKTOP, so the monitor keeps its own mode) that shows the front buffer of the program's
// flipping chain scaled to fit with its aspect kept, black bars at the sides or at the top
// and bottom, nearest-neighbour so pixels stay sharp. First thread only.
// LIMITATIONS: it covers the first display only; the monitor's own mode never changes, so
// the program's display mode is a picture size and depth, not a monitor setting.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "backends/sdl2/staged_images.h"
#include "core/base/geometry.h"

namespace kivo::sdl2 {

class FullScreenWindow {
  public:
    FullScreenWindow();
    ~FullScreenWindow();
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;

    bool ok() const { return m_window && m_renderer; }
    std::uint32_t sdl_id() const { return SDL_GetWindowID(m_window); }

    void take_frame(const StagedImage& frame);
    void present();
    // The point of the frame (the program's screen) under a pointer at `point`.
    Point frame_point(Point point) const;

  private:
    Size output_size() const;

    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    SDL_Texture* m_texture = nullptr;
    Size m_frame_size;
};

} // namespace kivo::sdl2
