// A font made real: one face file at one pixel size, with its cell metrics and the glyphs
// it has rendered so far.
//
// Sizes follow the platform's rules: a positive height asks for that cell height (ascent +
// descent, from the face's Windows metrics in its OS/2 table), a negative one for that em
// size. Bold is synthesised when the face is lighter than asked for, italic slanted when
// the face is upright. Sizes are limited to max_pixel_size, so a program's wild request
// cannot ask for glyph masks of any size.
//
// Glyphs are rendered on first use and kept for the font's life; a cached glyph costs no
// FreeType call. Fonts are shared between threads: every member is safe to call from any
// thread, and glyph references stay valid as long as the font does.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <unordered_map>

#include "core/text/font_matcher.h"
#include "core/text/glyph.h"

namespace kivo::text {

inline constexpr int max_pixel_size = 1024;

struct FontMetrics {
    int height = 0; // cell height: ascent + descent
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0; // cell height less the em size
    int external_leading = 0;
    int average_char_width = 0;
    int max_char_width = 0;
    int weight = 400;
    bool italic = false;
    int em_pixels = 0;
};

// How to make a face file into a font.
struct FontSize {
    int height = 0;        // as in FontDescription, never 0 here
    int width = 0;         // average character width, 0 for the face's own
    bool embolden = false; // synthesise bold
    bool slant = false;    // synthesise italic
    bool crisp = false;    // coverage is 0 or 255 only
};

class Font {
  public:
    // Opens the face; null when the file cannot be read as a font.
    static std::shared_ptr<Font> open(const FaceFile& file, const FontSize& size, int weight);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const FontMetrics& metrics() const { return m_metrics; }
    const std::string& family() const { return m_family; }

    // The glyph for a code point, rendered once. A code point the face lacks gives the
    // face's missing-glyph shape; U+FFFD falls back to the code page's default character
    // (U+30FB) when the face has no glyph of its own for it.
    const Glyph& glyph(char32_t code_point) const;
    // What the glyphs rendered so far take in memory, in bytes.
    std::size_t glyph_bytes() const;

  private:
    struct Face;
    Font(std::unique_ptr<Face> face, FontMetrics metrics, std::string family, bool embolden,
         bool slant, bool crisp);
    std::unique_ptr<Glyph> render(char32_t code_point) const;

    std::unique_ptr<Face> m_face; // used only with m_mutex held exclusively
    FontMetrics m_metrics;
    std::string m_family;
    bool m_embolden, m_slant, m_crisp;

    mutable std::shared_mutex m_mutex;
    mutable std::unordered_map<char32_t, std::unique_ptr<Glyph>> m_glyphs;
    mutable std::size_t m_glyph_bytes = 0; // of m_glyphs, guarded as it is
    // ASCII glyphs once rendered, read without taking the lock.
    mutable std::array<std::atomic<const Glyph*>, 128> m_ascii{};
};

} // namespace kivo::text
