/*
 * Gathers a window's record, its remembered look, its menu items and its class icon into one
 * FramePicture, then draws that picture into the window's image. Painting and the on-screen item
 * query share one layout helper, so both agree on where an item is. They differ only in the
 * rectangle they pass to it.
 */
#include "core/wm/look/non_client.h"

#include "core/backend.h"
#include "core/wm/look/frame_painter.h"
#include "core/wm/look/window_looks.h"
#include "core/wm/message_ids.h"
#include "core/wm/resource_table.h"
#include "core/wm/window_image.h"
#include "core/wm/windows.h"

namespace kivo::wm::look {
namespace {

// The origin of `outer` sets the coordinates of the result: {0, 0} gives positions in the picture,
// the window's frame gives positions on the screen.
std::vector<PlacedItem> bar_items(const Window& window, Rect outer) {
    const Rect bar = menu_bar_rect(outer, window.layout());
    if (bar.is_empty()) return {};
    return lay_out_menu_bar(bar, menu_items(window.menu));
}

} // namespace

bool paint_non_client(std::uintptr_t handle) {
    auto window = snapshot(handle);
    if (!window || !window->image) return false;
    const WindowLook look = look_of(handle);
    FramePicture picture;
    picture.size = {window->frame.width, window->frame.height};
    picture.layout = window->layout();
    picture.title = window->title;
    picture.active = look.active;
    picture.bar_items = bar_items(*window, {0, 0, picture.size.width, picture.size.height});
    picture.bar_selected = look.bar_selected;
    picture.bar_highlight = look.bar_highlight;
    picture.pressed = look.pressed;
    picture.show_icon = !(window->ex_style & style::ex_dialog_modal_frame);
    // A window without a class, or a class without an icon, leaves picture.icon at its default.
    if (window->window_class && window->window_class->icon)
        picture.icon = icon_picture(window->window_class->icon);

    paint_held(*window->image, [&](const PixelView& image) {
        LookCanvas canvas(image, {0, 0, image.width, image.height});
        paint_frame(canvas, picture);
        return canvas.dirty();
    }).report();
    return true;
}

std::vector<PlacedItem> menu_bar_items_on_screen(std::uintptr_t handle) {
    auto window = snapshot(handle);
    if (!window) return {};
    return bar_items(*window, window->frame);
}

} // namespace kivo::wm::look
