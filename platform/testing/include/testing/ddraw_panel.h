// The test panel's DirectDraw controls: faults of the display service (lost surfaces,
// shows that answer "still drawing", calls that fail on demand), the desktop's depth,
// display modes and depths the display refuses, and the last frame shown full screen.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/base/display.h"
#include "core/ddraw/faults.h"
#include "core/pixels/pixel_format.h"
#include "platform/ddraw.h"

namespace kivo::testing::ddraw {

// Every surface that exists is lost, as a display mode change or a locked screen loses
// them; each answers "surface lost" until it is restored.
void lose_all_surfaces();

// The next `times` shows (blits onto a primary surface, flips) answer "still drawing".
void answer_still_drawing(int times);

// The in-memory desktop shows frames the moment they are handed, so shows are never held
// back. With a refresh rate it refreshes `hertz` times a second of the platform's clock
// (a test's virtual clock, which the test advances), at whole multiples of 1000 / hertz
// ms: a frame handed at time t is on the display at the first refresh after t, and until
// then the next show waits (DDBLT_WAIT, DDFLIP_WAIT) or answers "still drawing". 0 ends
// the pacing.
void set_display_refresh_rate(int hertz);

// The desktop's depth in normal mode (surfaces made afterwards take its format); its size
// stays. 16 bits is RGB 565 unless rgb555 is set.
void set_desktop_depth(int bits_per_pixel, bool rgb555 = false);

// Calls that fail on demand: after `pass` calls that go through, the next `times` calls
// (below 0: all of them) answer `result`. Every call of that kind counts, from whichever
// thread and DirectDraw object; a new plan for a call starts its count again.
//   fail(FailingCall::offscreen_surface, {.pass = 2})   the third off-screen surface fails
//   fail(FailingCall::lock, {.times = -1})               every Lock fails until cleared
using kivo::ddraw::FailingCall;
struct Failure {
    int pass = 0;
    int times = 1;
    HRESULT result = DDERR_GENERIC;
};
void fail(FailingCall call, const Failure& failure = {});
// How many calls the plan for `call` has failed so far.
int failures_answered(FailingCall call);
// Drops every plan: all calls go through again.
void clear_failures();

void refuse_display_mode(int width, int height, int bits_per_pixel);
void refuse_display_depth(int bits_per_pixel);
// Every mode at every depth the display knows (8, 16, 24 and 32 bits) is refused.
void refuse_all_display_modes();
void accept_all_display_modes();
std::optional<DisplayMode> current_display_mode();

// A copy of the last frame shown full screen; none when full screen was left or never
// entered.
struct Frame {
    int width = 0;
    int height = 0;
    PixelFormat format;
    std::vector<std::uint8_t> bytes; // rows of width × bytes per pixel, top first

    std::uint32_t pixel(int x, int y) const;
};
std::optional<Frame> last_full_screen_frame();

} // namespace kivo::testing::ddraw
