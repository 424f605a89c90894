/*
 * Opens a scalable font file through FreeType at a requested size, works out its metrics in whole
 * pixels, and renders glyphs to 8-bit coverage as they are first asked for. Font::open fixes the
 * size on the face, and render later depends on it. Font::glyph looks in a lock-free table, then
 * in the map under a shared lock, and renders under the exclusive one. Opening and closing faces
 * has a separate, process-wide mutex.
 */
#include "core/text/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/cp932.h"

namespace kivo::text {
namespace {

// The process's FreeType library. Opening and closing faces goes through it and is
// serialised; each face is then used by one thread at a time (its font's lock). Faces hold
// the library, so fonts that outlive the library's own static (in other statics, at exit)
// still close their faces on a live library.
class Library {
  public:
    static std::shared_ptr<Library> instance() {
        static const std::shared_ptr<Library> library(new Library);
        return library;
    }
    // Null when FreeType failed to start or cannot open the file. A returned face must go back
    // through close.
    FT_Face open(const std::string& path, int index) {
        std::lock_guard lock(m_mutex);
        if (!m_library) return nullptr;
        FT_Face face = nullptr;
        if (FT_New_Face(m_library, path.c_str(), index, &face) != 0) return nullptr;
        return face;
    }
    void close(FT_Face face) {
        std::lock_guard lock(m_mutex);
        FT_Done_Face(face);
    }

    ~Library() {
        if (m_library) FT_Done_FreeType(m_library);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

  private:
    Library() {
        if (FT_Init_FreeType(&m_library) != 0) m_library = nullptr;
    }
    std::mutex m_mutex;
    FT_Library m_library = nullptr;
};

// The face's vertical extent in font units: the Windows metrics where the face has them,
// else the horizontal header's.
struct VerticalExtent {
    int ascent;
    int descent;
    int line_gap;
};

VerticalExtent vertical_extent(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    const int hhea_ascent = hhea ? hhea->Ascender : face->ascender;
    // The header counts depth below the baseline as negative, the Windows metrics as positive, so
    // the sign is flipped here.
    const int hhea_descent = hhea ? -hhea->Descender : -face->descender;
    const int hhea_gap = hhea ? hhea->Line_Gap : 0;
    if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        // With 950 + 200 here against 880 + 120 and a gap of 200 in the header, the extra 150
        // comes out of the gap and 50 remain.
        const int ascent = os2->usWinAscent, descent = os2->usWinDescent;
        // The gap that the horizontal header keeps beyond the Windows extent.
        const int gap = std::max(0, hhea_gap - ((ascent + descent) - (hhea_ascent + hhea_descent)));
        return {ascent, descent, gap};
    }
    if (hhea_ascent + hhea_descent > 0) return {hhea_ascent, hhea_descent, hhea_gap};
    // The whole em serves as ascent, so the extent that open divides by is not 0.
    return {face->units_per_EM, 0, 0};
}

int average_width_units(FT_Face face) {
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0) return os2->xAvgCharWidth;
    return face->units_per_EM / 2;
}

// Rounds to the nearest pixel: 880 units of 1000 at 20 pixels are 17.6, so 18. units_per_em must
// not be 0.
int scaled(long units, int em_pixels, int units_per_em) {
    return static_cast<int>(std::lround(static_cast<double>(units) * em_pixels / units_per_em));
}

} // namespace

struct Font::Face {
    std::shared_ptr<Library> library;
    FT_Face face;
    Face(std::shared_ptr<Library> owner, FT_Face f) : library(std::move(owner)), face(f) {}
    ~Face() { library->close(face); }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;
};

std::shared_ptr<Font> Font::open(const FaceFile& file, const FontSize& size, int weight) {
    std::shared_ptr<Library> library = Library::instance();
    FT_Face ft_face = library->open(file.path, file.index);
    if (!ft_face) return nullptr;
    // Owned from here on, so the early returns below close the face.
    auto face = std::make_unique<Face>(std::move(library), ft_face);
    if (!FT_IS_SCALABLE(ft_face) || ft_face->units_per_EM == 0) return nullptr;

    const int units_per_em = ft_face->units_per_EM;
    const VerticalExtent extent = vertical_extent(ft_face);
    const int extent_units = extent.ascent + extent.descent;
    FontMetrics metrics;
    // A positive height is the whole cell. With 880 + 220 units on an em of 1000, a height of 22
    // gives an em of 20 and an ascent of 18; descent is the remaining 4, not a rounded value, so
    // the two add up to the cell exactly.
    if (size.height > 0) {
        const int cell = std::min(size.height, max_pixel_size);
        metrics.em_pixels = std::clamp(scaled(cell, units_per_em, extent_units), 1, max_pixel_size);
        metrics.ascent = scaled(extent.ascent, cell, extent_units);
        metrics.descent = cell - metrics.ascent;
    } else {
        // Otherwise the height's magnitude is the em, and 0 becomes 1. Negating in 64 bits keeps
        // the smallest int from overflowing.
        metrics.em_pixels = static_cast<int>(
            std::clamp<std::int64_t>(-std::int64_t{size.height}, 1, max_pixel_size));
        metrics.ascent = scaled(extent.ascent, metrics.em_pixels, units_per_em);
        metrics.descent = scaled(extent.descent, metrics.em_pixels, units_per_em);
    }
    metrics.height = metrics.ascent + metrics.descent;
    metrics.internal_leading = std::max(0, metrics.height - metrics.em_pixels);
    metrics.external_leading = scaled(extent.line_gap, metrics.em_pixels, units_per_em);

    // A requested average width stretches the em horizontally to give it.
    int em_width = metrics.em_pixels;
    // A width of 12 in a face averaging 500 units of 1000 needs an em 24 pixels wide. Zero or less
    // leaves the em unstretched.
    if (size.width > 0)
        em_width = std::clamp(scaled(std::min(size.width, max_pixel_size), units_per_em,
                                     average_width_units(ft_face)),
                              1, max_pixel_size);
    if (FT_Set_Pixel_Sizes(ft_face, static_cast<FT_UInt>(em_width),
                           static_cast<FT_UInt>(metrics.em_pixels)) != 0)
        return nullptr;
    metrics.average_char_width = scaled(average_width_units(ft_face), em_width, units_per_em);
    metrics.max_char_width = scaled(ft_face->max_advance_width, em_width, units_per_em);
    metrics.weight = size.embolden ? std::max(weight, 700) : file.weight;
    metrics.italic = file.italic || size.slant;
    if (size.embolden) {
        // Synthetic bold widens every glyph by the same amount; see render.
        const int extra = std::max(1, metrics.em_pixels / 24);
        // An em of 20 gives the minimum of 1, and 48 gives 2. render uses the same formula; change
        // both together or metrics and advances disagree.
        metrics.average_char_width += extra;
        metrics.max_char_width += extra;
    }
    return std::shared_ptr<Font>(
        new Font(std::move(face), metrics, file.family, size.embolden, size.slant, size.crisp));
}

