// The main window's geometry: the defaults it is created with, its client size (from the
// system metrics alone) and its position.
#include <framework/frame_size.h>
#include <framework/system.h>

#include "process_state.h"

using kivo::framework::MainWindow;
using kivo::framework::state;

namespace {

// The menu bar's share of the height, taken off the centred position.
constexpr int kMenuLift = 16;

struct RememberedSize {
    bool set = false;
    int32_t width = 0;
    int32_t height = 0;
};

constinit RememberedSize remembered;

} // namespace

SIZE kivo::framework::FrameSizeForClient(int32_t width, int32_t height, bool menu) {
    // The dialog-frame term of the height is the horizontal metric, as the layout needs.
    LONG extraHeight = GetSystemMetrics(SM_CYBORDER) + GetSystemMetrics(SM_CXDLGFRAME) +
                       GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYSIZE);
    const LONG extraWidth = GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXDLGFRAME);
    if (menu) extraHeight += GetSystemMetrics(SM_CYMENU);
    return SIZE{width + extraWidth, height + extraHeight};
}

SIZE kivo::framework::PinnedTrackSize(bool menu) {
    if (remembered.set) return FrameSizeForClient(remembered.width, remembered.height, menu);
    // No client size was ever set: the window keeps the outer size it was made with.
    return SIZE{state.defaults.width, state.defaults.height};
}

void CSystem::SetClientSize(int32_t width, int32_t height) {
    kivo::framework::WindowDefaults& defaults = state.defaults;
    if (!remembered.set) {
        remembered = RememberedSize{true, defaults.width, defaults.height};
    }
    if (width >= 0)
        remembered.width = width;
    else
        width = remembered.width;
    if (height >= 0)
        remembered.height = height;
    else
        height = remembered.height;

    HWND window = MainWindow();
    if (window == nullptr) {
        if (width > 0) defaults.width = width;
        if (height > 0) defaults.height = height;
        return;
    }
    RECT desktop{};
    GetWindowRect(GetDesktopWindow(), &desktop);
    const int x = (desktop.right - width) / 2;
    int y = (desktop.bottom - height) / 2;
    UINT flags = SWP_NOZORDER | SWP_SHOWWINDOW;
    if (m_recenter == 0) flags |= SWP_NOMOVE;
    const bool menu = GetMenu(window) != nullptr;
    if (menu) y -= kMenuLift;
    const SIZE frame = kivo::framework::FrameSizeForClient(width, height, menu);
    SetWindowPos(window, nullptr, x, y, frame.cx, frame.cy, flags);
}

int CSystem::SetWindowPosition(int32_t x, int32_t y) {
    HWND window = MainWindow();
    if (window == nullptr) return 0;
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
}

void CSystem::SetWindowDefaults(int32_t x, int32_t y, int32_t width, int32_t height) {
    kivo::framework::WindowDefaults& defaults = state.defaults;
    defaults.x = x;
    defaults.y = y;
    defaults.width = width;
    defaults.height = height;
}

void CSystem::SetWindowStyle(DWORD style) {
    state.defaults.style = style;
}
