// Window classes and windows as records: registering classes, making and forgetting
// windows, and changing their rectangle, visibility, style and menu. The messages that
// accompany these changes are sent by the API layer around these calls; every function
// here takes the window manager's lock itself and calls no window procedure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/wm/window.h"

namespace kivo::wm {

enum class WmError {
    none,
    bad_parameter,
    class_exists,
    no_such_class,
    bad_window,
    bad_menu,
    other_thread
};

// The largest width and height a window has: a larger size (a dialog template's, a
// program's SetWindowPos) is cut to it, so that the window's image, which holds every pixel
// of the window, stays within what memory and a display can hold.
inline constexpr int max_window_side = 8192;

struct ClassResult {
    std::uint16_t atom = 0;
    WmError error = WmError::none;
};
ClassResult register_class(WindowClass window_class);
std::shared_ptr<WindowClass> class_named(std::string_view name);

struct NewWindow {
    std::uint32_t ex_style = 0;
    std::string class_name;
    std::string title;
    std::uint32_t style = 0;
    Rect frame;
    std::uintptr_t owner = 0;
    std::uintptr_t menu = 0;
    std::uintptr_t instance = 0;
};
struct CreateResult {
    std::uintptr_t window = 0;
    WmError error = WmError::none;
};
// Makes the window record on the calling thread (hidden; WS_VISIBLE is left to the caller).
CreateResult create_window(const NewWindow& request);

// A copy of the window's record, for reading; nullopt when the window is gone.
std::optional<Window> snapshot(std::uintptr_t window);
// Whether the window is there, and whether it is visible, without copying its record
// (asked once per drawing call by programs that check their window before drawing).
bool window_exists(std::uintptr_t window);
bool window_visible(std::uintptr_t window);

// The windows owned by `window`, most recently made first.
std::vector<std::uintptr_t> owned_windows(std::uintptr_t window);
// The visible top-level windows of our program, top first, `except` left out.
std::vector<std::uintptr_t> activation_candidates(std::uintptr_t except);

// Forgets the window after its destruction messages.
void remove_window(std::uintptr_t window);
// Marks a window as being destroyed; false when it already is (or is gone).
bool begin_destroy(std::uintptr_t window);

struct FrameChange {
    bool moved = false;
    bool sized = false;
};
// Sets the outer rectangle; a new size gives the image new memory and invalidates the
// whole client area.
FrameChange set_frame(std::uintptr_t window, Rect frame);
// Returns the previous visibility.
bool set_visible(std::uintptr_t window, bool visible);
// Style and menu changes re-lay out the non-client area inside the same outer rectangle.
std::optional<std::uint32_t> set_style(std::uintptr_t window, std::uint32_t style);
std::optional<std::uint32_t> set_ex_style(std::uintptr_t window, std::uint32_t ex_style);
bool set_menu(std::uintptr_t window, std::uintptr_t menu);
bool set_title(std::uintptr_t window, std::string title);
// Window extra bytes and the other GWL values kept as numbers.
std::optional<LONG> read_extra(std::uintptr_t window, int offset);
std::optional<LONG> write_extra(std::uintptr_t window, int offset, LONG value);
bool set_procedure(std::uintptr_t window, Procedure procedure);
bool set_user_data(std::uintptr_t window, LONG_PTR value);
bool set_enabled(std::uintptr_t window, bool enabled);
// Raises the window (and marks or unmarks it topmost when asked).
void place_on_top(std::uintptr_t window, std::optional<bool> topmost);

// What WM_SIZE and WM_MOVE have to tell after a position change: the client size when it
// differs from the one last told (or was never told), and the same for the origin. Records
// both as told.
struct PositionNews {
    std::optional<Size> size;
    std::optional<Point> origin;
};
PositionNews take_position_news(std::uintptr_t window);

// Puts the window right below `above` in the z-order (0: at the bottom); a window that is
// not a window, or the window itself, leaves the order as it is.
void place_below(std::uintptr_t window, std::uintptr_t above);

// Tells the backend where a top-level window is now.
void report_window_to_backend(std::uintptr_t window);

} // namespace kivo::wm
