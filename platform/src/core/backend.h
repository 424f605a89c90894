// The seam between the platform's core and the thing that shows its pictures and
// delivers its input: an in-memory desktop for tests, real windows on Linux for players.
//
// The core owns every queue, window, surface and state; a backend only shows images it is
// handed, reports what the user and the desktop did through the calls of
// core/backend_calls.h (the only part of the core a backend may call), keeps time and wakes
// the thread that waits for events. Each operation here says whether a backend must
// provide it and who calls it. Exactly one backend is linked into a program;
// `create_backend` is defined by it.
#pragma once

#include <cstdint>
#include <memory>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"

namespace kivo {

// What a backend can do, so the core never needs to know which one runs.
struct BackendCapabilities {
    bool shows_windows = false;         // windows are visible to a person
    bool virtual_clock_allowed = false; // tests may replace the clock
    // The display shows frames at a pace of its own and the backend reports each refresh
    // (backend_calls.h); without, shows are not held back (core/base/display_pace.h).
    bool reports_shown_frames = false;
};

class Backend {
  public:
    virtual ~Backend() = default;

    virtual BackendCapabilities capabilities() const = 0;

    // Required. Size of the screen the window manager lays windows out on.
    virtual Size desktop_size() const = 0;

    // Required. Milliseconds from a fixed start, never going back. Any thread.
    virtual std::uint32_t now_ms() = 0;

    // Required. Called by the first thread when its message queue is empty: report any
    // pending user input to the core, then sleep until input arrives, wake() is called or
    // timeout_ms passes (a negative timeout waits without limit; 0 only reports what is
    // pending, as PeekMessageA needs).
    virtual void wait_for_events(int timeout_ms) = 0;

    // Required. Any thread: makes a wait_for_events in progress return soon. A wake that
    // comes while no wait is in progress makes the next wait return at once, so that a
    // message posted between the queue's check and the wait is never slept through.
    virtual void wake() = 0;

    // Optional. Any thread: a top-level window's image has new pixels in `dirty` (window
    // coordinates). The image stays owned by the core; the backend copies what it shows.
    virtual void window_image_changed(std::uintptr_t /*window*/, const PixelView& /*image*/,
                                      Rect /*dirty*/) {}

    // Optional. Any thread (the one that made the change): a top-level window was created,
    // moved, shown, hidden, raised or destroyed; `frame` is its rectangle on the desktop.
    virtual void window_changed(std::uintptr_t /*window*/, Rect /*frame*/, bool /*visible*/) {}
    virtual void window_destroyed(std::uintptr_t /*window*/) {}

    // Optional. The window's own thread, while the person drags the caption of a top-level
    // window (the left button held, the pointer moved since the press): hands the move to
    // the desktop's own window manager, which then moves the window and reports where it
    // went, as far as the pointer has come from `press` (where the button went down, screen
    // coordinates); false when the desktop does not, and the window system moves the
    // window itself.
    virtual bool hand_move_to_desktop(std::uintptr_t /*window*/, Point /*press*/) { return false; }

    // Optional. Exclusive full screen: show `frame` (the front buffer of the flipping
    // chain) on the whole screen; an empty view leaves full screen.
    virtual void show_full_screen(const PixelView& /*frame*/) {}

    // Required of a backend that reports shown frames. Called on the first thread when a
    // show made there has to wait for the display (the backend runs on that thread, so
    // nothing else would show it): wait for the display's next refresh, at most most_ms
    // (0: only if it is due now), show what is due and report it, and handle no input.
    virtual void show_frames_while_waiting(int /*most_ms*/) {}
};

// Defined by the linked backend; called once, on first use of the platform.
std::unique_ptr<Backend> create_backend();

// The one backend of the process.
Backend& backend();

} // namespace kivo
