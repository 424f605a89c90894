/*
 * Maps a requested face name to a font family by a linear search of a fixed table of UTF-8 names.
 * The answer also carries a weight, for faces whose heaviness is part of the name.
 */
#include "core/text/face_names.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "core/text/font_description.h"

namespace kivo::text {
namespace {

struct StandIn {
    std::string_view face;
    std::string_view family;
    // Acts as a minimum: realize takes the larger of this and the requested weight, so "Arial
    // Black" asked for at 400 comes out at 900.
    int weight;
};

// Faces are written both in full-width letters (as Japanese programs spell them) and in
// Latin letters; both spellings are listed.
constexpr std::array stand_ins = {
    StandIn{"ＭＳ 明朝", "IPAMincho", 0},
    StandIn{"MS Mincho", "IPAMincho", 0},
    StandIn{"ＭＳ Ｐ明朝", "IPAPMincho", 0},
    StandIn{"MS PMincho", "IPAPMincho", 0},
    StandIn{"ＭＳ ゴシック", "IPAGothic", 0},
    StandIn{"MS Gothic", "IPAGothic", 0},
    StandIn{"ＭＳ Ｐゴシック", "IPAPGothic", 0},
    StandIn{"MS PGothic", "IPAPGothic", 0},
    StandIn{"MS UI Gothic", "IPAPGothic", 0},
    StandIn{"Arial Black", "DejaVu Sans", weights::heavy},
    StandIn{"Arial", "DejaVu Sans", 0},
    StandIn{"Times New Roman", "DejaVu Serif", 0},
    StandIn{"Courier New", "DejaVu Sans Mono", 0},
    StandIn{"Courier", "DejaVu Sans Mono", 0},
    StandIn{"MS Sans Serif", "DejaVu Sans", 0},
    // The platform's own stock faces.
    StandIn{"System", "IPAGothic", 0},
    StandIn{"FixedSys", "IPAGothic", 0},
    StandIn{"Terminal", "IPAGothic", 0},
};

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    return std::ranges::equal(a, b, [](char x, char y) {
        // Bytes of multi-byte UTF-8 characters can be negative as char, which tolower does not
        // accept, hence the casts.
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

FamilyChoice stand_in_family(std::string_view face_utf8) {
    if (face_utf8.empty()) return {std::string(default_family), 0};
    // Whole names are compared, so "Arial" cannot catch "Arial Black" and the table's order does
    // not matter.
    for (const StandIn& entry : stand_ins)
        if (equal_ignoring_ascii_case(face_utf8, entry.face))
            return {std::string(entry.family), entry.weight};
    return {std::string(face_utf8), 0};
}

} // namespace kivo::text
