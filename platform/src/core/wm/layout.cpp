/*
 * Turns a window's style bits into the sizes of its frame, caption and menu bar, and those sizes
 * into screen rectangles and hit-test codes. layout_for comes first, and the rectangle functions
 * and hit_test take its result together with the window's rectangle. Nothing is remembered between
 * calls, so a layout has to be worked out again when the style or the menu changes. Drawing and
 * hit testing agree as long as both use the same rectangle functions with the same layout.
 */
#include "core/wm/layout.h"

#include <algorithm>

#include "core/wm/message_ids.h"

namespace kivo::wm {

// The widest claim wins: a sizing frame gives 1 + 1 = 2 pixels even when the dialog or border bits
// are set too, then a dialog frame gives 3, then a plain border 1.
NonClientLayout layout_for(std::uint32_t window_style, std::uint32_t ex_style, bool has_menu) {
    NonClientLayout layout;
    int frame = 0;
    if (window_style & style::sizing_frame) {
        frame = Metrics::border + Metrics::sizing_frame;
        layout.sizing = true;
    } else if ((window_style & style::dialog_frame) || (ex_style & style::ex_dialog_modal_frame)) {
        frame = Metrics::dialog_frame;
    } else if (window_style & style::border) {
        frame = Metrics::border;
    }
    layout.frame_x = layout.frame_y = frame;
    // WS_CAPTION is the border and dialog-frame bits together, so all of its bits must match;
    // testing for any of them would give a caption to a window that only has a border.
    if ((window_style & style::caption) == style::caption) {
        layout.caption = Metrics::caption_height;
        layout.system_menu = layout.close_box = (window_style & style::system_menu) != 0;
        // The minimize and maximize boxes need the system menu as well as their own bit, because
        // close_box is set from it.
        layout.minimize_box = layout.close_box && (window_style & style::minimize_box);
        layout.maximize_box = layout.close_box && (window_style & style::maximize_box);
    }
    // Pop-up windows have a menu bar only when they are given one, like the others; only
    // child windows cannot have one, and the window manager makes none.
    if (has_menu) layout.menu_bar = Metrics::menu_bar_height;
    return layout;
}

Rect client_rect_for(const Rect& frame, const NonClientLayout& layout) {
    int left = frame.left() + layout.frame_x;
    int top = frame.top() + layout.top_inset();
    // When the window is smaller than its frame and caption, the right and bottom edges stop at
    // the left and top ones, so the client area is empty and never has a negative size. A frame 3
    // wide with frame_x 2 gives left 2 and right max(2, 1) = 2.
    int right = std::max(left, frame.right() - layout.frame_x);
    int bottom = std::max(top, frame.bottom() - layout.frame_y);
    return Rect::from_edges(left, top, right, bottom);
}

// The inverse of client_rect_for where that did not clamp. With a 2 pixel frame and a 19 pixel
// caption, a client area from (10, 30) to (110, 80) gives an outer rectangle from (8, 9) to (112,
// 82).
Rect frame_rect_for(const Rect& client, const NonClientLayout& layout) {
    return Rect::from_edges(client.left() - layout.frame_x, client.top() - layout.top_inset(),
                            client.right() + layout.frame_x, client.bottom() + layout.frame_y);
}

Rect caption_rect(const Rect& frame, const NonClientLayout& layout) {
    if (layout.caption == 0) return {};
    return Rect::from_edges(frame.left() + layout.frame_x, frame.top() + layout.frame_y,
                            frame.right() - layout.frame_x,
                            frame.top() + layout.frame_y + layout.caption);
}

Rect menu_bar_rect(const Rect& frame, const NonClientLayout& layout) {
    if (layout.menu_bar == 0) return {};
    // Without a caption its height is 0, so the menu bar starts right below the top frame.
    int top = frame.top() + layout.frame_y + layout.caption;
    return Rect::from_edges(frame.left() + layout.frame_x, top, frame.right() - layout.frame_x,
                            top + layout.menu_bar);
}

namespace {
// The n-th button slot from the caption's right end (0 is the rightmost).
Rect caption_button(const Rect& frame, const NonClientLayout& layout, int slot) {
    Rect caption = caption_rect(frame, layout);
    // For a caption from x = 2 to 200, slot 0 covers 182 to 200, slot 1 covers 164 to 182 and slot
    // 2 covers 146 to 164. Both edges are held at the caption's left, so a slot with no room left
    // becomes empty.
    int right = caption.right() - slot * Metrics::size_box_width;
    return Rect::from_edges(std::max(caption.left(), right - Metrics::size_box_width),
                            caption.top(), std::max(caption.left(), right), caption.bottom());
}
} // namespace

Rect close_box_rect(const Rect& frame, const NonClientLayout& layout) {
    return layout.close_box ? caption_button(frame, layout, 0) : Rect{};
}

Rect maximize_box_rect(const Rect& frame, const NonClientLayout& layout) {
    return layout.maximize_box ? caption_button(frame, layout, 1) : Rect{};
}

Rect minimize_box_rect(const Rect& frame, const NonClientLayout& layout) {
    if (!layout.minimize_box) return {};
    // Without a maximize box the minimize box moves into its slot, next to the close box.
    return caption_button(frame, layout, layout.maximize_box ? 2 : 1);
}

Rect system_menu_rect(const Rect& frame, const NonClientLayout& layout) {
    if (!layout.system_menu) return {};
    Rect caption = caption_rect(frame, layout);
    return Rect{caption.left(), caption.top(), std::min(Metrics::size_box_width, caption.width),
                caption.height};
}

int hit_test(const Rect& frame, const NonClientLayout& layout, Point p) {
    if (!frame.contains(p)) return msg::hit_nowhere;
    if (client_rect_for(frame, layout).contains(p)) return msg::hit_client;
    // The buttons and the system-menu icon lie inside the caption, so they must be tested before
    // it. In a very narrow caption the icon can overlap the buttons, and the buttons win because
    // they come first.
    if (close_box_rect(frame, layout).contains(p)) return msg::hit_close;
    if (maximize_box_rect(frame, layout).contains(p)) return msg::hit_max_button;
    if (minimize_box_rect(frame, layout).contains(p)) return msg::hit_min_button;
    if (system_menu_rect(frame, layout).contains(p)) return msg::hit_system_menu;
    if (caption_rect(frame, layout).contains(p)) return msg::hit_caption;
    if (menu_bar_rect(frame, layout).contains(p)) return msg::hit_menu;
    if (!layout.sizing) return msg::hit_border;
    // The sizing frame: corners reach size_box_width along each edge, as the real frame's
    // corner handles do.
    const int corner = Metrics::size_box_width;
    // These four tell whether the point is in the frame strip itself; the near_ values below only
    // tell how far along an edge it is.
    bool left = p.x < frame.left() + layout.frame_x;
    bool right = p.x >= frame.right() - layout.frame_x;
    bool top = p.y < frame.top() + layout.frame_y;
    bool bottom = p.y >= frame.bottom() - layout.frame_y;
    bool near_left = p.x < frame.left() + corner;
    bool near_right = p.x >= frame.right() - corner;
    bool near_top = p.y < frame.top() + corner;
    bool near_bottom = p.y >= frame.bottom() - corner;
    // A corner needs the strip of one edge and nearness to the other. With a 2 pixel frame at the
    // origin, (10, 1) and (1, 10) are both top left, while (30, 1) in a wide window is just the
    // top. In a window narrower than 36 pixels the two corner zones overlap, and the left one wins
    // by being tested first.
    if ((top && near_left) || (left && near_top)) return msg::hit_top_left;
    if ((top && near_right) || (right && near_top)) return msg::hit_top_right;
    if ((bottom && near_left) || (left && near_bottom)) return msg::hit_bottom_left;
    if ((bottom && near_right) || (right && near_bottom)) return msg::hit_bottom_right;
    if (left) return msg::hit_left;
    if (right) return msg::hit_right;
    if (top) return msg::hit_top;
    if (bottom) return msg::hit_bottom;
    return msg::hit_border;
}

} // namespace kivo::wm
