// The half blend's row kernels: each destination pixel becomes the mean of itself and the
// source pixel (every channel halved by one shift and mask, then added), except where the
// source pixel is the key. Each kernel has a plain twin that the vector one must match.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kivo::graphics::blend {

// RGB 565 pixel pairs as 32-bit words; a pair is left alone only when both are the key.
void Rgb565Pairs(std::uint32_t* destination, const std::uint32_t* source, std::size_t words,
                 std::uint16_t key);
void Rgb565PairsPlain(std::uint32_t* destination, const std::uint32_t* source, std::size_t words,
                      std::uint16_t key);

// 16-bit pixels one by one; `mask` is 0x7BEF for RGB 565 and 0x3DEF for RGB 555.
void Pixels16(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
              std::uint16_t key, std::uint16_t mask);
void Pixels16Plain(std::uint16_t* destination, const std::uint16_t* source, std::size_t pixels,
                   std::uint16_t key, std::uint16_t mask);

// 8 bits a channel in 4-byte pixels; the key is compared with the low 24 bits and the
// fourth byte becomes 0.
void Pixels32(std::uint32_t* destination, const std::uint32_t* source, std::size_t pixels,
              std::uint32_t key);
void Pixels32Plain(std::uint32_t* destination, const std::uint32_t* source, std::size_t pixels,
                   std::uint32_t key);

// 8 bits a channel in 3-byte pixels, each byte (D + S) >> 1.
void Pixels24(std::uint8_t* destination, const std::uint8_t* source, std::size_t pixels,
              std::uint32_t key);

} // namespace kivo::graphics::blend
