// Where an image lands in a window's drawable area, and where a pointer position lands in
// the image: the arithmetic of showing pictures sharp on any display. No SDL calls.
//
// A window's image is drawn at a whole-number scale (1 on ordinary displays, 2 on a
// doubled high-resolution desktop) from the drawable's top-left, so every image pixel is a
// square of output pixels. A full-screen frame is scaled to the largest size that keeps
// its aspect and fits the screen, centred, with black bars where the aspects differ.
// LIMITATIONS: on a desktop scaled by a fraction (1.5) a window's image fills only the
// whole-number part of its drawable; the rest stays black.
#pragma once

#include "core/backend_calls.h"

namespace kivo::sdl2 {

// The largest whole number s with image × s inside output (at least 1).
int whole_number_scale(Size image, Size output);

// The image drawn at its whole-number scale from the output's top-left.
Rect window_placement(Size image, Size output);

// The frame scaled with its aspect kept to fit the output, centred.
Rect letterbox(Size frame, Size output);

// The image pixel under a pointer at `point` in window units, for a window `window_size`
// units large whose drawable is `output` pixels large and shows the image at `placement`.
// Points outside the placement map outside the image (negative or past its size), so that
// a drag that leaves the window keeps moving in the image's coordinates.
Point image_point(Point point, Size window_size, Size output, Rect placement, Size image);

} // namespace kivo::sdl2
