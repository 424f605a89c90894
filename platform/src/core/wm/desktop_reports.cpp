#include "core/wm/desktop_reports.h"

#include "core/wm/activation.h"
#include "core/wm/input_state.h"
#include "core/wm/look/window_looks.h"
#include "core/wm/message_ids.h"
#include "core/wm/windows.h"

namespace kivo::wm {
namespace {

constexpr WPARAM size_restored = 0;
// A new size gives the window a new image: its frame, caption and menu bar are drawn again
// (the client area is invalidated and painted as usual).
constexpr std::uint32_t nc_paint = 0x0085;

LPARAM pair_lparam(std::int32_t low, std::int32_t high) {
    return static_cast<LPARAM>(
        static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
        (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
}

} // namespace

void report_window_frame(std::uintptr_t window, Rect frame) {
    const auto before = snapshot(window);
    if (!before) return;
    if (before->style & style::minimized) {
        // Moved or resized while minimised: that is where it comes back to. It hears of
        // the change when it is restored.
        look::set_restore_frame(window, frame);
        return;
    }
    const FrameChange change = set_frame(window, frame);
    if (!change.moved && !change.sized) return;
    // The mouse's business in the window ends with the move: an open menu closes.
    if (capture_window() == window) release_capture();
    const auto record = snapshot(window);
    if (!record) return;
    const Rect client = record->client();
    if (change.sized) {
        deliver(window, nc_paint, 1, 0);
        deliver(window, msg::size, size_restored, pair_lparam(client.width, client.height));
    }
    if (change.moved) deliver(window, msg::move, 0, pair_lparam(client.x, client.y));
}

} // namespace kivo::wm
