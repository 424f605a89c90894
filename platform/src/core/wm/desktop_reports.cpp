#include "core/wm/desktop_reports.h"

#include "core/wm/activation.h"
#include "core/wm/message_ids.h"
#include "core/wm/windows.h"

namespace kivo::wm {
namespace {

constexpr WPARAM size_restored = 0;
// A new size gives the window a new image: its frame, caption and menu bar are drawn again
// (the client area is invalidated and painted as usual).
constexpr std::uint32_t nc_paint = 0x0085;

LPARAM pair_lparam(std::int32_t low, std::int32_t high) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(low)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(high)) << 16));
}

} // namespace

void report_window_frame(std::uintptr_t window, Rect frame) {
    const FrameChange change = set_frame(window, frame);
    if (!change.moved && !change.sized) return;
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
