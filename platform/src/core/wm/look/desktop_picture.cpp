/*
 * Builds one picture of the desktop from the images of its windows, and lists those windows. Both
 * start from the window manager's z_order, which runs from the top down. compose_desktop takes the
 * frames and images under the manager's lock, lets it go, and then copies the pixels of one window
 * at a time while holding that window's image. shown_windows copies plain values and keeps the
 * lock until its list is complete.
 */
#include "core/wm/look/desktop_picture.h"

#include <algorithm>
#include <memory>

#include "core/pixels/pixel_codec.h"
#include "core/wm/look/system_colors.h"
#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"

namespace kivo::wm::look {
namespace {

// The frame is a copy and the image is shared, so a layer stays usable after the lock is released,
// even if its window goes away in the meantime.
struct Layer {
    Rect frame;
    std::shared_ptr<WindowImage> image;
};

// Red goes to the highest of the three bytes: 0x12, 0x34, 0x56 become 0x00123456.
// DesktopPicture::at takes the value apart the same way.
std::uint32_t xrgb(Rgb c) {
    return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b;
}

// What is shown, bottom first; taken under the window manager's lock, drawn after it.
std::vector<Layer> layers(Size& desktop) {
    std::vector<Layer> result;
    std::lock_guard lock(state().mutex);
    if (auto root = find_window(state().desktop)) desktop = {root->frame.width, root->frame.height};
    // The walk is from the back of z_order, so higher windows come later and are copied over lower
    // ones.
    for (auto it = state().z_order.rbegin(); it != state().z_order.rend(); ++it) {
        auto window = find_window(*it);
        // A window without an image has nothing to copy. shown_windows does not test for one, so
        // it can list a window that the picture lacks.
        if (!window || window->thread == 0 || !window->visible || !window->image) continue;
        result.push_back({window->frame, window->image});
    }
    return result;
}

} // namespace

Rgb DesktopPicture::at(Point p) const {
    // Points outside the picture give a default Rgb instead of reading past the pixels.
    if (p.x < 0 || p.y < 0 || p.x >= size.width || p.y >= size.height) return {};
    const std::uint32_t v =
        pixels[static_cast<std::size_t>(p.y) * static_cast<std::size_t>(size.width) +
               static_cast<std::size_t>(p.x)];
    return {static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v)};
}

DesktopPicture compose_desktop() {
    DesktopPicture picture;
    const std::vector<Layer> shown = layers(picture.size);
    picture.pixels.assign(static_cast<std::size_t>(picture.size.width) *
                              static_cast<std::size_t>(std::max(picture.size.height, 0)),
                          xrgb(rgb_from_colorref(colors::desktop)));
    const Rect screen{0, 0, picture.size.width, picture.size.height};
    for (const Layer& layer : shown) {
        // Held while copied, so no writer's drawing shows halfway.
        const ImagePixels held(*layer.image);
        const PixelView& view = held.view();
        // The size comes from the image, not the frame, so the copy stays inside the image even if
        // the two differ. Clipping to the screen keeps the writes inside the picture: an image 100
        // wide at x = -30 is drawn from 0 to 70, starting at its own column 30.
        const Rect drawn =
            Rect{layer.frame.x, layer.frame.y, view.width, view.height}.intersected(screen);
        if (drawn.is_empty()) continue;
        const PixelCodec codec(view);
        for (int y = drawn.top(); y < drawn.bottom(); ++y) {
            const std::uint8_t* row = view.row(y - layer.frame.y);
            std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(y) *
                                                 static_cast<std::size_t>(picture.size.width)];
            for (int x = drawn.left(); x < drawn.right(); ++x)
                out[x] = xrgb(
                    codec.decode(load_pixel(row, x - layer.frame.x, view.format.bits_per_pixel)));
        }
    }
    return picture;
}

std::vector<ShownWindow> shown_windows() {
    std::vector<ShownWindow> result;
    std::lock_guard lock(state().mutex);
    int z = 0;
    for (std::uintptr_t handle : state().z_order) {
        auto window = find_window(handle);
        if (!window || window->thread == 0 || !window->visible) continue;
        ShownWindow shown;
        shown.window = handle;
        shown.frame = window->frame;
        shown.client = window->client();
        shown.title = window->title;
        shown.class_name = window->window_class ? window->window_class->name : std::string();
        shown.active = state().active == handle;
        // Counted only for windows that get this far, so the numbers have no gaps where a window
        // was skipped.
        shown.z = z++;
        result.push_back(std::move(shown));
    }
    return result;
}

} // namespace kivo::wm::look
