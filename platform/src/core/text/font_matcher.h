// Finds the installed font file for a family, weight and slant through fontconfig.
// Matches are cached: fontconfig is asked once per distinct request.
#pragma once

#include <string>
#include <string_view>

namespace kivo::text {

struct FaceFile {
    std::string path;
    int index = 0;       // the face's index inside a collection file
    std::string family;  // the family the file belongs to
    int weight = 400;    // the face's own weight, 0-1000
    bool italic = false; // the face is itself italic or oblique
    friend bool operator==(const FaceFile&, const FaceFile&) = default;
};

// The file for `family`; when that family is not installed, the default family's file at
// the same weight and slant. Empty path only when not even the default face is installed.
// Safe to call from any thread.
FaceFile match_face(std::string_view family, int weight, bool italic);

} // namespace kivo::text
