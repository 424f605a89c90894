// Every call a backend may make into the core, beside the Backend interface it implements
// (core/backend.h): what the user did (keys, the mouse, joysticks), what the desktop did to
// the program's windows (moved, resized, minimised, restored, closed them, gave or took the
// keyboard), the questions a desktop asks (what a window is, which part of it lies under
// the pointer) and the display's reports (the frames it has shown). A backend includes
// only these two headers from the core; it takes none of the core's locks and reads no
// core state but through these calls.
//
// Unless a call says otherwise it may be made from any thread, without any lock held.
// Windows are the core's window handles; styles and hit-test codes are those of the
// platform's public headers (<platform/user.h>).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/base/geometry.h"
#include "core/joystick/reading.h"
#include "core/pixels/pixel_format.h"

namespace kivo::backend_calls {

// ---- Input.

enum class MouseButton { left, right, middle };

void report_key(int virtual_key, bool down);
void report_mouse_move(Point screen);
// A button went down or up with the pointer at `screen` (reported as a move first when
// the pointer is somewhere else than the core last heard).
void report_mouse_button(MouseButton button, bool down, Point screen);

// A joystick was plugged in: its slot, or none when every slot is taken.
std::optional<int> plug_in_joystick();
void unplug_joystick(int slot);
void report_joystick(int slot, const joystick::Reading& reading);
// A signed axis value (-32768 to 32767) on the core's scale (0 to 65535).
std::uint32_t joystick_axis(int signed_value);

// ---- The desktop and the program's top-level windows.

// What the desktop needs to know about a window to show it.
struct WindowFacts {
    std::uint32_t style = 0;    // WS_* of <platform/user.h>
    std::uint32_t ex_style = 0; // WS_EX_*
    bool enabled = true;
    std::string title; // UTF-8
    Rect frame;        // screen coordinates
};
// None once the window is gone.
std::optional<WindowFacts> window_facts(std::uintptr_t window);

// The desktop moved or resized a window to `frame` (screen coordinates); see
// core/wm/desktop_reports.h for the messages it brings.
void report_window_frame(std::uintptr_t window, Rect frame);
// The desktop minimised or restored a window (its task bar, a key): as the caption's
// buttons do. The echo of the program's own change changes nothing.
void report_window_minimized(std::uintptr_t window, bool minimized);
// The desktop's own way of closing a window (its close button, a key): as the close box.
// Window 0: the active window (the full-screen picture stands for it).
void report_close_request(std::uintptr_t window);

// The desktop gave the keyboard to one of our windows. The window becomes active unless
// it is disabled (a modal box of it keeps the activation); returns whether it did, so that
// a backend can bring the active window forward again when not.
bool report_desktop_focus(std::uintptr_t window);
// The desktop gave the keyboard to another program.
void report_focus_lost();
// The active window (0: none of ours), which the desktop should show in front.
std::uintptr_t active_window();

// Which part of the window lies under the screen point: an HT* code of <platform/user.h>
// (HTNOWHERE for a disabled window or one that is gone). On the window's own thread the
// window procedure answers; for a window of another thread its layout does, as the
// default procedure would, since waiting on that thread could stop this one.
int hit_test(std::uintptr_t window, Point screen);

// The smallest frame the window manager lets a person track a window to.
Size smallest_tracked_window();

// Whether the calling thread is the process's first thread, the one a backend runs on
// (the core may call a backend from others).
bool on_first_thread();

// ---- Pictures.

// Where copy_window_image writes: a 32-bit XRGB view of the image's size, and whether the
// whole image is wanted instead of the changed part (a picture of a new size).
struct PictureTarget {
    PixelView pixels;
    bool whole = false;
};
// Copies `part` (image coordinates) of the window's image into the target that `target`
// gives for the image's size, converting the pixels, under the core's locks so that no
// writer is halfway. Returns what was copied (cut to the image), or none when the window
// has no image. `target` is called under those locks and must only hand out memory.
std::optional<Rect> copy_window_image(std::uintptr_t window, Rect part,
                                      const std::function<PictureTarget(Size image)>& target);

// Lends the window's image `memory` (the image's size and pixel format), which `owner`
// keeps alive: the core copies the image there and draws there from then on, so the
// display can show it with no copy of its own (show_lent_window_memory). The image leaves it
// for memory of its own when it is next resized, and holds `owner` until then. False, with
// nothing changed, when the window is gone or the memory does not fit the image.
bool lend_window_memory(std::uintptr_t window, const PixelView& memory,
                        std::shared_ptr<void> owner);
// Calls `show` with the window's image held still (no writer runs meanwhile), when the
// image is in the lent memory at `bits`; false, without calling it, when it is not (the
// image was resized, or the window is gone). `show` must not call into the core but for
// report_frames_shown.
bool show_lent_window_memory(std::uintptr_t window, const std::uint8_t* bits,
                             const std::function<void()>& show);

// The core's conversion between pixel formats, for pictures the backend is handed (a
// full-screen frame): `to` of `dest` from `source` at `from`, both inside their views.
void convert_pixels(const PixelView& source, Point from, const PixelView& dest, Rect to);

// ---- The display's pace (core/base/display_pace.h).

// Frames handed to the display so far; read at the start of a refresh, before the
// pictures are taken.
std::uint64_t frames_handed();
// After a refresh: every frame up to `shown` is on the display.
void report_frames_shown(std::uint64_t shown);

} // namespace kivo::backend_calls
