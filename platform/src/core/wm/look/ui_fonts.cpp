/*
 * Realizes the fonts of the system's own texts from one face and one default size, and measures
 * texts in them. The caption and menu fonts share a helper and are kept after their first call,
 * while a template font is requested from text::realize on each call. The measuring functions
 * accept a null font and return 0.
 */
#include "core/wm/look/ui_fonts.h"

#include "core/text/font_cache.h"
#include "core/text/text_run.h"

namespace kivo::wm::look {

// ＭＳ Ｐゴシック
const std::string ui_face_cp932 = "\x82\x6C\x82\x72\x20\x82\x6F\x83\x53\x83\x56\x83\x62\x83\x4E";

namespace {
constexpr int dots_per_inch = 96;
constexpr int ui_points = 9;

std::shared_ptr<const text::Font> ui_font(int weight) {
    text::FontDescription description;
    description.height = -pixels_for_points(ui_points);
    description.weight = weight;
    description.face_cp932 = ui_face_cp932;
    return text::realize(description);
}
} // namespace

int pixels_for_points(int points) {
    // Adding 36, half of 72, rounds to the nearest pixel for positive sizes: 10 points give (960 +
    // 36) / 72 = 13.
    return (points * dots_per_inch + 36) / 72;
}

std::shared_ptr<const text::Font> caption_font() {
    static const std::shared_ptr<const text::Font> font = ui_font(text::weights::bold);
    return font;
}

std::shared_ptr<const text::Font> menu_font() {
    static const std::shared_ptr<const text::Font> font = ui_font(text::weights::normal);
    return font;
}

std::shared_ptr<const text::Font> template_font(std::string_view face_cp932, int points) {
    text::FontDescription description;
    // A size of zero or less falls back to 9 points; the minus sign asks for an em height, not a
    // cell height.
    description.height = -pixels_for_points(points > 0 ? points : ui_points);
    description.weight = text::weights::normal;
    description.face_cp932 = face_cp932.empty() ? ui_face_cp932 : std::string(face_cp932);
    return text::realize(description);
}

int text_width(const text::Font* font, std::string_view cp932) {
    if (!font || cp932.empty()) return 0;
    return text::TextRun(*font, cp932).width();
}

int text_height(const text::Font* font) {
    return font ? font->metrics().height : 0;
}

} // namespace kivo::wm::look
