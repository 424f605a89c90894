/*
 * Paints the parts of a window outside its client area from the outside in: border, caption, then
 * menu bar. The places come from the layout functions, and a part whose rectangle is empty is
 * skipped, so one routine serves windows with and without a caption, buttons or menu. In the
 * caption the background goes down first, then the icon, then the title in the room left between
 * icon and buttons, and the buttons last. Nothing is kept between calls; the picture passed in
 * holds the whole state.
 */
#include "core/wm/look/frame_painter.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/base/cp932.h"
#include "core/wm/look/system_colors.h"
#include "core/wm/look/ui_fonts.h"

namespace kivo::wm::look {
namespace {

constexpr int button_width = 16;
constexpr int button_height = 14;
constexpr int icon_size = 16;

Rect inset(Rect r, int by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// The frame's width alone picks its look: 0 draws nothing, 1 a single line, and 2 or more a raised
// edge. Only frame_x is read, so all four sides get the same thickness.
void paint_border(LookCanvas& canvas, Rect outer, const NonClientLayout& layout) {
    if (layout.frame_x <= 0) return;
    if (layout.frame_x == 1) {
        canvas.outline(outer, colors::window_frame);
        return;
    }
    canvas.edge(outer, Edge::raised);
    // The raised edge has taken rings 0 and 1, so the face colour starts at ring 2: a frame of 4
    // gets rings 2 and 3.
    for (int ring = 2; ring < layout.frame_x; ++ring)
        canvas.outline(inset(outer, ring), colors::face);
}

// Two diagonals of two-pixel dashes cross in an 8 by 7 box: they start at x and x + 6 in row 0,
// meet at x + 3 in row 3 and have changed sides by row 6. In a 16 by 14 face the box begins 4
// pixels in and 3 down.
void paint_close_glyph(LookCanvas& canvas, Rect face, std::uint32_t ink) {
    const int x = face.x + (face.width - 8) / 2, y = face.y + (face.height - 7) / 2;
    for (int i = 0; i < 7; ++i) {
        canvas.fill({x + i, y + i, 2, 1}, ink);
        canvas.fill({x + 6 - i, y + i, 2, 1}, ink);
    }
}

void paint_minimize_glyph(LookCanvas& canvas, Rect face, std::uint32_t ink) {
    canvas.fill({face.x + 4, face.bottom() - 5, 6, 2}, ink);
}

void paint_maximize_glyph(LookCanvas& canvas, Rect face, std::uint32_t ink) {
    const Rect box{face.x + 3, face.y + 2, 9, 9};
    canvas.outline(box, ink);
    // Doubles the outline's one-pixel top side, so the box reads as a small window with a caption.
    canvas.fill({box.x, box.y + 1, box.width, 1}, ink);
}

void paint_button(LookCanvas& canvas, Rect slot, bool pressed,
                  void (*glyph)(LookCanvas&, Rect, std::uint32_t)) {
    // An empty slot means the window has no such button. For a pressed one the face stays in
    // place; its edge is reversed and its glyph moves one pixel right and down.
    if (slot.is_empty()) return;
    const Rect face = caption_button_face(slot);
    canvas.fill(face, colors::face);
    canvas.edge(face, pressed ? Edge::sunken : Edge::raised);
    glyph(canvas, pressed ? face.translated(1, 1) : face, colors::text);
}

// The class icon at the caption's left, scaled to the small icon size; a window without
// an icon picture gets a plain framed square, as an icon without pixels is drawn.
void paint_icon(LookCanvas& canvas, Rect slot, const std::optional<IconResource>& icon) {
    const Rect box{slot.x + (slot.width - icon_size) / 2, slot.y + (slot.height - icon_size) / 2,
                   icon_size, icon_size};
    // The sampling below can read up to index width * height - 1, so a picture with fewer pixels
    // takes the plain square too. The factors are widened before they are multiplied, so the
    // product is not computed in int.
    if (!icon || icon->width <= 0 || icon->height <= 0 ||
        icon->pixels.size() <
            static_cast<std::size_t>(icon->width) * static_cast<std::size_t>(icon->height)) {
        canvas.fill(box, colors::window);
        canvas.outline(box, colors::text);
        canvas.fill({box.x + 1, box.y + 1, box.width - 2, 3}, colors::active_caption);
        return;
    }
    for (int y = 0; y < icon_size; ++y)
        for (int x = 0; x < icon_size; ++x) {
            // Takes the nearest source pixel without blending: in a 32-pixel-wide icon, x = 5
            // reads column 10. As x stays below 16, the result stays below the icon's width.
            const std::size_t sx = static_cast<std::size_t>(x * icon->width / icon_size);
            const std::size_t sy = static_cast<std::size_t>(y * icon->height / icon_size);
            const std::uint32_t xrgb =
                icon->pixels[sy * static_cast<std::size_t>(icon->width) + sx];
            // The picture has red in bits 16 to 23 while fill takes red in the low byte, so the
            // outer bytes change places: 0x112233 becomes 0x332211. The top byte is dropped and
            // the pixel drawn opaque.
            const std::uint32_t colorref =
                ((xrgb >> 16) & 0xFF) | (xrgb & 0xFF00) | ((xrgb & 0xFF) << 16);
            canvas.fill({box.x + x, box.y + y, 1, 1}, colorref);
        }
}

} // namespace

// Tries the longest cut first and returns the first that fits with its dots. When no cut fits,
// bare dots come back even if they are wider than `width`, so the caller has to clip.
std::string fit_title(const text::Font* font, const std::string& title, int width) {
    if (text_width(font, title) <= width) return title;
    std::vector<std::size_t> ends; // where each character ends
    for (std::size_t i = 0; i < title.size();) {
        // A lead byte takes its trail byte along, so no cut splits a character; a lead byte at the
        // very end counts as one. Characters of 1, 2 and 1 bytes give the ends 1, 3 and 4.
        i += cp932::is_lead_byte(static_cast<std::uint8_t>(title[i])) && i + 1 < title.size() ? 2
                                                                                              : 1;
        ends.push_back(i);
    }
    for (auto end = ends.rbegin(); end != ends.rend(); ++end) {
        std::string shortened = title.substr(0, *end) + "...";
        if (text_width(font, shortened) <= width) return shortened;
    }
    return "...";
}

Rect caption_button_face(Rect slot) {
    return {slot.x + (slot.width - button_width) / 2, slot.y + (slot.height - button_height) / 2,
            button_width, button_height};
}

void paint_frame(LookCanvas& canvas, const FramePicture& picture) {
    const Rect outer{0, 0, picture.size.width, picture.size.height};
    const NonClientLayout& layout = picture.layout;
    paint_border(canvas, outer, layout);

    const Rect caption = caption_rect(outer, layout);
    if (!caption.is_empty()) {
        canvas.fill(caption, picture.active ? colors::active_caption : colors::inactive_caption);
        int text_left = caption.x + 2;
        const Rect icon_slot = system_menu_rect(outer, layout);
        if (!icon_slot.is_empty() && picture.show_icon) {
            paint_icon(canvas, icon_slot, picture.icon);
            text_left = icon_slot.right() + 2;
        }
        int text_right = caption.right();
        // Leaves text_right at the left edge of the leftmost button present, or at the caption's
        // right when there is none.
        for (Rect slot : {close_box_rect(outer, layout), maximize_box_rect(outer, layout),
                          minimize_box_rect(outer, layout)})
            if (!slot.is_empty()) text_right = std::min(text_right, slot.x);
        const text::Font* font = caption_font().get();
        const Point at{text_left, caption.y + (caption.height - text_height(font)) / 2};
        // The title stops short of the buttons: it is drawn into a canvas clipped there.
        LookCanvas title(canvas.pixels(),
                         Rect::from_edges(text_left, caption.y, text_right - 2, caption.bottom()));
        title.text(font, fit_title(font, picture.title, text_right - 2 - text_left), at,
                   picture.active ? colors::caption_text : colors::inactive_caption_text);
        // The title's canvas keeps its own dirty rectangle; without this step the title would be
        // missing from the area the caller reads from `canvas`.
        canvas.include(title.dirty());
        paint_button(canvas, close_box_rect(outer, layout), picture.pressed == CaptionButton::close,
                     paint_close_glyph);
        paint_button(canvas, maximize_box_rect(outer, layout),
                     picture.pressed == CaptionButton::maximize, paint_maximize_glyph);
        paint_button(canvas, minimize_box_rect(outer, layout),
                     picture.pressed == CaptionButton::minimize, paint_minimize_glyph);
    }

    const Rect bar = menu_bar_rect(outer, layout);
    if (!bar.is_empty())
        paint_menu_bar(canvas, bar, picture.bar_items, picture.bar_selected, picture.bar_highlight);
}

} // namespace kivo::wm::look
