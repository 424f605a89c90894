/*
 * Holds the single state object; constinit makes a run-time initialiser a compile error.
 */
#include "graphics_state.h"

namespace kivo::graphics {

constinit GraphicsState state;

} // namespace kivo::graphics
