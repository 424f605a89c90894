// Invalid regions, painting and the device contexts of windows and the screen.
#include "api/wm/window_api.h"
#include "core/wm/painting.h"
#include "core/wm/window_image.h"

using namespace kivo;
using api::fail;
using api::value_of;

// Keeps track of what must be repainted and hands out device contexts. InvalidateRect adds to a
// window's update area and ValidateRect takes away from it; BeginPaint collects the area and
// returns a context for it, which EndPaint gives back. GetDC and GetWindowDC give contexts outside
// that cycle, to be returned with ReleaseDC. A null window, or one whose record has thread 0,
// stands for the screen.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    kernel::checkpoint();
    if (!api::window_or_fail(window)) return FALSE;
    std::optional<Rect> part;
    if (rect) part = to_rect(*rect);
    return wm::invalidate(value_of(window), part, erase != 0) ? TRUE : FALSE;
}

BOOL ValidateRect(HWND window, const RECT* rect) {
    kernel::checkpoint();
    if (!api::window_or_fail(window)) return FALSE;
    // Without a rectangle the optional stays empty, which stands for the whole client area.
    std::optional<Rect> part;
    if (rect) part = to_rect(*rect);
    return wm::validate(value_of(window), part) ? TRUE : FALSE;
}

// Only looks: the update area stays pending, unlike in BeginPaint. With nothing pending the
// rectangle is set to zeros and the result is FALSE.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL) {
    kernel::checkpoint();
    if (!api::window_or_fail(window)) return FALSE;
    auto update = wm::current_update(value_of(window));
    if (rect) *rect = update ? to_RECT(update->rect) : RECT{0, 0, 0, 0};
    return update ? TRUE : FALSE;
}

// Call it while handling WM_PAINT and pair it with EndPaint, which releases the context.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    kernel::checkpoint();
    if (!api::window_or_fail(window)) return nullptr;
    if (!paint) {
        fail(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Taking the update also clears it, so painting does not cause another WM_PAINT for the same
    // area. With nothing pending the context is made for an empty area.
    auto update = wm::take_update(value_of(window));
    const Rect area = update ? update->rect : Rect{};
    HDC dc = wm::make_window_dc(value_of(window), wm::DcArea::client, area);
    if (!dc) return nullptr;
    *paint = PAINTSTRUCT{};
    paint->hdc = dc;
    paint->rcPaint = to_RECT(area);
    // fErase tells the procedure that the background still needs erasing.
    if (update && update->erase)
        paint->fErase =
            SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) ? FALSE : TRUE;
    return dc;
}

// Accepts only a context that belongs to this very window; a mismatch releases nothing.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    kernel::checkpoint();
    if (!paint || !paint->hdc) return FALSE;
    auto owner = wm::window_of_dc(paint->hdc);
    if (!owner || *owner != value_of(window)) return FALSE;
    return wm::release_window_dc(paint->hdc) ? TRUE : FALSE;
}

HDC GetDC(HWND window) {
    kernel::checkpoint();
    if (!window) return wm::make_screen_dc();
    auto record = api::window_or_fail(window);
    if (!record) return nullptr;
    // The desktop's record has no program thread, so its context is the screen's.
    if (record->thread == 0) return wm::make_screen_dc();
    return wm::make_window_dc(value_of(window), wm::DcArea::client);
}

// Differs from GetDC in covering the whole window, with caption and borders, instead of the client
// area.
HDC GetWindowDC(HWND window) {
    kernel::checkpoint();
    if (!window) return wm::make_screen_dc();
    auto record = api::window_or_fail(window);
    if (!record) return nullptr;
    if (record->thread == 0) return wm::make_screen_dc();
    return wm::make_window_dc(value_of(window), wm::DcArea::whole_window);
}

// Returns 1 if the context was released and 0 if it is unknown or belongs to another window.
int ReleaseDC(HWND window, HDC dc) {
    kernel::checkpoint();
    auto owner = wm::window_of_dc(dc);
    if (!owner) return 0;
    // The screen's contexts may be released with the desktop window or with none.
    const bool screen = *owner == 0;
    if (!screen && *owner != value_of(window)) return 0;
    return wm::release_window_dc(dc) ? 1 : 0;
}
