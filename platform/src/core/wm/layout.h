// The platform's system metrics and the non-client layout of a window that follows from
// its style and them: frame, caption with its buttons, menu bar, client area.
//
// The metrics are chosen so that the classic frame arithmetic of programs is exact for a
// captioned window with a sizing frame (the common WS_OVERLAPPEDWINDOW):
//   frame on each side  = border + sizing_frame             = 1 + 1 = 2
//   caption             = caption_height                    = 19
//   menu bar            = menu_bar_height                   = 19
// so that
//   outer width  − client width  = 2 + 2  = border + dialog_frame                (1 + 3)
//   outer height − client height = 2 + 19 + 2 = border + dialog_frame + sizing_frame
//                                  + size_box_height                            (1+3+1+18)
//   client left  − outer left    = 2      = border + sizing_frame
//   client top   − outer top     = 2 + 19 = border + sizing_frame + caption_height
// and a menu bar adds menu_bar_height to both the height and the client top. The two
// conditions this puts on the values are dialog_frame = border + 2 × sizing_frame and
// caption_height = size_box_height + sizing_frame; the rest are classic values.
//
// Frames by style: a sizing frame (border + sizing_frame on each side) for WS_THICKFRAME;
// otherwise a dialog frame (dialog_frame) for WS_DLGFRAME or a modal-frame extended
// style; otherwise a thin line (border) for WS_BORDER; otherwise none. A caption for
// WS_CAPTION; a menu bar when the window has a menu.
#pragma once

#include <cstdint>

#include "core/base/geometry.h"

namespace kivo::wm {

struct Metrics {
    static constexpr int border = 1;            // SM_CXBORDER, SM_CYBORDER
    static constexpr int sizing_frame = 1;      // SM_CXFRAME, SM_CYFRAME
    static constexpr int dialog_frame = 3;      // SM_CXDLGFRAME, SM_CYDLGFRAME
    static constexpr int caption_height = 19;   // SM_CYCAPTION
    static constexpr int size_box_width = 18;   // SM_CXSIZE: a caption button's width
    static constexpr int size_box_height = 18;  // SM_CYSIZE
    static constexpr int menu_bar_height = 19;  // SM_CYMENU
    static constexpr int icon_size = 32;        // SM_CXICON, SM_CYICON, cursors
    static constexpr int small_icon_size = 16;  // SM_CXSMICON
    static constexpr int scroll_bar_size = 16;  // SM_CXVSCROLL, SM_CYHSCROLL
    static constexpr int min_track_width = 112; // SM_CXMINTRACK, SM_CXMIN
    static constexpr int min_track_height = 27; // SM_CYMINTRACK, SM_CYMIN
    static_assert(dialog_frame == border + 2 * sizing_frame);
    static_assert(caption_height == size_box_height + sizing_frame);
};

struct NonClientLayout {
    int frame_x = 0;  // frame width on the left and on the right
    int frame_y = 0;  // frame height at the top and at the bottom
    int caption = 0;  // caption height, below the top frame
    int menu_bar = 0; // menu bar height, below the caption
    bool sizing = false;
    bool close_box = false;
    bool minimize_box = false;
    bool maximize_box = false;
    bool system_menu = false;

    int top_inset() const { return frame_y + caption + menu_bar; }
};

NonClientLayout layout_for(std::uint32_t style, std::uint32_t ex_style, bool has_menu);

// The client area (screen coordinates) of a window whose outer rectangle is `frame`.
Rect client_rect_for(const Rect& frame, const NonClientLayout& layout);

// The outer rectangle that has `client` as its client area.
Rect frame_rect_for(const Rect& client, const NonClientLayout& layout);

// Parts of the non-client area, in screen coordinates, for drawing and hit testing.
Rect caption_rect(const Rect& frame, const NonClientLayout& layout);
Rect menu_bar_rect(const Rect& frame, const NonClientLayout& layout);
// The caption buttons from the right: close, maximize, minimize, each size_box_width wide;
// the system-menu icon at the caption's left. Empty when the style has no such button.
Rect close_box_rect(const Rect& frame, const NonClientLayout& layout);
Rect maximize_box_rect(const Rect& frame, const NonClientLayout& layout);
Rect minimize_box_rect(const Rect& frame, const NonClientLayout& layout);
Rect system_menu_rect(const Rect& frame, const NonClientLayout& layout);

// The hit-test answer (msg::hit_*) for a screen point.
int hit_test(const Rect& frame, const NonClientLayout& layout, Point point);

} // namespace kivo::wm
