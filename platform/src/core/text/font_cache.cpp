#include "core/text/font_cache.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

#include "core/base/cp932.h"
#include "core/text/face_names.h"
#include "core/text/font_matcher.h"

namespace kivo::text {
namespace {

// Fonts no request holds are let go of once the cache grows past this many, or once their
// glyphs take this much memory: a program that draws text at ever new sizes (a zoom, say)
// leaves behind a font per size, and at the largest sizes a glyph is a megabyte.
constexpr std::size_t cache_trim_size = 64;
constexpr std::size_t cache_trim_bytes = std::size_t{16} << 20;

// The weight is part of the key: an emboldened font reports the weight it was asked for.
using FontKey = std::tuple<std::string, int, int, int, bool, bool, bool, int>;

class FontCache {
  public:
    std::shared_ptr<const Font> get(const FaceFile& file, const FontSize& size, int weight) {
        FontKey key{file.path,     file.index, size.height, size.width,
                    size.embolden, size.slant, size.crisp,  weight};
        std::lock_guard lock(m_mutex);
        if (auto found = m_fonts.find(key); found != m_fonts.end()) return found->second;
        std::shared_ptr<const Font> font = Font::open(file, size, weight);
        if (!font) return nullptr;
        if (m_fonts.size() >= cache_trim_size || unheld_glyph_bytes() > cache_trim_bytes) trim();
        m_fonts.emplace(std::move(key), font);
        return font;
    }

  private:
    std::size_t unheld_glyph_bytes() const {
        std::size_t bytes = 0;
        for (const auto& [key, font] : m_fonts)
            if (font.use_count() == 1) bytes += font->glyph_bytes();
        return bytes;
    }
    void trim() {
        std::erase_if(m_fonts, [](const auto& entry) { return entry.second.use_count() == 1; });
    }

    std::mutex m_mutex;
    std::map<FontKey, std::shared_ptr<const Font>> m_fonts;
};

FontCache& cache() {
    static FontCache instance;
    return instance;
}

} // namespace

std::shared_ptr<const Font> realize(const FontDescription& description) {
    const FamilyChoice choice = stand_in_family(cp932::to_utf8(description.face_cp932));
    const int weight =
        std::max({description.weight == weights::dont_care ? weights::normal : description.weight,
                  choice.weight});
    const FaceFile file = match_face(choice.family, weight, description.italic);
    if (file.path.empty()) return nullptr;
    FontSize size;
    size.height = description.height == 0 ? default_cell_height : description.height;
    size.width = description.width;
    size.embolden = weight >= weights::semi_bold && file.weight < weights::semi_bold;
    size.slant = description.italic && !file.italic;
    size.crisp = description.smoothing == Smoothing::crisp;
    return cache().get(file, size, weight);
}

} // namespace kivo::text
