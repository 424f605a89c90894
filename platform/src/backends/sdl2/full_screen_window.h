// Exclusive full screen: one SDL window over the whole desktop (SDL_WINDOW_FULLSCREEN_
// DESKTOP, so the monitor keeps its own mode) that shows the front buffer of the program's
// flipping chain scaled to fit with its aspect kept, black bars at the sides or at the top
// and bottom, nearest-neighbour so pixels stay sharp. First thread only.
// LIMITATIONS: it covers the first display only; the monitor's own mode never changes, so
// the program's display mode is a picture size and depth, not a monitor setting.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <span>

#include "backends/sdl2/output.h"
#include "core/backend_calls.h"

namespace kivo::sdl2 {

class FullScreenWindow {
  public:
    FullScreenWindow();
    ~FullScreenWindow();
    FullScreenWindow(const FullScreenWindow&) = delete;
    FullScreenWindow& operator=(const FullScreenWindow&) = delete;

    bool ok() const { return m_window && m_output && m_output->ok(); }
    std::uint32_t sdl_id() const { return SDL_GetWindowID(m_window); }

    // Shows the frame (XRGB or RGB565), letterboxed: `part` is what is new in it since the
    // last call, and `changed_rows`, if it has a span for each row, where in each row;
    // empty: the last frame again.
    void show(const PixelView& frame, Rect part, std::span<const RowSpan> changed_rows = {});
    // The point of the frame (the program's screen) under a pointer at `point`, kept on
    // the frame: a pointer in the black bars is at the frame's nearest edge, as a cursor
    // never leaves the screen.
    Point frame_point(Point point) const;
    // The point of the frame under the pointer where it is now.
    Point pointer_point() const;
    // The size of the frame last shown (empty before the first).
    Size frame_size() const { return m_frame_size; }

  private:
    SDL_Window* m_window = nullptr;
    std::unique_ptr<Output> m_output;
    Size m_frame_size;
};

} // namespace kivo::sdl2
