// Reading a window's image and the pixels behind a device context.
#include <memory>

#include "core/gdi/device_context.h"
#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"
#include "gdi_view_copy.h"
#include "testing/gdi_panel.h"

namespace kivo::panel {
namespace {

struct WindowPixels {
    std::shared_ptr<wm::WindowImage::Buffer> buffer;
    Rect part; // image coordinates
};

std::optional<WindowPixels> window_pixels(HWND handle, WindowPart part) {
    std::lock_guard lock(wm::state().mutex);
    auto window = wm::find_window(from_handle(handle));
    if (!window || !window->image) return std::nullopt;
    WindowPixels pixels{window->image->buffer(), {}};
    const Rect whole{0, 0, pixels.buffer->view.width, pixels.buffer->view.height};
    pixels.part = part == WindowPart::whole
                      ? whole
                      : window->client().translated(-window->frame.x, -window->frame.y).intersected(whole);
    return pixels;
}

} // namespace

std::optional<RgbaImage> read_window(HWND window, WindowPart part) {
    auto pixels = window_pixels(window, part);
    if (!pixels) return std::nullopt;
    return read_view(pixels->buffer->view, pixels->part);
}

std::optional<COLORREF> window_pixel(HWND window, POINT at, WindowPart part) {
    auto pixels = window_pixels(window, part);
    if (!pixels) return std::nullopt;
    if (!Rect{0, 0, pixels->part.width, pixels->part.height}.contains({at.x, at.y})) return std::nullopt;
    const Rect one{pixels->part.x + at.x, pixels->part.y + at.y, 1, 1};
    return read_view(pixels->buffer->view, one).at(0, 0).colorref();
}

std::optional<RgbaImage> read_dc(HDC dc) {
    // Held for the whole copy, as a drawing call holds it, so no drawing on the context
    // runs halfway through the read.
    gdi::DcAccess access(dc);
    if (!access) return std::nullopt;
    const gdi::Canvas canvas = access->canvas();
    return read_view(canvas.pixels, canvas.bounds());
}

} // namespace kivo::panel
