// Turns pixel memory of any format (window images, bitmaps, targets) into the panel's
// RGBA pictures.
#pragma once

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"
#include "testing/gdi_image.h"

namespace kivo::panel {

// Copies the pixels of `part` (view coordinates) into `into`, the part's top-left pixel
// landing at `at`. What lies outside the view or outside `into` is left alone.
void copy_view(const PixelView& view, Rect part, RgbaImage& into, Point at);

// The pixels of `part` (view coordinates, cut to the view) as a picture of their own.
RgbaImage read_view(const PixelView& view, Rect part);

} // namespace kivo::panel
