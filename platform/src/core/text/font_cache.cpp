#include "core/text/font_cache.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <mutex>
#include <tuple>
#include <utility>
#include <vector>

#include "core/base/cp932.h"
#include "core/text/face_names.h"
#include "core/text/font_matcher.h"

namespace kivo::text {
namespace {

// Fonts no request holds are all let go of once the cache grows past this many.
constexpr std::size_t cache_trim_size = 64;
// And their glyphs may take this much memory, the least recently asked for going first: a
// program that draws at ever new sizes (a zoom, say) leaves a font behind per size, and at
// the largest sizes a glyph is half a megabyte.
constexpr std::size_t cache_trim_bytes = std::size_t{64} << 20;

// The weight is part of the key: an emboldened font reports the weight it was asked for.
using FontKey = std::tuple<std::string, int, int, int, bool, bool, bool, int>;

class FontCache {
  public:
    std::shared_ptr<const Font> get(const FaceFile& file, const FontSize& size, int weight) {
        FontKey key{file.path,     file.index, size.height, size.width,
                    size.embolden, size.slant, size.crisp,  weight};
        std::lock_guard lock(m_mutex);
        if (auto found = m_fonts.find(key); found != m_fonts.end()) {
            found->second.last_asked = ++m_requests;
            return found->second.font;
        }
        std::shared_ptr<const Font> font = Font::open(file, size, weight);
        if (!font) return nullptr;
        if (m_fonts.size() >= cache_trim_size)
            std::erase_if(m_fonts, [](const auto& entry) { return unheld(entry.second); });
        else
            trim_to_budget();
        m_fonts.emplace(std::move(key), Entry{font, ++m_requests});
        return font;
    }

  private:
    struct Entry {
        std::shared_ptr<const Font> font;
        std::uint64_t last_asked = 0; // the request count when it was last asked for
    };
    static bool unheld(const Entry& entry) { return entry.font.use_count() == 1; }

    // Lets go of unheld fonts, the least recently asked for first, until their glyphs fit
    // the budget.
    void trim_to_budget() {
        std::vector<std::pair<std::map<FontKey, Entry>::iterator, std::size_t>> unheld_fonts;
        std::size_t bytes = 0;
        for (auto it = m_fonts.begin(); it != m_fonts.end(); ++it)
            if (unheld(it->second)) {
                unheld_fonts.emplace_back(it, it->second.font->glyph_bytes());
                bytes += unheld_fonts.back().second;
            }
        if (bytes <= cache_trim_bytes) return;
        std::sort(unheld_fonts.begin(), unheld_fonts.end(), [](const auto& a, const auto& b) {
            return a.first->second.last_asked < b.first->second.last_asked;
        });
        for (const auto& [it, its_bytes] : unheld_fonts) {
            if (bytes <= cache_trim_bytes) break;
            bytes -= its_bytes;
            m_fonts.erase(it);
        }
    }

    std::mutex m_mutex;
    std::map<FontKey, Entry> m_fonts;
    std::uint64_t m_requests = 0;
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
