// Window classes, creating, showing and destroying windows.
#include <atomic>
#include <cstring>

#include "api/wm/window_api.h"
#include "core/base/display.h"
#include "core/kernel/module.h"
#include "core/wm/activation.h"
#include "core/wm/layout.h"
#include "core/wm/menus.h"
#include "core/wm/painting.h"
#include "core/wm/resource_table.h"

using namespace kivo;
using api::fail;
using api::value_of;

namespace {

// Where CW_USEDEFAULT places and sizes an overlapped window: cascaded from the desktop's
// top-left, three quarters of the desktop in size.
Rect default_frame(int x, int y, int width, int height) {
    // Shared by all threads, hence atomic: two windows created at once still get different steps.
    static std::atomic<int> cascade{0};
    const Size desktop = Display::instance().desktop_size();
    // A default x replaces y as well, whatever the caller passed. The step goes from 0 to 7 and
    // then starts again, so the ninth window lands on the first one's place.
    if (x == CW_USEDEFAULT) {
        const int step = wm::Metrics::caption_height + wm::Metrics::sizing_frame;
        x = y = step * (cascade.fetch_add(1) % 8);
    }
    // A default width sets the height too. A desktop of 800 by 600 gives 600 by 450.
    if (width == CW_USEDEFAULT) {
        width = desktop.width * 3 / 4;
        height = desktop.height * 3 / 4;
    }
    return Rect{x, y, width, height};
}

// The maximised window is larger than the desktop by its frame on each side, and its origin is
// moved out by the same amount, so the frame lies off the edge. With a frame of 4 and a desktop of
// 800 by 600 this is 808 by 608 at -4,-4.
void fill_min_max(MINMAXINFO& info, const wm::NonClientLayout& layout) {
    const Size desktop = Display::instance().desktop_size();
    info.ptMaxSize = {desktop.width + 2 * layout.frame_x, desktop.height + 2 * layout.frame_y};
    info.ptMaxPosition = {-layout.frame_x, -layout.frame_y};
    info.ptMinTrackSize = {wm::Metrics::min_track_width, wm::Metrics::min_track_height};
    info.ptMaxTrackSize = {info.ptMaxSize.x, info.ptMaxSize.y};
}

// Fills in the class's menu only if the caller gave none. A name that cannot be parsed or found
// leaves the menu null, and the result is true on every path, so a missing menu does not stop the
// creation.
bool menu_of_class(const wm::WindowClass& window_class, HMENU& menu) {
    if (window_class.menu_name.empty() || menu) return true;
    auto name = wm::parse_resource_name(window_class.menu_name.c_str());
    if (!name) return true;
    if (auto items = wm::find_menu_resource(*name))
        menu = to_handle<HMENU>(wm::build_menu(*items, false));
    return true;
}

} // namespace

ATOM RegisterClassExA(const WNDCLASSEXA* window_class) {
    kernel::checkpoint();
    // 48 is the structure's size on the system these programs were written for.
    if (!window_class || window_class->cbSize != 48 || !window_class->lpfnWndProc ||
        !window_class->lpszClassName || IS_INTRESOURCE(window_class->lpszClassName) ||
        window_class->cbWndExtra < 0 || window_class->cbClsExtra < 0) {
        fail(ERROR_INVALID_PARAMETER);
        return 0;
    }
    wm::WindowClass record;
    record.name = window_class->lpszClassName;
    record.style = window_class->style;
    record.procedure = window_class->lpfnWndProc;
    record.window_extra = window_class->cbWndExtra;
    record.instance = from_handle(window_class->hInstance);
    record.icon = from_handle(window_class->hIcon);
    record.cursor = from_handle(window_class->hCursor);
    record.background = from_handle(window_class->hbrBackground);
    if (window_class->lpszMenuName && !IS_INTRESOURCE(window_class->lpszMenuName))
        record.menu_name = window_class->lpszMenuName;
    auto result = wm::register_class(std::move(record));
    if (result.error != wm::WmError::none) fail(api::error_code(result.error));
    return result.atom;
}

