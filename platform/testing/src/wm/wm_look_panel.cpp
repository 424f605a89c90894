#include "testing/look_panel.h"

#include <algorithm>
#include <thread>

#include "api/wm/behaviour/dialog_window.h"
#include "core/base/handle_table.h"
#include "core/wm/desktop_reports.h"
#include "core/wm/layout.h"
#include "core/wm/look/desktop_picture.h"
#include "core/wm/look/menu_pictures.h"
#include "core/wm/look/non_client.h"
#include "core/wm/look/window_looks.h"
#include "core/wm/messaging.h"
#include "core/wm/windows.h"
#include "testing/wm_panel.h"

namespace kivo::panel {
namespace {

constexpr std::uint32_t alt_key = 0x12;
constexpr std::uint32_t sys_command = 0x0112;
constexpr WPARAM restore_command = 0xF120;

POINT centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

} // namespace

std::vector<WindowShown> windows_shown() {
    std::vector<WindowShown> result;
    for (const auto& shown : wm::look::shown_windows())
        result.push_back({to_handle<HWND>(shown.window), to_RECT(shown.frame),
                          to_RECT(shown.client), shown.title, shown.class_name, shown.active,
                          shown.z});
    return result;
}

bool wait_until(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::optional<WindowShown> wait_for_window(const std::string& class_name,
                                           std::chrono::milliseconds timeout,
                                           const std::string& title) {
    std::optional<WindowShown> found;
    wait_until(
        [&] {
            for (auto& shown : windows_shown())
                if (shown.class_name == class_name && (title.empty() || shown.title == title)) {
                    found = shown;
                    return true;
                }
            return false;
        },
        timeout);
    return found;
}

void drag(POINT from, POINT to, int steps) {
    move_mouse(from.x, from.y);
    mouse_down();
    steps = std::max(steps, 1);
    for (int i = 1; i <= steps; ++i)
        move_mouse(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    mouse_up();
}

void press_with_alt(int virtual_key) {
    key_down(alt_key);
    press_key(virtual_key);
    key_up(alt_key);
}

POINT caption_point(HWND window) {
    auto record = wm::snapshot(from_handle(window));
    if (!record) return {};
    const auto layout = record->layout();
    const Rect caption = wm::caption_rect(record->frame, layout);
    // Past the icon and the title's start, well before the buttons.
    return {caption.x + std::min(caption.width / 2, 60), caption.y + caption.height / 2};
}

POINT minimize_box_point(HWND window) {
    auto record = wm::snapshot(from_handle(window));
    if (!record) return {};
    return centre(wm::minimize_box_rect(record->frame, record->layout()));
}

std::optional<POINT> menu_bar_item_point(HWND window, std::size_t index) {
    auto items = wm::look::menu_bar_items_on_screen(from_handle(window));
    if (index >= items.size()) return std::nullopt;
    return centre(items[index].rect);
}

std::optional<POINT> drop_down_row_point(std::size_t index) {
    for (const auto& shown : wm::look::shown_windows()) {
        if (shown.class_name != "#32768") continue;
        // The drop-down's rows are laid out from its menu, as it drew them.
        auto drop_down = wm::snapshot(shown.window);
        if (!drop_down) return std::nullopt;
        const std::uintptr_t menu = wm::look::look_of(drop_down->owner).drop_down_menu;
        auto layout = wm::look::lay_out_popup(wm::look::menu_items(menu));
        if (index >= layout.rows.size()) return std::nullopt;
        return centre(layout.rows[index].rect.translated(shown.frame.x, shown.frame.y));
    }
    return std::nullopt;
}

std::optional<RECT> dialog_control_rect(HWND dialog, int id) {
    auto design = api::dialog_design_of(dialog);
    auto record = wm::snapshot(from_handle(dialog));
    if (!design || !record) return std::nullopt;
    const Rect client = record->client();
    for (const auto& control : design->controls)
        if (control.id == id) return to_RECT(control.rect.translated(client.x, client.y));
    return std::nullopt;
}

void restore_minimized(HWND window) {
    wm::post(from_handle(window), sys_command, restore_command, 0);
}

void desktop_places_window(HWND window, RECT frame) {
    wm::report_window_frame(from_handle(window), to_rect(frame));
}

} // namespace kivo::panel
