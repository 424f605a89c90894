// Reading a window's image and the pixels behind a device context.
#include <memory>

#include "core/gdi/device_context.h"
#include "core/gdi/pixel_hold.h"
#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"
#include "gdi_view_copy.h"
#include "testing/gdi_panel.h"

namespace kivo::panel {
namespace {

// Reads `part` of the window's image with `read`, given the image's pixels and the part
// in image coordinates; nullopt when the window has no image. The window manager's lock
// keeps the window's place, the image's pixel mutex keeps writers out of the copy.
template <typename Read>
auto read_window_part(HWND handle, WindowPart part, Read read)
    -> std::optional<decltype(read(PixelView{}, Rect{}))> {
    std::lock_guard lock(wm::state().mutex);
    auto window = wm::find_window(from_handle(handle));
    if (!window || !window->image) return std::nullopt;
    const wm::ImagePixels held(*window->image);
    const Rect whole{0, 0, held.view().width, held.view().height};
    const Rect area =
        part == WindowPart::whole
            ? whole
            : window->client().translated(-window->frame.x, -window->frame.y).intersected(whole);
    return read(held.view(), area);
}

} // namespace

std::optional<RgbaImage> read_window(HWND window, WindowPart part) {
    return read_window_part(window, part,
                            [](const PixelView& view, Rect area) { return read_view(view, area); });
}

std::optional<COLORREF> window_pixel(HWND window, POINT at, WindowPart part) {
    auto pixel = read_window_part(
        window, part, [&](const PixelView& view, Rect area) -> std::optional<COLORREF> {
            if (!Rect{0, 0, area.width, area.height}.contains({at.x, at.y})) return std::nullopt;
            return read_view(view, {area.x + at.x, area.y + at.y, 1, 1}).at(0, 0).colorref();
        });
    return pixel ? *pixel : std::nullopt;
}

std::optional<RgbaImage> read_dc(HDC dc) {
    // Held for the whole copy, as a drawing call holds them, so no drawing on the context
    // or on the pixels behind it runs halfway through the read.
    gdi::DcAccess access(dc);
    if (!access) return std::nullopt;
    const gdi::PixelHold hold(*access);
    return read_view(hold.canvas().pixels, hold.canvas().bounds());
}

} // namespace kivo::panel
