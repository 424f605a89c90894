// The joysticks the backend reports: one slot per joystick id, each empty or holding the
// last reading of the device plugged in there. The backend (or a test's virtual joystick)
// writes through the report calls; joyGetPos reads a copy. Any thread; one small lock.
#pragma once

#include <cstdint>
#include <optional>

#include "core/joystick/reading.h"

namespace kivo::joystick {

inline constexpr int slot_count = 16;

// A device was plugged in: takes the lowest free slot with a centred reading and returns
// it, or nullopt when every slot is taken.
std::optional<int> plug_in();
// The device in `slot` was unplugged; its slot is free again. Ignores a free slot.
void unplug(int slot);
// The device in `slot` now reads `reading`; ignored for a free or invalid slot.
void report(int slot, const Reading& reading);

enum class ReadError { bad_slot, unplugged };
struct ReadResult {
    std::optional<Reading> reading;
    ReadError error = ReadError::unplugged; // meaningful only without a reading
};
ReadResult read(int slot);

// Axis conversions for backends whose devices report signed values from -32768 to 32767.
std::uint32_t axis_from_signed(int value);

} // namespace kivo::joystick
