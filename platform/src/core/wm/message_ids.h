// The message numbers and flag values that the window manager itself produces or reads,
// under the core's names. They are the values programs see.
#pragma once

#include <cstdint>

namespace kivo::wm::msg {

constexpr std::uint32_t null = 0x0000;
constexpr std::uint32_t create = 0x0001;
constexpr std::uint32_t destroy = 0x0002;
constexpr std::uint32_t move = 0x0003;
constexpr std::uint32_t size = 0x0005;
constexpr std::uint32_t activate = 0x0006;
constexpr std::uint32_t set_focus = 0x0007;
constexpr std::uint32_t kill_focus = 0x0008;
constexpr std::uint32_t paint = 0x000F;
constexpr std::uint32_t close = 0x0010;
constexpr std::uint32_t quit = 0x0012;
constexpr std::uint32_t erase_background = 0x0014;
constexpr std::uint32_t show_window = 0x0018;
constexpr std::uint32_t activate_app = 0x001C;
constexpr std::uint32_t set_cursor = 0x0020;
constexpr std::uint32_t get_min_max_info = 0x0024;
// Sent before a position change, while the receiver can still alter it; window_pos_changed follows
// the change.
constexpr std::uint32_t window_pos_changing = 0x0046;
constexpr std::uint32_t window_pos_changed = 0x0047;
// A new window gets this before `create`, and nc_destroy comes after `destroy`.
constexpr std::uint32_t nc_create = 0x0081;
constexpr std::uint32_t nc_destroy = 0x0082;
constexpr std::uint32_t nc_calc_size = 0x0083;
constexpr std::uint32_t nc_hit_test = 0x0084;
constexpr std::uint32_t nc_activate = 0x0086;
constexpr std::uint32_t nc_mouse_move = 0x00A0;
constexpr std::uint32_t key_down = 0x0100;
constexpr std::uint32_t key_up = 0x0101;
constexpr std::uint32_t character = 0x0102;
constexpr std::uint32_t sys_key_down = 0x0104;
constexpr std::uint32_t sys_key_up = 0x0105;
constexpr std::uint32_t command = 0x0111;
constexpr std::uint32_t sys_command = 0x0112;
constexpr std::uint32_t timer = 0x0113;
constexpr std::uint32_t mouse_move = 0x0200;
constexpr std::uint32_t mouse_wheel = 0x020A;
constexpr std::uint32_t capture_changed = 0x0215;

// A client-area button message is mouse_move + offset; the non-client one nc_mouse_move +
// the same offset.
constexpr std::uint32_t left_down_offset = 1;
// For example, mouse_move + 2 is 0x0202 in the client area and nc_mouse_move + 2 is 0x00A2 outside
// it. Offsets 3, 6 and 9 are the platform's double clicks, which have no name here.
constexpr std::uint32_t left_up_offset = 2;
constexpr std::uint32_t right_down_offset = 4;
constexpr std::uint32_t right_up_offset = 5;
constexpr std::uint32_t middle_down_offset = 7;
constexpr std::uint32_t middle_up_offset = 8;

// Hit-test answers.
constexpr int hit_nowhere = 0;
constexpr int hit_client = 1;
constexpr int hit_caption = 2;
constexpr int hit_system_menu = 3;
constexpr int hit_menu = 5;
constexpr int hit_min_button = 8;
constexpr int hit_max_button = 9;
// The borders and corners run from 10 to 17 without a gap, so a range check from hit_left to
// hit_bottom_right covers them.
constexpr int hit_left = 10;
constexpr int hit_right = 11;
constexpr int hit_top = 12;
constexpr int hit_top_left = 13;
constexpr int hit_top_right = 14;
constexpr int hit_bottom = 15;
constexpr int hit_bottom_left = 16;
constexpr int hit_bottom_right = 17;
constexpr int hit_border = 18;
constexpr int hit_close = 20;

// Window-position flags.
constexpr std::uint32_t pos_no_size = 0x0001;
// The pos_no_ flags switch a part of the change off, so leaving them all out means move, size,
// reorder and activate.
constexpr std::uint32_t pos_no_move = 0x0002;
constexpr std::uint32_t pos_no_z_order = 0x0004;
constexpr std::uint32_t pos_no_activate = 0x0010;
constexpr std::uint32_t pos_frame_changed = 0x0020;
constexpr std::uint32_t pos_show = 0x0040;
constexpr std::uint32_t pos_hide = 0x0080;

// The platform uses the low four bits of sys_command's wParam itself, so mask it with 0xFFF0
// before comparing.
constexpr std::uint32_t sys_command_close = 0xF060;

// Activation states (low word of activate's wParam).
constexpr std::uint32_t inactive = 0;
constexpr std::uint32_t active = 1;
constexpr std::uint32_t click_active = 2;

} // namespace kivo::wm::msg

namespace kivo::wm::style {

constexpr std::uint32_t popup = 0x80000000;
constexpr std::uint32_t child = 0x40000000;
constexpr std::uint32_t minimized = 0x20000000;
constexpr std::uint32_t visible = 0x10000000;
constexpr std::uint32_t disabled = 0x08000000;
constexpr std::uint32_t border = 0x00800000;
constexpr std::uint32_t dialog_frame = 0x00400000;
// Two bits, 0x00C00000 together: a window has a caption only when both are set, so compare the
// masked value with `caption` instead of testing it for nonzero.
constexpr std::uint32_t caption = border | dialog_frame;
constexpr std::uint32_t system_menu = 0x00080000;
constexpr std::uint32_t sizing_frame = 0x00040000;
// The platform reuses this bit and the next for group and tab stop on dialog controls, so their
// meaning depends on the kind of window.
constexpr std::uint32_t minimize_box = 0x00020000;
constexpr std::uint32_t maximize_box = 0x00010000;

// The ex_ values belong to the extended style, a separate word, so test them against ex_style and
// never against the plain style.
constexpr std::uint32_t ex_dialog_modal_frame = 0x00000001;
constexpr std::uint32_t ex_topmost = 0x00000008;
constexpr std::uint32_t ex_tool_window = 0x00000080;

} // namespace kivo::wm::style
