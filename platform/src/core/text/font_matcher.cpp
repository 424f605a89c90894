#include "core/text/font_matcher.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>
#include <mutex>
#include <tuple>

#include "core/text/face_names.h"

namespace kivo::text {
namespace {

struct PatternDeleter {
    void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

bool same_family(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

// Whether any of the matched font's family names (fonts list one per language) is `family`.
bool has_family(FcPattern* font, std::string_view family) {
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(font, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        if (same_family(reinterpret_cast<const char*>(name), family)) return true;
    return false;
}

// Asks fontconfig; an empty result when its best match is another family (fontconfig
// always answers with something, but a program asking for a face it lacks gets ours).
FaceFile ask_fontconfig(FcConfig* config, const std::string& family, int weight, bool italic) {
    Pattern pattern(FcPatternCreate());
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    Pattern font(FcFontMatch(config, pattern.get(), &result));
    if (!font || !has_family(font.get(), family)) return {};

    FaceFile face;
    FcChar8* file = nullptr;
    if (FcPatternGetString(font.get(), FC_FILE, 0, &file) != FcResultMatch) return {};
    face.path = reinterpret_cast<const char*>(file);
    FcPatternGetInteger(font.get(), FC_INDEX, 0, &face.index);
    face.family = family;
    int fc_weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    FcPatternGetInteger(font.get(), FC_WEIGHT, 0, &fc_weight);
    FcPatternGetInteger(font.get(), FC_SLANT, 0, &slant);
    face.weight = FcWeightToOpenType(fc_weight);
    face.italic = slant != FC_SLANT_ROMAN;
    // Fontconfig reports the weight and slant it would fake for a lighter or upright face
    // (and says so with these two); the font's own are what decide our synthesis.
    FcBool embolden = FcFalse;
    if (FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &embolden) == FcResultMatch && embolden)
        face.weight = std::min(face.weight, 400);
    FcMatrix* matrix = nullptr;
    if (FcPatternGetMatrix(font.get(), FC_MATRIX, 0, &matrix) == FcResultMatch && matrix->xy != 0)
        face.italic = false;
    return face;
}

class Matcher {
  public:
    Matcher() = default;
    ~Matcher() {
        if (m_config) FcConfigDestroy(m_config);
    }
    Matcher(const Matcher&) = delete;
    Matcher& operator=(const Matcher&) = delete;

    FaceFile match(std::string_view family, int weight, bool italic) {
        std::lock_guard lock(m_mutex);
        auto key = std::make_tuple(std::string(family), weight, italic);
        if (auto found = m_matches.find(key); found != m_matches.end()) return found->second;
        FaceFile face = ask_fontconfig(config(), std::get<0>(key), weight, italic);
        if (face.path.empty() && !same_family(family, default_family))
            face = ask_fontconfig(config(), std::string(default_family), weight, italic);
        m_matches.emplace(std::move(key), face);
        return face;
    }

  private:
    FcConfig* config() {
        if (!m_config) m_config = FcInitLoadConfigAndFonts();
        return m_config;
    }

    std::mutex m_mutex;
    FcConfig* m_config = nullptr; // made on first use
    std::map<std::tuple<std::string, int, bool>, FaceFile> m_matches;
};

} // namespace

FaceFile match_face(std::string_view family, int weight, bool italic) {
    static Matcher matcher;
    return matcher.match(family, weight, italic);
}

} // namespace kivo::text
