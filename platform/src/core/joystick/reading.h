// One joystick's state as the backend reads it and joyGetPos gives it.
#pragma once

#include <cstdint>

namespace kivo::joystick {

// Axes from 0 to 65535 (centre 32767), one bit per button with button 1 in bit 0.
struct Reading {
    std::uint32_t x = 32767;
    std::uint32_t y = 32767;
    std::uint32_t z = 32767;
    std::uint32_t buttons = 0;
    friend bool operator==(const Reading&, const Reading&) = default;
};

} // namespace kivo::joystick
