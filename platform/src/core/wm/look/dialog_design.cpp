/*
 * Makes dialog designs in pixels, either from a dialog resource or from the text and type of a
 * message box. A resource is scaled from dialog units, whose size depends on the font, while a
 * message box is laid out around its measured text; both therefore choose the font before any
 * size. The controls get client coordinates, and the client size is stored beside them without
 * frame or caption. wrap_lines serves both the measuring here and the painting of static texts, so
 * a change to its breaks affects both.
 */
#include "core/wm/look/dialog_design.h"

#include <algorithm>

#include "core/base/cp932.h"
#include "core/wm/look/label.h"
#include "core/wm/look/ui_fonts.h"
#include "core/wm/message_ids.h"
#include "core/wm/window_manager.h"

namespace kivo::wm::look {
namespace {

// The values of Win32's IDOK to IDNO, which programs compare a message box's result with.
constexpr int answer_ok = 1, answer_cancel = 2, answer_abort = 3, answer_retry = 4,
              answer_ignore = 5, answer_yes = 6, answer_no = 7;
constexpr std::uint32_t ex_dialog_modal_frame = 0x00000001;

// Rounds to the nearest whole number, halves away from zero, for a positive denominator: 5 × 6 / 4
// = 7.5 gives 8, and -5 gives -8. The product is formed in 64 bits, so it cannot overflow an int
// before the division.
int mul_div(int value, int numerator, int denominator) {
    const long long product = static_cast<long long>(value) * numerator;
    const long long half = denominator / 2;
    return static_cast<int>(product >= 0 ? (product + half) / denominator
                                         : (product - half) / denominator);
}

bool same_class(const std::string& name, const char* wanted) {
    return same_name(name, wanted);
}

} // namespace

BaseUnits base_units_of(const text::Font* font) {
    // With units of 4 by 8 one dialog unit is exactly one pixel.
    if (!font) return {4, 8};
    const int width = text_width(font, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    // The string has 52 letters, so width / 26 is twice the average width, and adding 1 before
    // halving rounds it: a width of 338 gives 13, then 14 / 2 = 7.
    return {(width / 26 + 1) / 2, font->metrics().height};
}

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height. With base units of 6 by 12, a control of 50 by 14 becomes 75 by 21. Position and size
// are rounded separately.
Rect dialog_units_to_pixels(BaseUnits units, int x, int y, int cx, int cy) {
    return {mul_div(x, units.x, 4), mul_div(y, units.y, 8), mul_div(cx, units.x, 4),
            mul_div(cy, units.y, 8)};
}

DialogDesign dialog_from_template(const DialogResource& resource) {
    DialogDesign design;
    design.style = resource.style & ~(style::visible | style::child);
    design.ex_style = resource.ex_style;
    // layout_for gives a window with this extended bit a dialog frame, unless it has a sizing
    // frame.
    if (resource.style & dialog_styles::modal_frame) design.ex_style |= ex_dialog_modal_frame;
    design.caption = resource.caption;
    design.font = (resource.style & dialog_styles::set_font)
                      ? template_font(resource.font_face, resource.font_point_size)
                      : menu_font();
    const BaseUnits units = base_units_of(design.font.get());
    const Rect box =
        dialog_units_to_pixels(units, resource.x, resource.y, resource.cx, resource.cy);
    // The template's size is that of the client area, so the frame and caption come on top of it.
    design.client = {box.width, box.height};
    design.offset = {box.x, box.y};
    design.centered = (resource.style & dialog_styles::center) != 0;
    design.cancel_answer = answer_cancel;
    for (const DialogResourceControl& control : resource.controls) {
        ControlDesign c;
        // Controls of other classes are skipped, so an index into design.controls need not match
        // the resource's; the id is what ties the two together.
        if (same_class(control.class_name, "BUTTON"))
            c.kind = ControlKind::push_button;
        else if (same_class(control.class_name, "STATIC"))
            c.kind = ControlKind::static_text;
        else
            continue;
        c.text = control.text;
        c.id = control.id;
        c.style = control.style;
        c.rect = dialog_units_to_pixels(units, control.x, control.y, control.cx, control.cy);
        c.tab_stop = (control.style & dialog_styles::tab_stop) != 0;
        if (c.kind == ControlKind::push_button) {
            // The button kind is a number spread over several bits, so it is masked out and
            // compared whole instead of being tested as a flag.
            c.default_button =
                (control.style & dialog_styles::button_kind) == dialog_styles::default_button;
            c.align = TextAlign::center;
        } else {
            const std::uint32_t kind = control.style & dialog_styles::static_kind;
            // 1 and 2 are the Win32 values SS_CENTER and SS_RIGHT; other kinds are aligned left.
            c.align = kind == 1   ? TextAlign::center
                      : kind == 2 ? TextAlign::right
                                  : TextAlign::left;
            c.mnemonics = !(control.style & dialog_styles::static_no_prefix);
        }
        design.controls.push_back(std::move(c));
    }
    return design;
}

// Fills each line one character at a time until the next would make it too wide. CR LF, a single
// CR and a single LF each end a line, and a width of 0 or less turns wrapping off.
std::vector<std::string> wrap_lines(const text::Font* font, const std::string& text, int width) {
    std::vector<std::string> lines;
    std::string line;
    auto flush = [&] {
        lines.push_back(line);
        line.clear();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Tested before the single characters, since otherwise a CR LF pair would end two lines.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            flush();
            i += 2;
            continue;
        }
        if (c == '\n' || c == '\r') {
            flush();
            ++i;
            continue;
        }
        // A two-byte character is taken whole, so a break never falls between its bytes. A lead
        // byte at the very end of the text counts as one byte.
        const std::size_t length =
            cp932::is_lead_byte(static_cast<std::uint8_t>(c)) && i + 1 < text.size() ? 2 : 1;
        std::string next = line + text.substr(i, length);
        // An empty line accepts any character, even one wider than the limit; without that the
        // loop would never get past it.
        if (!line.empty() && width > 0 && text_width(font, next) > width) {
            if (c == ' ') {
                // The space that does not fit ends the line and is not shown.
                flush();
                ++i;
                continue;
            }
            // Break at the last space when there is one, else between characters.
            const std::size_t space = line.find_last_of(' ');
            // Text without spaces, as Japanese often is, breaks between characters. A space at the
            // very start does not count, as breaking there would put out an empty line.
            if (space != std::string::npos && space > 0) {
                std::string rest = line.substr(space + 1);
                line.resize(space);
                flush();
                line = rest;
            } else {
                flush();
            }
            // i has not moved, so the same character is tried again on the new line. With room for
            // seven characters, "one twos" reaches "one two", fails on the s, puts out "one" and
            // goes on with "two", to which the s is then added.
            continue;
        }
        line = std::move(next);
        i += length;
    }
    // Empty text still gives one line, so it has a height, while a line break at the end of the
    // text adds no empty line.
    if (!line.empty() || lines.empty()) flush();
    return lines;
}

DialogDesign message_box_design(const std::string& text, const std::string& caption,
                                std::uint32_t type) {
    // Sizes in pixels, as the classic message box lays itself out.
    constexpr int margin = 12, button_height = 23, button_min_width = 75, button_gap = 6;
    constexpr int widest_text = 600;
    struct Button {
        const char* label_utf8;
        int id;
    };
    // The order is fixed: the low four bits of the message box type are the index into this table.
    static const std::vector<Button> sets[] = {
        {{"OK", answer_ok}},
        {{"OK", answer_ok}, {"キャンセル", answer_cancel}},
        {{"中止(&A)", answer_abort}, {"再試行(&R)", answer_retry}, {"無視(&I)", answer_ignore}},
        {{"はい(&Y)", answer_yes}, {"いいえ(&N)", answer_no}, {"キャンセル", answer_cancel}},
        {{"はい(&Y)", answer_yes}, {"いいえ(&N)", answer_no}},
        {{"再試行(&R)", answer_retry}, {"キャンセル", answer_cancel}},
    };
    const std::uint32_t set = (type & 0x0F) <= 5 ? (type & 0x0F) : 0;
    const std::vector<Button>& buttons = sets[set];
    // Bits 8 to 11 number the default button from 0, and a number beyond the last button falls
    // back to the first. Type 0x104 is set 4 with index 1, so いいえ is the default.
    std::size_t default_index = (type >> 8) & 0x0F;
    if (default_index >= buttons.size()) default_index = 0;

    DialogDesign design;
    design.style = style::popup | style::caption | style::system_menu | dialog_styles::modal_frame;
    design.ex_style = ex_dialog_modal_frame;
    design.caption = caption;
    design.font = menu_font();
    design.centered = true;
    const text::Font* font = design.font.get();
    // Sets 2 and 4 have neither a cancel button nor a lone OK, so cancel_answer keeps its initial
    // value for them.
    if (set == 0)
        design.cancel_answer = answer_ok;
    else if (set == 1 || set == 3 || set == 5)
        design.cancel_answer = answer_cancel;

    const std::vector<std::string> lines = wrap_lines(font, text, widest_text);
    int text_w = 0;
    for (const std::string& line : lines)
        text_w = std::max(text_w, text_width(font, line));
    const int text_h = static_cast<int>(lines.size()) * std::max(1, text_height(font));

    std::vector<ControlDesign> button_controls;
    int buttons_w = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        ControlDesign b;
        b.kind = ControlKind::push_button;
        b.text = cp932::from_utf8(buttons[i].label_utf8);
        b.id = buttons[i].id;
        b.default_button = i == default_index;
        b.align = TextAlign::center;
        b.tab_stop = true;
        // The label is measured as shown, after parsing, and gets 16 pixels of room: a 70 pixel
        // label makes a button 86 wide, a short one stays at 75.
        const int w = std::max(button_min_width, text_width(font, parse_label(b.text).shown) + 16);
        b.rect = {0, 0, w, button_height};
        buttons_w += w + (i ? button_gap : 0);
        button_controls.push_back(std::move(b));
    }
    const int caption_w = text_width(caption_font().get(), caption) + 48;
    // The widest of text, button row and caption decides. With text 100 wide, two buttons of 75
    // and a 40 pixel caption these are 124, 156 + 24 = 180 and 88, so the client area is 180 wide.
    const int client_w = std::max({text_w + 2 * margin, buttons_w + 2 * margin, caption_w});
    const int buttons_top = margin + text_h + margin;
    design.client = {client_w, buttons_top + button_height + margin - 1};

    ControlDesign body;
    body.kind = ControlKind::static_text;
    body.text = text;
    body.id = -1;
    // Painting wraps the text again at this width, so it must not be less than the longest line.
    // It is at least 1 because wrap_lines takes 0 as no limit.
    body.rect = {margin, margin, std::max(text_w, 1), text_h};
    body.mnemonics = false;
    // The text goes in first, so the buttons follow from index 1 in the order of their set.
    design.controls.push_back(std::move(body));
    // The row can be centred only now, since client_w depends on the widths of all the buttons.
    int x = (client_w - buttons_w) / 2;
    for (ControlDesign& b : button_controls) {
        b.rect.x = x;
        b.rect.y = buttons_top;
        x += b.rect.width + button_gap;
        design.controls.push_back(std::move(b));
    }
    return design;
}

} // namespace kivo::wm::look
