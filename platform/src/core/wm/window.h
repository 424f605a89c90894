// What the window manager keeps for a window class and a window.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/geometry.h"
#include "core/kernel/threads.h"
#include "core/wm/layout.h"
#include "platform/win_types.h"

namespace kivo::wm {

class ThreadQueue;
class WindowImage;

// A window procedure, called with the window's handle and the message.
using Procedure = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WindowClass {
    std::string name;
    std::uint32_t style = 0;
    Procedure procedure = nullptr;
    int window_extra = 0;
    std::uintptr_t instance = 0;
    std::uintptr_t icon = 0;
    std::uintptr_t cursor = 0;
    std::uintptr_t background = 0; // a brush handle value, or 0
    std::string menu_name;
};

struct Window {
    std::uintptr_t handle = 0;
    std::shared_ptr<WindowClass> window_class;
    std::string title;
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    Rect frame; // outer rectangle, screen coordinates
    std::uintptr_t owner = 0;
    kernel::ThreadId thread = 0; // 0 for a window of another application
    std::shared_ptr<ThreadQueue> queue;
    Procedure procedure = nullptr;
    std::vector<std::uint8_t> extra;
    LONG_PTR user_data = 0;
    std::uintptr_t instance = 0;
    std::uintptr_t menu = 0;
    bool visible = false;
    bool enabled = true;
    bool destroying = false;
    std::optional<Rect> update; // invalid part, client coordinates
    bool erase_pending = false;
    std::optional<Size> reported_size;    // the client size WM_SIZE last told
    std::optional<Point> reported_origin; // the client origin WM_MOVE last told
    std::shared_ptr<WindowImage> image;

    NonClientLayout layout() const { return layout_for(style, ex_style, menu != 0); }
    Rect client() const { return client_rect_for(frame, layout()); }
};

} // namespace kivo::wm
