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

// A rectangle: `rows` rows of `count` pixels (pixel pairs for Rgb565PairsRows), each
// surface stepped by its own pitch in bytes. The vector kernels' choice is made once.
struct Rows {
    std::uint8_t* destination;
    long destinationPitch;
    const std::uint8_t* source;
    long sourcePitch;
    std::size_t count;
    int rows;
};
void Rgb565PairsRows(const Rows& rows, std::uint16_t key);
void Pixels16Rows(const Rows& rows, std::uint16_t key, std::uint16_t mask);
void Pixels32Rows(const Rows& rows, std::uint32_t key);
void Pixels24Rows(const Rows& rows, std::uint32_t key);

} // namespace kivo::graphics::blend
