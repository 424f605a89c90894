// Draws a window's non-client area in the classic look: its frame (a raised sizing frame,
// a dialog frame, a thin border or none), its caption (dark blue with white bold title
// when active, grey when not) with the system-menu icon and the close, maximize and
// minimize buttons its style asks for, and its menu bar. Only the non-client parts of the
// layout are touched; the client area is left as the program drew it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/wm/layout.h"
#include "core/wm/look/look_canvas.h"
#include "core/wm/look/menu_pictures.h"
#include "core/wm/look/window_looks.h"
#include "platform/resources.h"

namespace kivo::wm::look {

struct FramePicture {
    Size size; // the outer size; the picture's (0, 0) is the window's corner
    NonClientLayout layout;
    std::string title; // code page 932
    bool active = false;
    std::vector<PlacedItem> bar_items; // picture coordinates
    std::optional<std::size_t> bar_selected;
    BarHighlight bar_highlight = BarHighlight::none;
    CaptionButton pressed = CaptionButton::none;
    std::optional<IconResource> icon;
    // Windows with a modal dialog frame show no icon in their caption; the title starts
    // at the caption's left.
    bool show_icon = true;
};

void paint_frame(LookCanvas& canvas, const FramePicture& picture);

// The title as it fits in `width` pixels: whole, or cut after a whole character and
// ended with "...".
std::string fit_title(const text::Font* font, const std::string& title, int width);

// The rectangle a caption button is drawn in, inside its slot of the layout.
Rect caption_button_face(Rect slot);

} // namespace kivo::wm::look
