// The fonts the window system draws its own texts in: the caption font (bold), the menu
// font (menus, message boxes) and the fonts dialog templates ask for. All are the
// platform's own text fonts (core/text), realized once and shared.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "core/text/font.h"

namespace kivo::wm::look {

// The face of the system's Japanese user-interface texts ("ＭＳ Ｐゴシック"), in code page 932.
extern const std::string ui_face_cp932;

// A font's size in pixels for a size in points, on the platform's 96 dots per inch.
int pixels_for_points(int points);

// Null only when no face at all is installed; painters then leave texts out.
std::shared_ptr<const text::Font> caption_font();
std::shared_ptr<const text::Font> menu_font();
// A dialog template's font: `face_cp932` at `points` (an em size, as templates give it).
std::shared_ptr<const text::Font> template_font(std::string_view face_cp932, int points);

// The width a text takes in a font (0 for no font).
int text_width(const text::Font* font, std::string_view cp932);
// The font's cell height (ascent + descent), 0 for no font.
int text_height(const text::Font* font);

} // namespace kivo::wm::look
