// Converting runs of pixels between formats: the hot path of every GDI copy.
//
// find_row_converter picks a specialised converter for a pair of direct-color formats
// (the display formats and 24-bit), SIMD where the processor has it; convert_pixels
// copies a block row by row with it, falling back to the per-pixel reference for indexed
// and unusual formats. The reference is kept beside the fast paths and the two must agree
// on every pixel: a channel keeps its top bits going down in depth and is bit-replicated
// going up, as PixelCodec does.
#pragma once

#include <cstdint>

#include "core/base/geometry.h"
#include "core/pixels/pixel_format.h"

namespace kivo {

// Converts `count` whole pixels starting at the first byte of each row.
using RowConverter = void (*)(const std::uint8_t* source, std::uint8_t* dest, int count);

// A converter for the pair, or null when only the reference handles it (indexed formats,
// masks other than the display formats').
RowConverter find_row_converter(const PixelFormat& source, const PixelFormat& dest);

// The same choice limited to the plain C++ converters (no SIMD), for testing the SIMD
// ones against them and for processors without it.
RowConverter find_portable_row_converter(const PixelFormat& source, const PixelFormat& dest);

// Copies the block of `dest_rect`'s size from `source` at `source_at` to `dest` at
// `dest_rect`, converting between the formats. Both rectangles must lie inside their
// views (callers clip first). The views may be the same memory only if the rectangles do
// not overlap, or if both views have the same format (overlapping rows are then moved in
// a safe order).
void convert_pixels(const PixelView& source, Point source_at, const PixelView& dest,
                    Rect dest_rect);

// The same, pixel by pixel through PixelCodec: slow and obviously right.
void convert_pixels_reference(const PixelView& source, Point source_at, const PixelView& dest,
                              Rect dest_rect);

} // namespace kivo
