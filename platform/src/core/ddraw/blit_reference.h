// Plain pixel-by-pixel versions of the blitters in blit.h, written for clarity: the
// tests compare the fast blitters with these on many random cases.
#pragma once

#include "core/ddraw/blit.h"

namespace kivo::ddraw::reference {

void copy_rect(const PixelView& dst, Point to, const PixelView& src, const Rect& from);
void copy_rect_keyed(const PixelView& dst, Point to, const PixelView& src, const Rect& from,
                     const SourceKey& key);
void fill_rect(const PixelView& dst, Rect area, std::uint32_t value);
void stretch_rect(const PixelView& dst, const PixelView& src, const Stretch& stretch);

} // namespace kivo::ddraw::reference
