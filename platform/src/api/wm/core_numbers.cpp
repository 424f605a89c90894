// The core's message, hit-test, position-flag and style numbers are the ones programs see
// in the public headers; the window manager reads and produces them under its own names,
// so a number that drifts from its public twin is caught here, at compile time.
#include "core/wm/message_ids.h"
#include "platform/user.h"

namespace {

using namespace kivo::wm;

// Both sides are widened to 64 bits before they are compared, so an enum, a signed and an unsigned
// constant can be paired without a sign-compare warning and without losing high bits. The widening
// also shows a difference in sign: 0xFFFFFFFF held as unsigned stays 0x00000000FFFFFFFF, while an
// int of -1 becomes 0xFFFFFFFFFFFFFFFF, and the two do not match.
template <typename Core, typename Public> constexpr bool same(Core core, Public value) {
    return static_cast<unsigned long long>(core) == static_cast<unsigned long long>(value);
}

// Each pair stands in an assertion of its own, so a failed build points at the one number that
// moved. A core constant is checked once it has a line here; adding one to the core does not add
// the check.
static_assert(same(msg::null, WM_NULL));
static_assert(same(msg::create, WM_CREATE));
static_assert(same(msg::destroy, WM_DESTROY));
static_assert(same(msg::move, WM_MOVE));
static_assert(same(msg::size, WM_SIZE));
static_assert(same(msg::activate, WM_ACTIVATE));
static_assert(same(msg::set_focus, WM_SETFOCUS));
static_assert(same(msg::kill_focus, WM_KILLFOCUS));
static_assert(same(msg::paint, WM_PAINT));
static_assert(same(msg::close, WM_CLOSE));
static_assert(same(msg::quit, WM_QUIT));
static_assert(same(msg::erase_background, WM_ERASEBKGND));
static_assert(same(msg::show_window, WM_SHOWWINDOW));
static_assert(same(msg::activate_app, WM_ACTIVATEAPP));
static_assert(same(msg::set_cursor, WM_SETCURSOR));
static_assert(same(msg::get_min_max_info, WM_GETMINMAXINFO));
static_assert(same(msg::window_pos_changing, WM_WINDOWPOSCHANGING));
static_assert(same(msg::window_pos_changed, WM_WINDOWPOSCHANGED));
// The numbers say nothing about the order of delivery: WM_NCCREATE (0x81) reaches a window before
// WM_CREATE (0x01).
static_assert(same(msg::nc_create, WM_NCCREATE));
static_assert(same(msg::nc_destroy, WM_NCDESTROY));
static_assert(same(msg::nc_calc_size, WM_NCCALCSIZE));
static_assert(same(msg::nc_hit_test, WM_NCHITTEST));
static_assert(same(msg::nc_activate, WM_NCACTIVATE));
static_assert(same(msg::nc_mouse_move, WM_NCMOUSEMOVE));
static_assert(same(msg::key_down, WM_KEYDOWN));
static_assert(same(msg::key_up, WM_KEYUP));
static_assert(same(msg::character, WM_CHAR));
static_assert(same(msg::sys_key_down, WM_SYSKEYDOWN));
static_assert(same(msg::sys_key_up, WM_SYSKEYUP));
static_assert(same(msg::command, WM_COMMAND));
static_assert(same(msg::sys_command, WM_SYSCOMMAND));
static_assert(same(msg::timer, WM_TIMER));
static_assert(same(msg::mouse_move, WM_MOUSEMOVE));
static_assert(same(msg::mouse_wheel, WM_MOUSEWHEEL));
static_assert(same(msg::capture_changed, WM_CAPTURECHANGED));
// The core has no constant of its own here for a button message: it is the move message plus an
// offset. WM_MOUSEMOVE is 0x200 and WM_LBUTTONDOWN 0x201, so the left-down offset has to be 1;
// WM_MBUTTONUP is 0x208, so the middle-up offset has to be 8.
static_assert(same(msg::mouse_move + msg::left_down_offset, WM_LBUTTONDOWN));
static_assert(same(msg::mouse_move + msg::left_up_offset, WM_LBUTTONUP));
static_assert(same(msg::mouse_move + msg::right_down_offset, WM_RBUTTONDOWN));
static_assert(same(msg::mouse_move + msg::right_up_offset, WM_RBUTTONUP));
static_assert(same(msg::mouse_move + msg::middle_down_offset, WM_MBUTTONDOWN));
static_assert(same(msg::mouse_move + msg::middle_up_offset, WM_MBUTTONUP));
// The same offset is added to the non-client base: 0xA0 + 1 gives WM_NCLBUTTONDOWN, 0xA1. An
// offset therefore cannot be changed to suit one family without breaking the other.
static_assert(same(msg::nc_mouse_move + msg::left_down_offset, WM_NCLBUTTONDOWN));
// These are single bits that callers combine, so a wrong one would switch on another option
// instead of failing. SetMenu, for example, passes 0x01, 0x02, 0x04, 0x10 and 0x20 together as
// 0x37.
static_assert(same(msg::pos_no_size, SWP_NOSIZE));
static_assert(same(msg::pos_no_move, SWP_NOMOVE));
static_assert(same(msg::pos_no_z_order, SWP_NOZORDER));
static_assert(same(msg::pos_no_activate, SWP_NOACTIVATE));
static_assert(same(msg::pos_frame_changed, SWP_FRAMECHANGED));
static_assert(same(msg::pos_show, SWP_SHOWWINDOW));
static_assert(same(msg::pos_hide, SWP_HIDEWINDOW));
static_assert(same(msg::sys_command_close, SC_CLOSE));
// SetActiveWindow and SetForegroundWindow hand WA_ACTIVE to wm::activate with no translation, so
// the core has to read the same number.
static_assert(same(msg::inactive, WA_INACTIVE));
static_assert(same(msg::active, WA_ACTIVE));
static_assert(same(msg::click_active, WA_CLICKACTIVE));

// A window procedure answers WM_NCHITTEST with these codes, so programs produce them as well as
// receive them.
static_assert(same(msg::hit_nowhere, HTNOWHERE));
static_assert(same(msg::hit_client, HTCLIENT));
static_assert(same(msg::hit_caption, HTCAPTION));
static_assert(same(msg::hit_system_menu, HTSYSMENU));
static_assert(same(msg::hit_menu, HTMENU));
static_assert(same(msg::hit_min_button, HTMINBUTTON));
static_assert(same(msg::hit_max_button, HTMAXBUTTON));
static_assert(same(msg::hit_left, HTLEFT));
static_assert(same(msg::hit_right, HTRIGHT));
static_assert(same(msg::hit_top, HTTOP));
static_assert(same(msg::hit_top_left, HTTOPLEFT));
static_assert(same(msg::hit_top_right, HTTOPRIGHT));
static_assert(same(msg::hit_bottom, HTBOTTOM));
static_assert(same(msg::hit_bottom_left, HTBOTTOMLEFT));
static_assert(same(msg::hit_bottom_right, HTBOTTOMRIGHT));
static_assert(same(msg::hit_border, HTBORDER));
static_assert(same(msg::hit_close, HTCLOSE));

// WS_POPUP is the top bit of a 32-bit style, 0x80000000. Both sides need to be unsigned for it to
// match, since a negative int would be sign-extended by same().
static_assert(same(style::popup, WS_POPUP));
static_assert(same(style::child, WS_CHILD));
static_assert(same(style::minimized, WS_MINIMIZE));
static_assert(same(style::visible, WS_VISIBLE));
static_assert(same(style::disabled, WS_DISABLED));
static_assert(same(style::border, WS_BORDER));
static_assert(same(style::dialog_frame, WS_DLGFRAME));
// WS_CAPTION is not a bit of its own but WS_BORDER and WS_DLGFRAME together: 0x00800000 |
// 0x00400000 = 0x00C00000. A test for a caption has to find both bits, or a window with a plain
// border would pass.
static_assert(same(style::caption, WS_CAPTION));
static_assert(same(style::system_menu, WS_SYSMENU));
static_assert(same(style::sizing_frame, WS_THICKFRAME));
static_assert(same(style::minimize_box, WS_MINIMIZEBOX));
static_assert(same(style::maximize_box, WS_MAXIMIZEBOX));
// Extended styles live in a separate word, so their small values (0x1 and 0x8) must not be tested
// against the ordinary style.
static_assert(same(style::ex_dialog_modal_frame, WS_EX_DLGMODALFRAME));
static_assert(same(style::ex_topmost, WS_EX_TOPMOST));

} // namespace
