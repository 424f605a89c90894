// The face names that programs written for the platform ask for, and the installed
// families that stand in for them. The Japanese system faces map to the IPA fonts, which
// were made with the same metrics; the heavy Latin display face maps to a bold sans.
#pragma once

#include <string>
#include <string_view>

namespace kivo::text {

struct FamilyChoice {
    std::string family; // a fontconfig family name
    int weight = 0;     // the weight the stand-in needs (0: as asked)
};

// The family installed to stand in for `face_utf8`: a known name gives its stand-in, any
// other name is passed on as it is, and an empty name gives the default face.
FamilyChoice stand_in_family(std::string_view face_utf8);

// The face used when a name is empty or is not installed: it covers Japanese and Latin.
inline constexpr std::string_view default_family = "IPAGothic";

} // namespace kivo::text
