// The plain C++ row converters, shared by the dispatcher and the SIMD converters (which
// finish the last few pixels of a row with them).
#pragma once

#include <cstdint>

namespace kivo::rows {

void bgr24_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count);
void bgr24_to_rgb565(const std::uint8_t* s, std::uint8_t* d, int count);
void bgr24_to_rgb555(const std::uint8_t* s, std::uint8_t* d, int count);
void xrgb8888_to_bgr24(const std::uint8_t* s, std::uint8_t* d, int count);
void xrgb8888_to_rgb565(const std::uint8_t* s, std::uint8_t* d, int count);
void xrgb8888_to_rgb555(const std::uint8_t* s, std::uint8_t* d, int count);
void rgb565_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count);
void rgb565_to_bgr24(const std::uint8_t* s, std::uint8_t* d, int count);
void rgb565_to_rgb555(const std::uint8_t* s, std::uint8_t* d, int count);
void rgb555_to_xrgb8888(const std::uint8_t* s, std::uint8_t* d, int count);
void rgb555_to_bgr24(const std::uint8_t* s, std::uint8_t* d, int count);
void rgb555_to_rgb565(const std::uint8_t* s, std::uint8_t* d, int count);
void copy16(const std::uint8_t* s, std::uint8_t* d, int count);
void copy24(const std::uint8_t* s, std::uint8_t* d, int count);
void copy32(const std::uint8_t* s, std::uint8_t* d, int count);

} // namespace kivo::rows

namespace kivo::rows::simd {

// Null when the processor lacks the instructions.
using Converter = void (*)(const std::uint8_t*, std::uint8_t*, int);
Converter bgr24_to_xrgb8888();
Converter bgr24_to_rgb565();
Converter bgr24_to_rgb555();
Converter xrgb8888_to_rgb565();
Converter rgb565_to_xrgb8888();

} // namespace kivo::rows::simd
