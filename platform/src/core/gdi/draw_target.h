// Device contexts over pixels that another part of the platform owns: a window's image
// (the window manager), a DirectDraw surface (while its GetDC is out), the screen.
//
// The owner implements DrawTarget and makes a device context with create_target_dc. GDI
// asks the target for its pixels at the start of every drawing call, so the owner may
// move or resize its memory between calls, never during one; the memory must stay valid
// while a context on it exists. After drawing, GDI reports the rectangle it touched, in
// target pixels, so the owner can pass it on (to the backend, to a surface's caches).
//
// Pixels that several threads write (a window's image: its thread paints it while another
// blits onto it) come with a mutex that each drawing call holds from asking for the
// pixels to its last write; the owner's other writers, and readers that need a whole
// picture, take the same mutex. The report comes after the mutex is let go.
#pragma once

#include <memory>
#include <mutex>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"
#include "platform/win_types.h"

namespace kivo::gdi {

class DrawTarget {
  public:
    virtual ~DrawTarget() = default;
    // Held over one drawing call, around pixels() and every write; null for memory that
    // one thread at a time draws on (a surface while its GetDC is out).
    virtual std::mutex* pixel_mutex() { return nullptr; }
    // The pixels drawn into; valid until the next call into the target. Called with
    // pixel_mutex() held.
    virtual PixelView pixels() = 0;
    // Pixels inside `dirty` (target coordinates, already clipped to the target) changed.
    // Called without pixel_mutex().
    virtual void changed(Rect /*dirty*/) {}
};

// What a target context stands for. It decides the format of compatible bitmaps and what
// GetDeviceCaps reports: window and screen contexts answer with the display's current
// format and size (kivo::Display), as windows are part of the screen; a surface context
// answers with its own pixels' format and size.
enum class TargetKind {
    window,  // a window's client area or whole window
    screen,  // the screen itself (a context for no window)
    surface, // an off-screen surface (DirectDraw's GetDC)
};

// Makes a device context whose logical (0, 0) is the target pixel `origin` and which
// draws only inside `clip` (target pixels; cut to the target's pixels on each call).
// The context starts with the defaults every new context has: black pen, white brush,
// system font, black text on white, OPAQUE background, position (0, 0).
HDC create_target_dc(std::shared_ptr<DrawTarget> target, Point origin, Rect clip,
                     TargetKind kind = TargetKind::window);

// Ends such a context: its selected objects are released and the target is let go of.
// False when `dc` is not a live target context (memory contexts end with DeleteDC).
bool destroy_target_dc(HDC dc);

} // namespace kivo::gdi
