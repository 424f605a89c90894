// The test panel's pixel reading: what the desktop shows, what a window's image holds,
// and what a device context draws on, as RGBA pictures or single COLORREF values.
//
// What we read: the desktop composed from every shown top-level window of the program,
// bottom of the z-order first, over the desktop's background color; a window's image (all
// of it, or its client area); the bitmap selected into a memory context, or the pixels a
// window, screen or surface context draws on. Windows of other programs are not drawn.
//
// A picture is a copy. Reading a device context holds the context as a drawing call
// does, so it is safe while other threads draw into it. Window images are found under the
// window manager's lock but read without a drawing context's, so read a window or the
// desktop once the threads drawing into those windows are done with their calls.
#pragma once

#include <optional>

#include "core/wm/look/system_colors.h"
#include "platform/win_types.h"
#include "testing/gdi_image.h"

namespace kivo::panel {

// The desktop's background where no window is, the window system's desktop color.
inline constexpr COLORREF desktop_background = wm::look::colors::desktop;

// The whole desktop, or the part inside `area` (screen coordinates) cut to the desktop.
RgbaImage read_desktop();
RgbaImage read_desktop(const RECT& area);
// One screen pixel; nullopt off the desktop.
std::optional<COLORREF> desktop_pixel(POINT screen);

enum class WindowPart {
    whole,  // the outer rectangle: frame, caption, menu bar and client area
    client, // the client area alone
};
// A window's image; nullopt when the window is gone or has no image. Hidden windows are
// read all the same: their image is kept while they are not shown.
std::optional<RgbaImage> read_window(HWND window, WindowPart part = WindowPart::whole);
// One pixel of a window, in the coordinates of `part` (client coordinates by default);
// nullopt outside the part or when the window is gone.
std::optional<COLORREF> window_pixel(HWND window, POINT at, WindowPart part = WindowPart::client);

// Everything a device context draws on: a memory context's selected bitmap, or the whole
// target of a window (its whole image, also for a client-area context), screen or surface
// context. nullopt for a handle that is no live context.
std::optional<RgbaImage> read_dc(HDC dc);

} // namespace kivo::panel
