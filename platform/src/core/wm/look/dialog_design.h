// A dialog as the window system builds it: its window style, caption, client size and
// place, its font and its controls with their rectangles in pixels. Dialog templates are
// turned into one here (dialog units to pixels with the base units of the template's
// font, as the platform computes them), and so are message boxes, which are dialogs the
// system lays out itself.
//
// Controls are push buttons and static texts. A control of another class in a template
// is left out; a button of another BS_ kind is a push button.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/geometry.h"
#include "core/text/font.h"
#include "platform/resources.h"

namespace kivo::wm::look {

namespace dialog_styles {
constexpr std::uint32_t set_font = 0x00000040;       // DS_SETFONT
constexpr std::uint32_t modal_frame = 0x00000080;    // DS_MODALFRAME
constexpr std::uint32_t center = 0x00000800;         // DS_CENTER
constexpr std::uint32_t default_button = 0x00000001; // BS_DEFPUSHBUTTON
constexpr std::uint32_t button_kind = 0x0000000F;
constexpr std::uint32_t static_kind = 0x0000001F;      // SS_LEFT 0, SS_CENTER 1, SS_RIGHT 2
constexpr std::uint32_t static_no_prefix = 0x00000080; // SS_NOPREFIX
constexpr std::uint32_t tab_stop = 0x00010000;         // WS_TABSTOP
} // namespace dialog_styles

// Horizontal and vertical base units: a dialog unit is a quarter of the first and an
// eighth of the second.
struct BaseUnits {
    int x = 0;
    int y = 0;
};
// The base units of a font: the average width of the 52 Latin letters, rounded as the
// platform rounds it, and the font's cell height.
BaseUnits base_units_of(const text::Font* font);
Rect dialog_units_to_pixels(BaseUnits units, int x, int y, int cx, int cy);

enum class ControlKind { push_button, static_text };
enum class TextAlign { left, center, right };

struct ControlDesign {
    ControlKind kind = ControlKind::static_text;
    std::string text; // code page 932, '&' marks the mnemonic unless SS_NOPREFIX
    int id = 0;
    std::uint32_t style = 0;
    Rect rect; // client coordinates
    bool default_button = false;
    TextAlign align = TextAlign::left;
    bool mnemonics = true;
    bool tab_stop = false;
};

struct DialogDesign {
    std::uint32_t style = 0;
    std::uint32_t ex_style = 0;
    std::string caption;
    Size client;
    Point offset;          // from the owner's client origin (or the screen's) to the dialog
    bool centered = false; // centred over the owner (or the screen) instead
    std::shared_ptr<const text::Font> font;
    std::vector<ControlDesign> controls;
    // The answer that Esc and the close box give (IDCANCEL, or IDOK for a box with only
    // OK); none when they give none.
    std::optional<int> cancel_answer;
};

DialogDesign dialog_from_template(const DialogResource& resource);

// A message box's dialog: the caption, the text on its lines, and the buttons of the
// type's set (MB_OK, MB_OKCANCEL, MB_ABORTRETRYIGNORE, MB_YESNOCANCEL, MB_YESNO,
// MB_RETRYCANCEL) with the default one MB_DEFBUTTONn names; centred over the owner or the
// screen by the caller.
DialogDesign message_box_design(const std::string& text, const std::string& caption,
                                std::uint32_t type);

// The lines a static text shows in `width` pixels: broken at line breaks (CR LF, LF),
// then wrapped at the last space that fits, or between characters when none does.
std::vector<std::string> wrap_lines(const text::Font* font, const std::string& text, int width);

} // namespace kivo::wm::look
