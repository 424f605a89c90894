// One rendered glyph: an 8-bit coverage mask placed relative to the pen position.
#pragma once

#include <cstdint>
#include <vector>

namespace kivo::text {

struct Glyph {
    int left = 0;  // mask's first column, right of the pen position
    int top = 0;   // mask's first row, above the baseline
    int width = 0; // mask's size in pixels
    int height = 0;
    int advance = 0;                    // how far the pen moves, in whole pixels
    std::vector<std::uint8_t> coverage; // width × height, row by row; 0 none, 255 full
};

} // namespace kivo::text
