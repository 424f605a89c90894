// A picture in memory shared with the X server (its shared-memory extension), put on one X
// window with no copy through the connection. The X side is first thread only; the memory
// may be written from any thread and lives on, past the picture, while anyone holds
// memory().
//
// PLATFORM: a local X server (the extension shares this machine's memory) that stores
// pixels as our XRGB8888 or RGB565 do. Elsewhere create() gives none.
#pragma once

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>

#include "backends/sdl2/x11_window.h"
#include "core/backend_calls.h"

namespace kivo::sdl2 {

class SharedImage {
  public:
    // A picture of `size` for the window, or null where the display offers none.
    static std::unique_ptr<SharedImage> create(SDL_Window* window, Size size);
    ~SharedImage();
    SharedImage(const SharedImage&) = delete;
    SharedImage& operator=(const SharedImage&) = delete;

    const PixelView& pixels() const { return m_pixels; }
    Size size() const { return {m_pixels.width, m_pixels.height}; }
    // Keeps the memory mapped; the last holder lets it go.
    const std::shared_ptr<void>& memory() const { return m_memory; }

    // Puts `part` (picture pixels) at the same place in the window, and returns once the
    // server has read it, so the memory may change again.
    void put(Rect part);

  private:
    SharedImage(X11Window window, XImage* image, const XShmSegmentInfo& segment,
                std::shared_ptr<void> memory, PixelFormat format);

    const X11Window m_window;
    XImage* const m_image;
    XShmSegmentInfo m_segment;
    GC m_gc;
    std::shared_ptr<void> m_memory;
    PixelView m_pixels;
};

} // namespace kivo::sdl2