// Creates a top-level window and leads it through its first messages: WM_GETMINMAXINFO,
// WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, then showing. The procedure can refuse the window at
// WM_NCCREATE or WM_CREATE, and can destroy it during any of these calls.
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID parameter) {
    kernel::checkpoint();
    if (!class_name || IS_INTRESOURCE(class_name)) {
        fail(ERROR_CANNOT_FIND_WND_CLASS);
        return nullptr;
    }
    // Child windows are refused, so a parent given here acts as the owner.
    if (style & WS_CHILD) {
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (parent && !IsWindow(parent)) {
        fail(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    wm::NewWindow request;
    request.ex_style = ex_style;
    request.class_name = class_name;
    request.title = window_name ? window_name : "";
    request.style = style;
    request.frame = default_frame(x, y, width, height);
    request.owner = value_of(parent);
    request.instance = from_handle(instance);
    // Must run before the menu is stored in the request, because it may replace the local menu.
    // The CREATESTRUCTA below then shows the procedure the same menu.
    if (auto window_class = wm::class_named(class_name)) menu_of_class(*window_class, menu);
    request.menu = from_handle(menu);
    auto created = wm::create_window(request);
    if (created.error != wm::WmError::none) {
        fail(api::error_code(created.error));
        return nullptr;
    }
    HWND window = api::hwnd_of(created.window);
    auto record = wm::snapshot(created.window);

    // This arrives before WM_NCCREATE, so a procedure cannot count on data that it sets up at
    // WM_NCCREATE or WM_CREATE.
    MINMAXINFO min_max{};
    fill_min_max(min_max, record->layout());
    SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&min_max));

    CREATESTRUCTA create{parameter,
                         instance,
                         menu,
                         parent,
                         record->frame.height,
                         record->frame.width,
                         record->frame.y,
                         record->frame.x,
                         static_cast<LONG>(style),
                         window_name,
                         class_name,
                         ex_style};
    // A zero answer refuses the window. It gets WM_NCDESTROY but no WM_DESTROY, since WM_CREATE
    // was never sent.
    if (!SendMessageA(window, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&create))) {
        SendMessageA(window, WM_NCDESTROY, 0, 0);
        wm::remove_window(created.window);
        // Set after the clean-up, so that an error code set by the messages does not replace it.
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    RECT client = to_RECT(record->frame);
    SendMessageA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&client));
    // Only -1 refuses here; 0 and other values let the creation go on. The window is far enough
    // along to need the full DestroyWindow sequence.
    if (SendMessageA(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        DestroyWindow(window);
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The procedure may have destroyed the window during WM_CREATE, and showing it runs the
    // procedure again, hence a check before and another after.
    if ((style & WS_VISIBLE) && IsWindow(window)) ShowWindow(window, SW_SHOW);
    return IsWindow(window) ? window : nullptr;
}

// Takes the window down in a fixed order: owned windows, hiding, activation, capture, the two
// final messages, the menu and last the record. Each step may run program code, so the window must
// stay valid until the end.
BOOL DestroyWindow(HWND window) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    // Only the owning thread may destroy a window, as its messages must run on that thread.
    if (record->thread != kernel::current_thread_id()) {
        fail(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    // If the core declines to begin, nothing has been sent or changed yet.
    if (!wm::begin_destroy(value_of(window))) return FALSE;
    // Owned windows go first, most recent first.
    for (std::uintptr_t owned : wm::owned_windows(value_of(window)))
        DestroyWindow(api::hwnd_of(owned));
    // Hides without moving, sizing, restacking or activating; the zeros are placeholders that the
    // flags switch off.
    if (record->visible)
        api::change_position(window, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                                 SWP_NOACTIVATE);
    // Passed on before WM_DESTROY, so the program's next window can be active by the time this one
    // is told.
    if (wm::active_window() == value_of(window)) api::pass_activation_on(window);
    if (GetCapture() == window) ReleaseCapture();
    SendMessageA(window, WM_DESTROY, 0, 0);
    SendMessageA(window, WM_NCDESTROY, 0, 0);
    // The window's menu goes with it.
    if (auto last = wm::snapshot(value_of(window)); last && last->menu)
        wm::destroy_menu(last->menu);
    // Comes last, because the messages and the menu lookup above still need the record.
    wm::remove_window(value_of(window));
    return TRUE;
}

// A plain query: an unknown handle gives FALSE and no last error is set here. Other entry points
// use it for handles they want to report on themselves.
BOOL IsWindow(HWND window) {
    kernel::checkpoint();
    return wm::window_exists(value_of(window)) ? TRUE : FALSE;
}

BOOL IsWindowVisible(HWND window) {
    kernel::checkpoint();
    return wm::window_visible(value_of(window)) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND window) {
    kernel::checkpoint();
    auto record = wm::snapshot(value_of(window));
    return record && record->enabled ? TRUE : FALSE;
}

// Returns whether the window was disabled before, not whether the call worked: disabling an
// enabled window gives FALSE, enabling it again gives TRUE.
BOOL EnableWindow(HWND window, BOOL enable) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    const bool was_disabled = !record->enabled;
    // WM_ENABLE is sent only on a real change, after the new state is stored, so a handler that
    // asks sees the new state.
    if (record->enabled != (enable != 0)) {
        wm::set_enabled(value_of(window), enable != 0);
        SendMessageA(window, WM_ENABLE, enable ? TRUE : FALSE, 0);
        // A disabled window should not stay active, so the activation moves to another one.
        if (!enable && wm::active_window() == value_of(window)) api::pass_activation_on(window);
    }
    return was_disabled ? TRUE : FALSE;
}

// Returns the earlier visibility, so FALSE is the normal answer when a hidden window is shown.
BOOL ShowWindow(HWND window, int command) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    const bool was_visible = record->visible;
    if (command == SW_HIDE) {
        if (!was_visible) return FALSE;
        // Sent before the change: the window is still visible while its procedure handles this.
        SendMessageA(window, WM_SHOWWINDOW, FALSE, 0);
        api::change_position(window, nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER |
                                 SWP_NOACTIVATE);
        return TRUE;
    }
    if (command < SW_HIDE || command > SW_SHOWDEFAULT) {
        fail(ERROR_INVALID_PARAMETER);
        return was_visible ? TRUE : FALSE;
    }
    // Minimised and maximised states are not kept: those commands show the window as it is.
    const bool activates = command != SW_SHOWNA && command != SW_SHOWNOACTIVATE &&
                           command != SW_SHOWMINNOACTIVE && command != SW_MINIMIZE;
    // A hidden window is told and then shown. Without activation, SWP_NOZORDER overrides HWND_TOP
    // and the window keeps its place in the stack. A window already visible is at most activated,
    // so SW_SHOWNA does nothing to it.
    if (!was_visible) {
        SendMessageA(window, WM_SHOWWINDOW, TRUE, 0);
        api::change_position(window, HWND_TOP, 0, 0, 0, 0,
                             SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE |
                                 (activates ? 0 : SWP_NOACTIVATE | SWP_NOZORDER));
    } else if (activates) {
        wm::activate(value_of(window), WA_ACTIVE);
    }
    return was_visible ? TRUE : FALSE;
}

// Paints at once by sending WM_PAINT directly instead of waiting for the message loop. A hidden
// window, or one with nothing to repaint, is left alone and the result is still TRUE.
BOOL UpdateWindow(HWND window) {
    kernel::checkpoint();
    auto record = api::window_or_fail(window);
    if (!record) return FALSE;
    if (record->visible && wm::current_update(value_of(window))) {
        SendMessageA(window, WM_PAINT, 0, 0);
    }
    return TRUE;
}
