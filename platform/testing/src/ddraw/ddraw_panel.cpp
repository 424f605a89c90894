/*
 * Passes the test's wishes on to the display, its pacing and the DirectDraw fault plans, and reads
 * back the mode and the last full-screen frame. The display and its pacing are single shared
 * instances, so a setting outlasts the call that made it and reaches later tests in the same
 * process until it is changed or reset.
 */
#include "testing/ddraw_panel.h"

#include "backends/headless/headless_backend.h"
#include "core/base/display_pace.h"
#include "core/ddraw/faults.h"
#include "core/ddraw/pixel_access.h"

namespace kivo::testing::ddraw {

void lose_all_surfaces() {
    kivo::ddraw::lose_all_surfaces();
}

void answer_still_drawing(int times) {
    kivo::ddraw::answer_still_drawing(times);
}

void set_display_refresh_rate(int hertz) {
    DisplayPace::instance().refresh_on_clock(hertz);
}

void set_desktop_depth(int bits_per_pixel, bool rgb555) {
    Display& display = Display::instance();
    // Passed on at every call, so a later call that leaves out rgb555 returns 16 bits to RGB 565.
    display.use_rgb555_at_16(rgb555);
    display.set_desktop(display.desktop_size(), bits_per_pixel);
}

void refuse_display_mode(int width, int height, int bits_per_pixel) {
    Display::instance().refuse_mode({width, height, bits_per_pixel});
}

void refuse_display_depth(int bits_per_pixel) {
    Display::instance().refuse_depth(bits_per_pixel);
}

void refuse_all_display_modes() {
    for (int bits : {8, 16, 24, 32})
        Display::instance().refuse_depth(bits);
}

void fail(FailingCall call, const Failure& failure) {
    kivo::ddraw::plan_failure(call, {failure.pass, failure.times, failure.result});
}

int failures_answered(FailingCall call) {
    return kivo::ddraw::planned_failures_answered(call);
}

void clear_failures() {
    kivo::ddraw::clear_planned_failures();
}

void accept_all_display_modes() {
    Display::instance().reset_refusals();
}

std::optional<DisplayMode> current_display_mode() {
    return Display::instance().current_mode();
}

std::uint32_t Frame::pixel(int x, int y) const {
    const int size = format.bytes_per_pixel();
    // Rows follow each other without padding: in a 640-wide frame of 2 bytes per pixel, (3, 2)
    // starts at byte (2 * 640 + 3) * 2 = 2566. The point must lie inside the frame.
    const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                            static_cast<std::size_t>(x)) *
                           static_cast<std::size_t>(size);
    return kivo::ddraw::load_pixel(bytes.data() + at, size);
}

std::optional<Frame> last_full_screen_frame() {
    // Null when the in-memory backend is not there; no frame can be read then.
    headless::HeadlessBackend* backend = headless::headless_backend();
    if (!backend) return std::nullopt;
    std::optional<headless::Frame> shown = backend->last_full_screen_frame();
    if (!shown) return std::nullopt;
    return Frame{shown->width, shown->height, shown->format, std::move(shown->pixels)};
}

} // namespace kivo::testing::ddraw
