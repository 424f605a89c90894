// Faults the test panel can put into the service: surfaces lost as a display mode change
// or a locked screen loses them, and shows (a blit onto the primary surface, a flip) that
// answer "still drawing" a number of times before they go through. The injected answers
// come whatever wait flag the caller gives, so that a caller's retry loop can be driven.
#pragma once

#include <memory>

namespace kivo::ddraw {

class Surface;

// Every live surface is listed here so that all of them can be lost at once.
void register_surface(const std::shared_ptr<Surface>& surface);
void lose_all_surfaces();

void answer_still_drawing(int times);
// True (and one fewer left) while injected "still drawing" answers remain.
bool take_still_drawing_answer();

} // namespace kivo::ddraw
