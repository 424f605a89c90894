/*
 * Paints the controls of a dialog design and finds the button under a point. paint_dialog_controls
 * goes through the controls in design order and works out each one's state, and paint_control
 * moves the rectangle from client to image coordinates and hands it to the button or static
 * painter. Both draw their text through a second canvas over the same pixels, whose dirty area has
 * to be added to the caller's canvas afterwards. The focused and pressed indexes count
 * design.controls, as the result of button_at does.
 */
#include "core/wm/look/controls.h"

#include "core/wm/look/system_colors.h"
#include "core/wm/look/ui_fonts.h"

namespace kivo::wm::look {
namespace {

Rect inset(Rect r, int by) {
    return {r.x + by, r.y + by, r.width - 2 * by, r.height - 2 * by};
}

// The dotted focus rectangle: every other pixel of its outline.
void focus_rect(LookCanvas& canvas, Rect r) {
    for (int x = r.x; x < r.right(); x += 2) {
        canvas.fill({x, r.y, 1, 1}, colors::text);
        canvas.fill({x, r.bottom() - 1, 1, 1}, colors::text);
    }
    for (int y = r.y; y < r.bottom(); y += 2) {
        canvas.fill({r.x, y, 1, 1}, colors::text);
        canvas.fill({r.right() - 1, y, 1, 1}, colors::text);
    }
}

int aligned_x(const Rect& box, int width, TextAlign align) {
    switch (align) {
    case TextAlign::center:
        // Text wider than the box gets a negative offset and sticks out equally on both sides: 60
        // pixels in a box of 50 start 5 to its left.
        return box.x + (box.width - width) / 2;
    case TextAlign::right:
        return box.right() - width;
    case TextAlign::left:
        break;
    }
    return box.x;
}

void paint_button(LookCanvas& canvas, const ControlDesign& control, const text::Font* font,
                  Rect box, ControlState state) {
    // The whole box is filled first, so a button can be repainted in a new state without its
    // background being cleared by the caller.
    canvas.fill(box, colors::face);
    Rect face = box;
    if (state.default_look) {
        canvas.outline(box, colors::dark_shadow);
        // The outline uses up one pixel on each side, so the edge, label and focus rectangle move
        // inwards with it: a 75 by 23 button keeps a face of 73 by 21.
        face = inset(box, 1);
    }
    if (state.pressed) {
        canvas.outline(face, colors::shadow);
    } else {
        canvas.edge(face, Edge::raised);
    }
    const Label label = parse_label(control.text);
    const int width = text_width(font, label.shown);
    // The label moves one pixel right and down while the button is pressed.
    const int shift = state.pressed ? 1 : 0;
    const Point at{aligned_x(face, width, TextAlign::center) + shift,
                   face.y + (face.height - text_height(font)) / 2 + shift};
    LookCanvas inside(canvas.pixels(), inset(face, 2));
    inside.label(font, label, at, colors::text);
    // The inner canvas records its own dirty area; without this the label's pixels would be
    // missing from the caller's.
    canvas.include(inside.dirty());
    if (state.focused) focus_rect(canvas, inset(face, 3));
}

void paint_static(LookCanvas& canvas, const ControlDesign& control, const text::Font* font,
                  Rect box) {
    LookCanvas inside(canvas.pixels(), box);
    const int line_height = text_height(font);
    int y = box.y;
    for (const std::string& line : wrap_lines(font, control.text, box.width)) {
        // Each wrapped line is parsed by itself. Without mnemonics the text goes into the label
        // unparsed, so an & in it stays an ordinary character.
        Label label;
        if (control.mnemonics)
            label = parse_label(line);
        else
            label.shown = line;
        inside.label(font, label, {aligned_x(box, text_width(font, label.shown), control.align), y},
                     colors::text);
        y += line_height;
    }
    canvas.include(inside.dirty());
}

} // namespace

void paint_control(LookCanvas& canvas, const ControlDesign& control, const text::Font* font,
                   Point client_origin, ControlState state) {
    const Rect box = control.rect.translated(client_origin.x, client_origin.y);
    if (control.kind == ControlKind::push_button)
        paint_button(canvas, control, font, box, state);
    else
        paint_static(canvas, control, font, box);
}

void paint_dialog_controls(LookCanvas& canvas, const DialogDesign& design, Point client_origin,
                           std::optional<std::size_t> focused, std::optional<std::size_t> pressed,
                           Which which) {
    // Enter presses the focused button, else the default one: that one shows the outline.
    std::optional<std::size_t> enter_button;
    // The focused index must be valid, as it is used without a range check. A focused button takes
    // the outline from the default one; with the focus on a static text or nowhere, the first
    // default button has it.
    if (focused && design.controls[*focused].kind == ControlKind::push_button)
        enter_button = focused;
    for (std::size_t i = 0; !enter_button && i < design.controls.size(); ++i)
        if (design.controls[i].default_button) enter_button = i;
    for (std::size_t i = 0; i < design.controls.size(); ++i) {
        // Static texts do not fill their background, so painting them again would draw over the
        // old text; a repaint of the buttons leaves them out.
        if (which == Which::buttons && design.controls[i].kind != ControlKind::push_button)
            continue;
        ControlState state;
        // An empty optional equals no index, so with nothing pressed or focused these are false
        // for each control.
        state.pressed = pressed == i;
        state.focused = focused == i;
        state.default_look = enter_button == i;
        paint_control(canvas, design.controls[i], design.font.get(), client_origin, state);
    }
}

std::optional<std::size_t> button_at(const DialogDesign& design, Point client_point) {
    // The rectangles are in client coordinates here, without the origin paint_control adds. Where
    // buttons overlap, the first in the design is the answer.
    for (std::size_t i = 0; i < design.controls.size(); ++i)
        if (design.controls[i].kind == ControlKind::push_button &&
            design.controls[i].rect.contains(client_point))
            return i;
    return std::nullopt;
}

} // namespace kivo::wm::look
