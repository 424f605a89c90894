// Reading and writing single pixel values of 1 to 4 bytes, little-endian, at any address.
#pragma once

#include <cstdint>
#include <cstring>

namespace kivo::ddraw {

inline std::uint32_t load_pixel(const std::uint8_t* at, int bytes) {
    std::uint32_t value = 0;
    std::memcpy(&value, at, static_cast<std::size_t>(bytes));
    return value;
}

inline void store_pixel(std::uint8_t* at, int bytes, std::uint32_t value) {
    std::memcpy(at, &value, static_cast<std::size_t>(bytes));
}

} // namespace kivo::ddraw
