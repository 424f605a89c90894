// The test panel's joysticks: virtual devices plugged into the platform's joystick slots,
// read by joyGetPos exactly as a real controller reported by the SDL backend would be.
#pragma once

#include <cstdint>
#include <optional>

namespace kivo::testing::joystick {

// Plugs in a joystick at the lowest free id (0 is JOYSTICKID1), centred with no button
// down; nullopt when all 16 ids are taken.
std::optional<int> plug_in();
// Its stick (0 to 65535 each, 32767 the centre) and its buttons (bit 0 is button 1).
void set(int id, std::uint32_t x, std::uint32_t y, std::uint32_t buttons, std::uint32_t z = 32767);
// Unplugs it: joyGetPos answers JOYERR_UNPLUGGED for the id until a device takes it again.
void unplug(int id);

} // namespace kivo::testing::joystick
