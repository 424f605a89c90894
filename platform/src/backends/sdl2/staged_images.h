// What the window manager last said about each top-level window, and the newest pixels of
// each window and of the full-screen frame, kept for the first thread to show. No SDL
// calls: any thread records here, and only the first thread takes.
//
// Each image is a 32-bit XRGB copy (converted from the window's or the frame's own format)
// with the part not yet shown; a second change before the first thread got round to the
// first one only widens that part, so a program that draws faster than the display shows
// never builds up a backlog: the first thread always shows the newest pixels.
// LIMITATIONS: the part not yet shown is one bounding rectangle, so two small changes at
// opposite corners are shown as the rectangle that holds both.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"

namespace kivo::sdl2 {

// A 32-bit XRGB picture with rows width × 4 bytes apart.
struct StagedImage {
    Size size;
    std::vector<std::uint32_t> pixels;
    Rect unshown; // empty: everything has been shown

    PixelView view();
    int pitch() const { return size.width * 4; }
};

// A change of a window's place or visibility, or its end.
struct WindowUpdate {
    std::uintptr_t window = 0;
    Rect frame;
    bool visible = false;
    bool destroyed = false;
};

class StagedImages {
  public:
    // Any thread.
    void window_image_changed(std::uintptr_t window, const PixelView& image, Rect dirty);
    void window_changed(std::uintptr_t window, Rect frame, bool visible);
    void window_destroyed(std::uintptr_t window);
    // An empty view: full screen has been left.
    void full_screen_frame(const PixelView& frame);

    // First thread. The windows whose place, visibility or life changed since last time.
    std::vector<WindowUpdate> take_window_updates();
    // Calls `show` with the window's picture when part of it has not been shown yet, under
    // this object's lock (so `show` copies and returns quickly), then marks it shown.
    // False when nothing was new.
    bool show_window_image(std::uintptr_t window, const std::function<void(const StagedImage&)>& show);
    // Whether full screen is on, and whether that changed since the last call.
    struct FullScreenState {
        bool on = false;
        bool changed = false;
    };
    FullScreenState take_full_screen_state();
    // Whether any window's picture or the full-screen frame has a part not shown yet.
    bool anything_unshown();
    bool show_full_screen_frame(const std::function<void(const StagedImage&)>& show);

  private:
    struct Entry {
        WindowUpdate update;
        bool update_pending = false;
        StagedImage image;
    };
    static void copy_into(StagedImage& staged, const PixelView& source, Rect dirty);

    std::mutex m_mutex;
    std::map<std::uintptr_t, Entry> m_windows;
    std::optional<StagedImage> m_full_screen;
    bool m_full_screen_shown_state = false;
};

} // namespace kivo::sdl2
