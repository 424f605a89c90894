// The brightness pass's row kernels: every color channel of each source pixel scaled by
// level / 256 (level 0..256), written to the destination in the same format. Each kernel
// has a plain twin that the vector one must match.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivo::graphics::brightness {

void Rgb565(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels, int level);
void Rgb565Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                 int level);
void Rgb555(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels, int level);
void Rgb555Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                 int level);
// Every byte on its own: 24-bit pixels, and 32-bit pixels with their fourth byte.
void Bytes(std::uint8_t* destination, const std::uint8_t* source, std::size_t bytes, int level);
void BytesPlain(std::uint8_t* destination, const std::uint8_t* source, std::size_t bytes,
                int level);

// The pass's own form, one read of each row: every pixel of `row` is copied to `kept` as it
// was and replaced by its scaled value. The same as copying the row to `kept` and scaling it
// from there back onto `row` with the kernel above.
void Rgb565Kept(std::uint16_t* row, std::uint16_t* kept, std::size_t pixels, int level);
void Rgb555Kept(std::uint16_t* row, std::uint16_t* kept, std::size_t pixels, int level);
void BytesKept(std::uint8_t* row, std::uint8_t* kept, std::size_t bytes, int level);

} // namespace kivo::graphics::brightness
