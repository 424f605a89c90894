// The desktop picture, composed here from the window manager's window images and their
// places: bottom of the z-order first, each window's whole image at its outer rectangle.
// Only this file knows how the picture is made; the reading functions above it ask for a
// part of the screen and get RGBA pixels.
#include "testing/gdi_panel.h"

#include <memory>
#include <vector>

#include "core/base/display.h"
#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"
#include "gdi_view_copy.h"

namespace kivo::panel {
namespace {

struct Layer {
    Rect frame;
    std::shared_ptr<wm::WindowImage> image;
};

struct Scene {
    Size desktop;
    std::vector<Layer> bottom_first;
};

// Taken under the window manager's lock; the images stay alive after it, and are read
// without it, each under its own pixel mutex.
Scene shown_scene() {
    Scene scene;
    std::lock_guard lock(wm::state().mutex);
    if (auto root = wm::find_window(wm::state().desktop))
        scene.desktop = {root->frame.width, root->frame.height};
    else
        scene.desktop = Display::instance().screen_size();
    const auto& z_order = wm::state().z_order;
    for (auto it = z_order.rbegin(); it != z_order.rend(); ++it) {
        auto window = wm::find_window(*it);
        // Windows of other programs (no thread of ours) have no pixels of ours to show.
        if (!window || window->thread == 0 || !window->visible || !window->image) continue;
        scene.bottom_first.push_back({window->frame, window->image});
    }
    return scene;
}

// The screen pixels inside `area` (already cut to the desktop).
RgbaImage compose(const Scene& scene, Rect area) {
    RgbaImage out =
        RgbaImage::filled(area.width, area.height, Rgba::from_colorref(desktop_background));
    for (const Layer& layer : scene.bottom_first) {
        // The part of the window inside the area, in the window's image coordinates.
        const Rect on_screen = layer.frame.intersected(area);
        if (on_screen.is_empty()) continue;
        const wm::ImagePixels held(*layer.image);
        copy_view(held.view(), on_screen.translated(-layer.frame.x, -layer.frame.y), out,
                  {on_screen.x - area.x, on_screen.y - area.y});
    }
    return out;
}

RgbaImage read_desktop_part(Rect area) {
    const Scene scene = shown_scene();
    area = area.intersected({0, 0, scene.desktop.width, scene.desktop.height});
    if (area.is_empty()) return {};
    return compose(scene, area);
}

} // namespace

RgbaImage read_desktop() {
    return read_desktop_part({0, 0, 1 << 30, 1 << 30});
}

RgbaImage read_desktop(const RECT& area) {
    return read_desktop_part(to_rect(area));
}

std::optional<COLORREF> desktop_pixel(POINT screen) {
    const RgbaImage one = read_desktop_part({screen.x, screen.y, 1, 1});
    if (one.is_empty()) return std::nullopt;
    return one.at(0, 0).colorref();
}

} // namespace kivo::panel
