// The window manager's side of the calls a backend makes (core/backend_calls.h), with the
// picture copies and the display's pace reports, which the window manager's library
// reaches too.
#include "core/backend_calls.h"

#include <mutex>

#include "core/base/cp932.h"
#include "core/base/display_pace.h"
#include "core/kernel/threads.h"
#include "core/pixels/row_convert.h"
#include "core/wm/activation.h"
#include "core/wm/desktop_reports.h"
#include "core/wm/input_state.h"
#include "core/wm/layout.h"
#include "core/wm/message_ids.h"
#include "core/wm/messaging.h"
#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"
#include "core/wm/windows.h"

namespace kivo::backend_calls {
namespace {

constexpr WPARAM command_minimize = 0xF020;
constexpr WPARAM command_restore = 0xF120;

wm::MouseButton core_button(MouseButton button) {
    switch (button) {
    case MouseButton::left:
        return wm::MouseButton::left;
    case MouseButton::right:
        return wm::MouseButton::right;
    case MouseButton::middle:
        return wm::MouseButton::middle;
    }
    // Reached only by a value outside the enumerators, which then counts as the left button.
    return wm::MouseButton::left;
}

// Packs x into the low and y into the high 16 bits. Going through uint16_t keeps the sign bits of
// a negative x out of y's half: (-1, 2) becomes 0x0002FFFF.
LPARAM point_parameter(Point screen) {
    return static_cast<LPARAM>(
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(screen.x)) |
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(screen.y)) << 16));
}

} // namespace

void report_key(int virtual_key, bool down) {
    wm::report_key(virtual_key, down);
}

void report_mouse_move(Point screen) {
    wm::report_mouse_move(screen);
}

void report_mouse_button(MouseButton button, bool down, Point screen) {
    // The window manager's button report takes no position and posts with the stored cursor, so
    // the move has to come first. A click where the cursor already is adds no extra move message.
    if (screen != wm::cursor_position()) wm::report_mouse_move(screen);
    wm::report_mouse_button(core_button(button), down);
}

std::optional<WindowFacts> window_facts(std::uintptr_t window) {
    const auto record = wm::snapshot(window);
    if (!record) return std::nullopt;
    // Titles are kept in code page 932 and leave here as UTF-8.
    return WindowFacts{record->style, record->ex_style, record->enabled,
                       cp932::to_utf8(record->title), record->frame};
}

void report_window_frame(std::uintptr_t window, Rect frame) {
    wm::report_window_frame(window, frame);
}

void report_window_minimized(std::uintptr_t window, bool minimized) {
    const auto record = wm::snapshot(window);
    if (!record) return;
    const bool is_minimized = (record->style & wm::style::minimized) != 0;
    // A report that matches the present state is dropped, so a backend echoing a change the window
    // already made posts no second command.
    if (minimized == is_minimized) return;
    // Nothing is changed here: the command is only posted, and the window's handling of it decides
    // what happens.
    wm::post(window, wm::msg::sys_command, minimized ? command_minimize : command_restore, 0);
}

void report_close_request(std::uintptr_t window) {
    if (window == 0) window = wm::active_window();
    wm::post(window, wm::msg::sys_command, wm::msg::sys_command_close, 0);
}

bool report_desktop_focus(std::uintptr_t window) {
    const auto record = wm::snapshot(window);
    // A window disabled by its modal box does not take the activation; the box keeps it.
    if (!record || !record->enabled) return false;
    // A window that is already active still counts as success, without a second round of
    // activation messages.
    if (wm::active_window() != window) wm::activate(window, wm::msg::active);
    return true;
}

void report_focus_lost() {
    wm::activate_other_application();
}

std::uintptr_t active_window() {
    return wm::active_window();
}

int hit_test(std::uintptr_t window, Point screen) {
    const auto record = wm::snapshot(window);
    if (!record || !record->enabled) return wm::msg::hit_nowhere;
    // On its own thread the window's procedure answers, so a custom hit test is respected. From
    // another thread the answer is computed from the snapshot's frame and layout, which avoids
    // waiting for that thread but does not consult the procedure.
    if (record->thread == kernel::current_thread_id())
        return static_cast<int>(
            wm::call_procedure(window, wm::msg::nc_hit_test, 0, point_parameter(screen)));
    return wm::hit_test(record->frame, record->layout(), screen);
}

bool on_first_thread() {
    return kernel::is_first_thread();
}

Size smallest_tracked_window() {
    return {wm::Metrics::min_track_width, wm::Metrics::min_track_height};
}

std::optional<Rect> copy_window_image(std::uintptr_t window, Rect part,
                                      const std::function<PictureTarget(Size image)>& target) {
    // The window manager's lock keeps the window and its image; the image's pixel mutex
    // (held by ImagePixels) keeps out every writer for the copy's length.
    std::lock_guard lock(wm::state().mutex);
    auto found = wm::find_window(window);
    if (!found || !found->image) return std::nullopt;
    wm::ImagePixels image(*found->image);
    const PixelView source = image.view();
    const Rect whole{0, 0, source.width, source.height};
    if (whole.is_empty()) return std::nullopt;
    // The callback learns the image's size so that it can supply pixels of exactly that size; a
    // mismatch is refused below. It runs with both locks held, so a slow one holds up the window
    // manager and whoever draws into the image.
    const PictureTarget into = target({source.width, source.height});
    if (!into.pixels.bits || into.pixels.width != source.width ||
        into.pixels.height != source.height)
        return std::nullopt;
    // A target marked whole gets the full picture whatever `part` says. Otherwise the part is cut
    // to the image: for a 100 by 50 image, a 20 by 20 part at (90, 40) copies 10 by 10 pixels.
    const Rect copied = into.whole ? whole : part.intersected(whole);
    // An empty rectangle means that nothing of the part lies in the image; nullopt means that no
    // copy was possible.
    if (copied.is_empty()) return copied;
    kivo::convert_pixels(source, {copied.x, copied.y}, into.pixels, copied);
    return copied;
}

namespace {

// Returns shared ownership, so the image stays alive after the lock is released even if the window
// goes away meanwhile.
std::shared_ptr<wm::WindowImage> image_of(std::uintptr_t window) {
    std::lock_guard lock(wm::state().mutex);
    auto found = wm::find_window(window);
    return found ? found->image : nullptr;
}

} // namespace

bool lend_window_memory(std::uintptr_t window, const PixelView& memory,
                        std::shared_ptr<void> owner) {
    const auto image = image_of(window);
    return image && image->move_into(memory, std::move(owner));
}

bool show_lent_window_memory(std::uintptr_t window, const std::uint8_t* bits,
                             const std::function<void()>& show) {
    // The image alone is held, not the window manager: a show waits for the display.
    const auto image = image_of(window);
    if (!image) return false;
    const wm::ImagePixels held(*image);
    // The image may have changed buffers since the caller got `bits`, so the address is compared
    // while the pixels are held.
    if (!held.buffer()->lent || held.view().bits != bits) return false;
    // Runs with the pixels still held, so no writer can change the picture while it is being
    // shown.
    show();
    return true;
}

void convert_pixels(const PixelView& source, Point from, const PixelView& dest, Rect to) {
    // Unqualified, the name would find this function itself as well as the converter it wraps.
    kivo::convert_pixels(source, from, dest, to);
}

std::uint64_t frames_handed() {
    return DisplayPace::instance().frames_handed();
}

void report_frames_shown(std::uint64_t shown) {
    DisplayPace::instance().report_frames_shown(shown);
}

} // namespace kivo::backend_calls
