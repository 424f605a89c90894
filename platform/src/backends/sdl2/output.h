// Where one SDL window's pictures go on the display, by the cheapest path it offers.
// Where the display has a GPU: an accelerated renderer, synchronised with the display,
// drawing a streaming XRGB texture scaled with sharp pixels. Where it has none (a software
// OpenGL such as the one an Xvfb server offers would cost far more than the pictures):
// the window's own surface in shared memory, drawn by our nearest-sample scaling, and only
// the part that changed is sent to the display. First thread only.
// LIMITATIONS: whether a GPU is there is asked once per process, of the first display.
// A window whose output cannot be made shows nothing (it still exists for the window
// manager and gets input).
#pragma once

#include <SDL.h>

#include <memory>
#include <optional>
#include <span>

#include "backends/sdl2/scaling.h"
#include "core/backend_calls.h"

namespace kivo::sdl2 {

class Output {
  public:
    // The output for a window; check ok() afterwards.
    static std::unique_ptr<Output> create(SDL_Window* window);
    virtual ~Output() = default;

    virtual bool ok() const = 0;
    // The drawable's size in pixels.
    virtual Size size() const = 0;
    // Shows the image (XRGB or RGB565) at `placement` (output pixels) with black around it.
    // `part` is what is new in the image since the last show; empty: show the last picture
    // again (the window was uncovered). `changed_rows`, where it holds a span for every
    // image row, says more closely what in the part is new (see draw_scaled).
    virtual void show(const PixelView& image, Rect part, Rect placement,
                      std::span<const RowSpan> changed_rows = {}) = 0;

    // The output's own memory, as a picture of `image` pixels: where the output shows such a
    // picture at `placement` one to one, in our pixel format, over what it showed last. A
    // window's new part is then copied there from its image rather than through its staged
    // picture, which saves a copy of every frame; show_written() sends it. None where the
    // picture must go through show().
    virtual std::optional<PixelView> own_pixels(Size image, Rect placement) {
        (void)image, (void)placement;
        return std::nullopt;
    }
    // Sends `part` (image pixels) of what was written into own_pixels() at `placement` to
    // the display, or the whole output again when `again` is set.
    virtual void show_written(Rect part, Rect placement, bool again) {
        (void)part, (void)placement, (void)again;
    }

    // Memory a window's image may live in, to be shown from where it is drawn with no copy
    // at all: the display's own, for an image of `image` pixels shown one to one over the
    // whole output. `owner` keeps it alive. None where the display has no such memory or
    // the picture is placed otherwise; the same memory while the image's size holds.
    struct Lendable {
        PixelView pixels;
        std::shared_ptr<void> owner;
    };
    virtual std::optional<Lendable> lendable_pixels(Size image, Rect placement) {
        (void)image, (void)placement;
        return std::nullopt;
    }
    // Shows `part` of the lendable memory, or all of it when `again` is set, and returns
    // once the display has read it (the caller holds the memory still until then). False
    // when the output does not show that memory one to one any more (it was resized).
    virtual bool show_lent(Rect part, bool again) {
        (void)part, (void)again;
        return false;
    }
};

// Whether the display draws with a GPU: an OpenGL context can be made and is not a
// software rasterizer. Asked once; first thread only.
bool display_has_gpu();

} // namespace kivo::sdl2
