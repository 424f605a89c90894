// What a program asks for when it makes a font: the fields of a logical font, in the
// core's own terms. The face name stays in the code page the program wrote it in (932);
// matching converts it.
#pragma once

#include <cstdint>
#include <string>

namespace kivo::text {

// Weights on the usual 0-1000 scale; 0 leaves the weight to the face (regular).
namespace weights {
constexpr int dont_care = 0;
constexpr int normal = 400;
constexpr int semi_bold = 600;
constexpr int bold = 700;
constexpr int heavy = 900;
} // namespace weights

enum class Smoothing : std::uint8_t {
    antialiased, // coverage blended onto the destination
    crisp,       // each pixel either text or left alone
};

struct FontDescription {
    // Positive: the cell height (ascent + descent) in pixels. Negative: the character
    // height (the em size) in pixels. Zero: the default size.
    int height = 0;
    // The average character width in pixels; 0 keeps the face's own proportions.
    int width = 0;
    int weight = weights::dont_care;
    bool italic = false;
    Smoothing smoothing = Smoothing::antialiased;
    std::string face_cp932; // empty: the default face

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};

} // namespace kivo::text
