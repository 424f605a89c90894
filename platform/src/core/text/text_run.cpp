/*
 * Lays out text by decoding one character at a time and placing its glyph at the sum of the
 * advances before it.
 */
#include "core/text/text_run.h"

#include <algorithm>
#include <limits>

#include "core/base/cp932.h"

namespace kivo::text {

TextRun::TextRun(const Font& font, std::string_view cp932) : m_font(&font) {
    // Enough for one glyph per byte, so double-byte text leaves some spare.
    m_glyphs.reserve(cp932.size());
    while (!cp932.empty()) {
        const cp932::Decoded decoded = cp932::decode_next(cp932);
        cp932.remove_prefix(decoded.length);
        const Glyph& glyph = font.glyph(decoded.code_point);
        m_glyphs.push_back({&glyph, m_width});
        m_width += glyph.advance;
    }
}

int TextRun::width() const {
    return static_cast<int>(std::min<std::int64_t>(m_width, std::numeric_limits<int>::max()));
}

} // namespace kivo::text
