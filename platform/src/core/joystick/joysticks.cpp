/*
 * Keeps the latest reading of each plugged-in device in a fixed table, where an empty entry means
 * a free slot. Backend calls fill, overwrite and empty entries and a read copies one out, each
 * under the same mutex, so a reader never sees half a report.
 */
#include "core/joystick/joysticks.h"

#include <algorithm>
#include <array>
#include <mutex>

namespace kivo::joystick {
namespace {

struct Slots {
    std::mutex mutex;
    std::array<std::optional<Reading>, slot_count> readings;
};

Slots& slots() {
    // Never destroyed: a script thread may still poll while the process exits.
    static Slots* const instance = new Slots;
    return *instance;
}

bool valid(int slot) {
    return slot >= 0 && slot < slot_count;
}

} // namespace

std::optional<int> plug_in() {
    std::lock_guard lock(slots().mutex);
    auto& readings = slots().readings;
    for (int slot = 0; slot < slot_count; ++slot) {
        auto& entry = readings[static_cast<std::size_t>(slot)];
        if (!entry) {
            entry = Reading{};
            return slot;
        }
    }
    return std::nullopt;
}

void unplug(int slot) {
    if (!valid(slot)) return;
    std::lock_guard lock(slots().mutex);
    slots().readings[static_cast<std::size_t>(slot)].reset();
}

void report(int slot, const Reading& reading) {
    if (!valid(slot)) return;
    std::lock_guard lock(slots().mutex);
    auto& entry = slots().readings[static_cast<std::size_t>(slot)];
    // A report that arrives after the unplug is dropped, so it cannot make a free slot look taken.
    if (entry) *entry = reading;
}

ReadResult read(int slot) {
    if (!valid(slot)) return {std::nullopt, ReadError::bad_slot};
    std::lock_guard lock(slots().mutex);
    return {slots().readings[static_cast<std::size_t>(slot)], ReadError::unplugged};
}

std::uint32_t axis_from_signed(int value) {
    // Clamping first keeps the sum from overflowing: -32768 gives 0, 32767 gives 65535, and 40000
    // also gives 65535.
    return static_cast<std::uint32_t>(std::clamp(value, -32768, 32767) + 32768);
}

} // namespace kivo::joystick
