#include "core/ddraw/desktop_blit.h"

#include <vector>

#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"

namespace kivo::ddraw {
namespace {

// Draws into one window; false when its image has another format than a keyed source
// (the key is a value of the source's format and cannot be compared after conversion).
bool draw_in_window(std::uintptr_t window, const Drawing& drawing, Rect desktop) {
    bool drawn = true;
    wm::with_client_pixels(window, [&](wm::ClientPixels& client) {
        if (drawing.key && !drawing.fill && !(client.image.format == drawing.source.format)) {
            drawn = false;
            return Rect{};
        }
        // Screen point p is image pixel p - origin.
        const Point origin{client.client_on_screen.x - client.client_in_image.x,
                           client.client_on_screen.y - client.client_in_image.y};
        const Rect image_on_screen{origin.x, origin.y, client.image.width, client.image.height};
        Rect changed;
        for (const Rect& part : client.visible_parts) {
            Rect clip = part.intersected(client.client_on_screen)
                            .intersected(desktop)
                            .intersected(image_on_screen)
                            .intersected(drawing.dest);
            if (clip.is_empty()) continue;
            apply_drawing(client.image, origin, drawing, clip);
            Rect in_image = clip.translated(-origin.x, -origin.y);
            changed = changed.united(in_image);
        }
        return changed;
    });
    return drawn;
}

} // namespace

Result draw_on_desktop(const Drawing& drawing, Rect desktop, std::uintptr_t clip_window) {
    std::vector<std::uintptr_t> windows;
    if (clip_window) {
        windows.push_back(clip_window);
    } else {
        std::lock_guard lock(wm::state().mutex);
        windows = wm::state().z_order;
    }
    bool all_drawn = true;
    for (std::uintptr_t window : windows)
        all_drawn &= draw_in_window(window, drawing, desktop);
    return all_drawn ? Result::ok : Result::invalid_pixel_format;
}

} // namespace kivo::ddraw
