#include "testing/wm_panel.h"

#include "core/base/handle_table.h"
#include "core/kernel/clock.h"
#include "core/kernel/debug_output.h"
#include "core/wm/activation.h"
#include "core/wm/input_state.h"
#include "core/wm/menus.h"
#include "core/wm/message_boxes.h"
#include "core/wm/messaging.h"
#include "core/wm/windows.h"

namespace kivo::panel {
namespace {

wm::MouseButton core_button(Button button) {
    switch (button) {
    case Button::left:
        return wm::MouseButton::left;
    case Button::right:
        return wm::MouseButton::right;
    case Button::middle:
        return wm::MouseButton::middle;
    }
    return wm::MouseButton::left;
}

constexpr std::uint32_t command_message = 0x0111;

} // namespace

void key_down(int virtual_key, std::optional<std::uint8_t> typed) {
    wm::report_key(virtual_key, true, typed);
}

void key_up(int virtual_key) {
    wm::report_key(virtual_key, false);
}

void press_key(int virtual_key, std::optional<std::uint8_t> typed) {
    key_down(virtual_key, typed);
    key_up(virtual_key);
}

void move_mouse(int x, int y) {
    wm::report_mouse_move({x, y});
}

void mouse_down(Button button) {
    wm::report_mouse_button(core_button(button), true);
}

void mouse_up(Button button) {
    wm::report_mouse_button(core_button(button), false);
}

void click(int x, int y, Button button) {
    move_mouse(x, y);
    mouse_down(button);
    mouse_up(button);
}

POINT client_point(HWND window, int x, int y) {
    auto record = wm::snapshot(from_handle(window));
    if (!record) return {x, y};
    const Rect client = record->client();
    return {client.x + x, client.y + y};
}

MenuChoice choose_menu_command(HWND window, UINT id) {
    auto record = wm::snapshot(from_handle(window));
    if (!record || record->thread == 0) return MenuChoice::no_window;
    if (!record->menu || !wm::is_menu(record->menu)) return MenuChoice::no_menu;
    switch (wm::check_choice(record->menu, id)) {
    case wm::Choice::not_found:
        return MenuChoice::not_found;
    case wm::Choice::unavailable:
        return MenuChoice::unavailable;
    case wm::Choice::chosen:
        break;
    }
    // A chosen command reaches the window through its queue, notification code 0.
    wm::post(from_handle(window), command_message, static_cast<WPARAM>(id & 0xFFFF), 0);
    return MenuChoice::chosen;
}

bool click_close_box(HWND window) {
    auto record = wm::snapshot(from_handle(window));
    if (!record || !record->visible) return false;
    const Rect box = wm::close_box_rect(record->frame, record->layout());
    if (box.is_empty()) return false;
    click(box.x + box.width / 2, box.y + box.height / 2);
    return true;
}

void activate_other_application() {
    wm::activate_other_application();
}

void answer_next_message_boxes(const std::vector<int>& results) {
    wm::queue_message_box_answers(results);
}

void hold_message_boxes(bool hold) {
    wm::hold_message_boxes(hold);
}

bool answer_message_box(int result) {
    return wm::answer_open_message_box(result);
}

std::vector<MessageBoxShown> message_boxes() {
    std::vector<MessageBoxShown> shown;
    for (const auto& record : wm::message_boxes_shown())
        shown.push_back({to_handle<HWND>(record.owner), record.text, record.caption, record.type,
                         record.result});
    return shown;
}

bool wait_for_message_boxes(std::size_t count, std::chrono::milliseconds timeout) {
    return wm::wait_for_message_boxes(count, static_cast<std::uint32_t>(timeout.count()));
}

std::vector<std::string> debug_output() {
    return kernel::debug_output_lines();
}

void use_virtual_clock(std::uint32_t start_ms) {
    kernel::use_virtual_clock(start_ms);
}

void advance_clock(std::uint32_t milliseconds) {
    kernel::advance_virtual_clock(milliseconds);
}

void set_clock_step_on_read(std::uint32_t milliseconds) {
    kernel::set_virtual_step_on_read(milliseconds);
}

} // namespace kivo::panel
