// How a dialog's controls look: push buttons (raised, sunk while pressed, with a black
// outline when they are the default button and a dotted focus rectangle when they have
// the focus) and static texts (on their lines, aligned as their style says). Drawn into
// the dialog's client area, which the painter is handed as an offset into the image.
#pragma once

#include "core/wm/look/dialog_design.h"
#include "core/wm/look/look_canvas.h"

namespace kivo::wm::look {

struct ControlState {
    bool pressed = false;
    bool focused = false;
    bool default_look = false; // the button Enter would press
};

void paint_control(LookCanvas& canvas, const ControlDesign& control, const text::Font* font,
                   Point client_origin, ControlState state);

// The dialog's controls (all of them, or only the buttons, which repaint themselves whole
// when they are pressed or take the focus). The face under them is the caller's.
enum class Which { all, buttons };
void paint_dialog_controls(LookCanvas& canvas, const DialogDesign& design, Point client_origin,
                           std::optional<std::size_t> focused, std::optional<std::size_t> pressed,
                           Which which);

// The push button under a client point, if any.
std::optional<std::size_t> button_at(const DialogDesign& design, Point client_point);

} // namespace kivo::wm::look