Font::Font(std::unique_ptr<Face> face, FontMetrics metrics, std::string family, bool embolden,
           bool slant, bool crisp)
    : m_face(std::move(face)), m_metrics(metrics), m_family(std::move(family)),
      m_embolden(embolden), m_slant(slant), m_crisp(crisp) {}

// Defined here because destroying the unique_ptr needs the full Face type, which the header does
// not have.
Font::~Font() = default;

// A returned reference survives later calls: glyphs sit behind unique_ptr, so a growing map does
// not move them.
const Glyph& Font::glyph(char32_t code_point) const {
    // The acquire pairs with the release store below, so a pointer seen without the lock leads to
    // a finished glyph.
    if (code_point < m_ascii.size())
        if (const Glyph* cached = m_ascii[code_point].load(std::memory_order_acquire))
            return *cached;
    {
        std::shared_lock lock(m_mutex);
        if (auto found = m_glyphs.find(code_point); found != m_glyphs.end()) return *found->second;
    }
    std::unique_lock lock(m_mutex);
    // Another thread may have added the glyph between the two locks; try_emplace then inserts
    // nothing and that glyph is used.
    auto [slot, inserted] = m_glyphs.try_emplace(code_point);
    if (inserted) {
        slot->second = render(code_point);
        m_glyph_bytes += sizeof(Glyph) + slot->second->coverage.size();
    }
    if (code_point < m_ascii.size())
        m_ascii[code_point].store(slot->second.get(), std::memory_order_release);
    return *slot->second;
}

std::size_t Font::glyph_bytes() const {
    std::shared_lock lock(m_mutex);
    return m_glyph_bytes;
}

// Needs the exclusive lock, because each load overwrites the face's single glyph slot. If loading
// fails the glyph comes back blank, and it is cached like any other, so it is not tried again.
std::unique_ptr<Glyph> Font::render(char32_t code_point) const {
    FT_Face face = m_face->face;
    FT_UInt index = FT_Get_Char_Index(face, code_point);
    // Index 0 means the face lacks the character. The replacement character then tries a middle
    // dot and a question mark; others get the face's own glyph 0.
    if (index == 0 && code_point == cp932::replacement_character) {
        index = FT_Get_Char_Index(face, U'\u30FB');
        if (index == 0) index = FT_Get_Char_Index(face, U'?');
    }
    auto glyph = std::make_unique<Glyph>();
    // Embedded bitmaps are refused, since slanting and widening work on outlines.
    const FT_Int32 load_flags =
        FT_LOAD_NO_BITMAP | (m_crisp ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_NORMAL);
    if (FT_Load_Glyph(face, index, load_flags) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (m_slant) FT_GlyphSlot_Oblique(slot);
    if (m_embolden) {
        // The same widening for every glyph and every size, in whole pixels, so that
        // advances stay whole and the extent is the sum of the glyphs' advances.
        const FT_Pos extra = std::max(1, m_metrics.em_pixels / 24) * 64;
        // Units are 64ths of a pixel. Only the outline's points change here, so the advance is
        // raised separately.
        FT_Outline_EmboldenXY(&slot->outline, extra, 0);
        slot->advance.x += extra;
    }
    // Rounds 64ths to whole pixels: 680 + 32 gives 11. A glyph that then fails to render keeps its
    // advance.
    glyph->advance = static_cast<int>((slot->advance.x + 32) >> 6);
    if (FT_Render_Glyph(slot, m_crisp ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL) != 0)
        return glyph;

    const FT_Bitmap& bitmap = slot->bitmap;
    glyph->left = slot->bitmap_left;
    glyph->top = slot->bitmap_top;
    glyph->width = static_cast<int>(bitmap.width);
    glyph->height = static_cast<int>(bitmap.rows);
    glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
    for (int y = 0; y < glyph->height; ++y) {
        const unsigned char* row = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        std::uint8_t* out = glyph->coverage.data() + static_cast<std::size_t>(y) * glyph->width;
        for (int x = 0; x < glyph->width; ++x) {
            // Mono bitmaps hold one bit per pixel, leftmost in the high bit: x 10 is bit 0x20 of
            // byte 1.
            if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                out[x] = (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
            else
                out[x] = row[x];
        }
    }
    return glyph;
}

} // namespace kivo::text
