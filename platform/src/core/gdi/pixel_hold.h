// One drawing call's hold on the pixels it draws on, and for a blit on those it reads.
//
// A context over a target whose pixels several threads share (a window's image, the
// screen) keeps the target's pixel mutex locked from the first look at the pixels to the
// last write, so no other writer runs in between and a reader that takes the same mutex
// sees all of the drawing or none of it: one lock per call, never per row or pixel. What
// the call changed is told to the destination's target once the mutex is let go, since
// the target passes it on to the backend.
//
// The caller holds the contexts themselves (DcAccess, or both contexts' mutexes for a
// blit) for the whole life of the hold. Two contexts are locked together in an order
// that cannot deadlock, and once when they draw on the same pixels.
#pragma once

#include <mutex>

#include "core/base/geometry.h"
#include "core/gdi/canvas.h"
#include "core/gdi/device_context.h"

namespace kivo::gdi {

class PixelHold {
  public:
    explicit PixelHold(DeviceContext& dest, DeviceContext* source = nullptr);
    ~PixelHold();
    PixelHold(const PixelHold&) = delete;
    PixelHold& operator=(const PixelHold&) = delete;

    // The destination's pixels, clipped to its target or bitmap.
    const Canvas& canvas() const { return m_canvas; }
    // The source's pixels; empty without a source.
    const Canvas& source() const { return m_source; }

    // Pixels inside `dirty` (destination pixel coordinates) changed.
    void changed(Rect dirty);

  private:
    DeviceContext& m_dest;
    std::unique_lock<std::mutex> m_dest_pixels, m_source_pixels;
    Canvas m_canvas, m_source;
    Rect m_dirty;
};

} // namespace kivo::gdi
