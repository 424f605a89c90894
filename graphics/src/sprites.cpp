// The pattern table (rectangles cut out of the sprite surfaces) and the sprite table
// (patterns placed on the frame), which Present draws from entry 999 down to entry 0.
#include <graphics/xdraw.h>

#include <algorithm>

#include "graphics_state.h"

using kivo::graphics::state;

namespace {

bool InTable(int index) {
    return index >= 0 && index < XDRAW::kTableSize;
}

} // namespace

// A surface outside the built count or an index outside the table leaves the entry as it was.
void XDRAW::SetPattern(int index, int x, int y, int width, int height, int surface) {
    if (surface < 0 || surface >= state.spriteCount || !InTable(index)) return;
    // The rectangle is cut to the surface, which has the frame's size: x -10 with width 50 becomes
    // left 0 and width 40.
    const int left = std::max(x, 0);
    const int top = std::max(y, 0);
    const int right = std::min(x + width, state.width);
    const int bottom = std::min(y + height, state.height);
    state.patterns[index] = Pattern{left, top, right - left, bottom - top, surface};
}

// The pattern's values are copied into the sprite, so a later SetPattern does not change sprites
// already placed.
void XDRAW::SetSprite(int index, int x, int y, int pattern, int zoomWidth, int zoomHeight,
                      int blendMode) {
    if (!InTable(pattern) || !InTable(index)) return;
    const Pattern& source = state.patterns[pattern];
    int skipX = 0;
    int skipY = 0;
    int left = x;
    int top = y;
    int right = x + source.width;
    int bottom = y + source.height;
    // What sticks out on the left or top is skipped in the source as well, so the picture does not
    // shift: a 32-wide pattern at x -8 is drawn at 0, 24 wide, from 8 pixels further into its
    // surface.
    if (left < 0) {
        skipX = -left;
        left = 0;
    }
    if (top < 0) {
        skipY = -top;
        top = 0;
    }
    right = std::min(right, state.width);
    bottom = std::min(bottom, state.height);
    Sprite& sprite = state.spriteTable[index];
    sprite.x = left;
    sprite.y = top;
    sprite.width = right - left;
    sprite.height = bottom - top;
    sprite.surface = source.surface;
    sprite.sourceX = source.x + skipX;
    sprite.sourceY = source.y + skipY;
    sprite.zoomWidth = zoomWidth;
    sprite.zoomHeight = zoomHeight;
    sprite.blendMode = blendMode;
}

void XDRAW::HideSprite(int index) {
    if (!InTable(index)) return;
    // A zero size makes DrawSpriteList pass over the entry; SetSprite brings it back.
    state.spriteTable[index].width = 0;
    state.spriteTable[index].height = 0;
}

const XDRAW::Pattern& XDRAW::GetPattern(int index) {
    // Indexes wrap around the table instead of being refused: with 1000 entries, 1003 reads entry
    // 3 and -1 reads entry 999. The remainder of a negative index is negative, hence the added
    // size.
    const int slot = index % kTableSize;
    return state.patterns[slot < 0 ? slot + kTableSize : slot];
}

const XDRAW::Sprite& XDRAW::GetSprite(int index) {
    const int slot = index % kTableSize;
    return state.spriteTable[slot < 0 ? slot + kTableSize : slot];
}
