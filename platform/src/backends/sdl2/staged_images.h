// What the window manager last said about each top-level window, which parts of each
// window's image are new, and the newest full-screen frame, kept for the first thread to
// show. No SDL calls: any thread records here, and only the first thread takes.
//
// A window's new part is only noted here; when the first thread shows it, the core copies
// the pixels for it under the core's locks (backend_calls::copy_window_image), which every
// writer of the image holds too, so what it gets is never half a drawing. A second change
// before the first thread got round to the first only widens the part. A full-screen frame
// is copied at once, since after the flip its memory becomes the program's back buffer: in
// its own format where the outputs show that as it is (RGB565, XRGB), and then only what
// changed since the last frame, recorded row by row; else converted to 32-bit XRGB. This
// object's own lock guards only what is handed over here.
// LIMITATIONS: a window's new part is one bounding rectangle, so two small changes at
// opposite corners are shown as the rectangle that holds both.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

#include "backends/sdl2/scaling.h"
#include "core/backend_calls.h"

namespace kivo::sdl2 {

// A 32-bit XRGB picture with rows width × 4 bytes apart, and its part not shown yet.
struct StagedImage {
    Size size;
    std::vector<std::uint32_t> pixels;
    Rect unshown; // empty: everything has been shown

    // Writable through a const picture too: a view is how the core copies into it.
    PixelView view() const;
    int pitch() const { return size.width * 4; }
};

// Copies `part` of `source` (clipped to it) into `staged`, converting to 32 bits, and adds
// it to the part not shown yet. A source of another size replaces the whole picture.
void copy_pixels(StagedImage& staged, const PixelView& source, Rect part);

// What changed in a row of a frame is kept for each block of this many pixels along it
// (the last may be narrower): changes spread along a row, such as a few stars, are then
// drawn as the few spans that changed rather than as one span from the first to the last.
// A span is kept in whole steps of changed_step pixels: doubled, a step is one line of the
// processor's cache at either depth, so a span's rows are drawn in whole lines.
inline constexpr int changed_block_width = 64;
inline constexpr int changed_step = 8;
inline int changed_blocks(int width) {
    return (width + changed_block_width - 1) / changed_block_width;
}

// A frame's own pixels as they were handed over, in its own format, and per row what
// changed in them since the record was last cleared.
struct KeptFrame {
    std::vector<std::uint8_t> bytes; // rows width × bytes per pixel apart
    int width = 0;
    int height = 0;
    PixelFormat format;
    // Row y's changes in block b at [y × changed_blocks(width) + b], within the block.
    std::vector<RowSpan> changed_rows;

    PixelView view();
    // Marks every row as unchanged.
    void clear_changes();
};

// Whether the outputs show a frame in `format` as it is, without a conversion first.
bool shown_as_it_is(const PixelFormat& format);

// Copies into `kept` the pixels in which `frame` differs from it, block by block of each
// row, widens each block's record of changes by them, and returns the rectangle that holds them;
// `kept` then holds `frame`. A frame of another size or format than `kept` is copied whole, and all
// of it has changed. A frame drawn over only in places thus costs only those places to show.
Rect keep_changed_pixels(KeptFrame& kept, const PixelView& frame);

// A change of a window's place or visibility, or its end.
struct WindowUpdate {
    std::uintptr_t window = 0;
    Rect frame;
    bool visible = false;
    bool destroyed = false;
};

// The newest full-screen frame: kept as it was handed over (`as_it_is`), or converted.
// (Outside StagedImages: a class's own nested type with default member values is not yet
// default-constructible inside it, and some compilers then refuse it to std::optional.)
struct FullScreenFrame {
    bool as_it_is = false;
    KeptFrame kept;
    StagedImage converted;
    Rect unshown;
};

class StagedImages {
  public:
    // Any thread.
    void window_image_changed(std::uintptr_t window, Rect dirty);
    void window_changed(std::uintptr_t window, Rect frame, bool visible);
    void window_destroyed(std::uintptr_t window);
    // An empty view: full screen has been left.
    void full_screen_frame(const PixelView& frame);

    // First thread. The windows whose place, visibility or life changed since last time.
    std::vector<WindowUpdate> take_window_updates();
    // The part of the window's image that changed since the last call, if any.
    std::optional<Rect> take_changed_part(std::uintptr_t window);
    // Whether full screen is on, and whether that changed since the last call.
    struct FullScreenState {
        bool on = false;
        bool changed = false;
    };
    FullScreenState take_full_screen_state();
    // Calls `show` with the frame (XRGB or RGB565), its part not shown yet and, where it is
    // known, each row's span not shown yet (else none), when there is such a part or
    // `again` is set, under this object's lock (so that the frame stays whole meanwhile),
    // then marks it shown. Shown `again` (the display lost what it showed), a frame with a
    // new part is given as new all over. Whether `show` was called.
    using ShowFrame =
        std::function<void(const PixelView&, Rect part, std::span<const RowSpan> changed_rows)>;
    bool show_full_screen_frame(bool again, const ShowFrame& show);
    // Whether any window's image or the full-screen frame has something not shown yet.
    bool anything_unshown();

  private:
    struct Entry {
        WindowUpdate update;
        bool update_pending = false;
        Rect changed;
    };

    std::mutex m_mutex;
    std::map<std::uintptr_t, Entry> m_windows;
    // The newest full-screen frame: as it was handed over, or converted.
    std::optional<FullScreenFrame> m_full_screen;
    bool m_full_screen_shown_state = false;
};

} // namespace kivo::sdl2
