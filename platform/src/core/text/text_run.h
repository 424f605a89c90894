// A line of text laid out in one font: the glyph for each character of a code page 932
// text and where its pen position falls. Drawing and measuring both use it, so the extent
// a program measures is the width it gets drawn.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text/font.h"

namespace kivo::text {

struct PlacedGlyph {
    const Glyph* glyph;
    std::int64_t pen_x; // from the text's left edge
};

class TextRun {
  public:
    // Decodes `cp932` (malformed bytes become the replacement character) and lays it out.
    // Reads exactly the bytes of the view. The font must outlive the run.
    TextRun(const Font& font, std::string_view cp932);

    const Font& font() const { return *m_font; }
    const std::vector<PlacedGlyph>& glyphs() const { return m_glyphs; }
    // The sum of the advances, saturated to what an int holds.
    int width() const;
    // The font's cell height.
    int height() const { return m_font->metrics().height; }

  private:
    const Font* m_font;
    std::vector<PlacedGlyph> m_glyphs;
    std::int64_t m_width = 0;
};

} // namespace kivo::text
