// Turns a program's font request into a shared, real font. Requests that come out the
// same (same face file, size, synthesis and smoothing) share one font and so one glyph
// cache: a program that makes and deletes a font for every text it draws renders each
// glyph once.
#pragma once

#include <memory>

#include "core/text/font.h"
#include "core/text/font_description.h"

namespace kivo::text {

// The cell height of a request that leaves the size to us (height 0).
inline constexpr int default_cell_height = 16;

// The real font for a request; null only when no face at all is installed. Safe to call
// from any thread.
std::shared_ptr<const Font> realize(const FontDescription& description);

} // namespace kivo::text
