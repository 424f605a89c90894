#include "testing/joystick_panel.h"

#include "core/joystick/joysticks.h"

namespace kivo::testing::joystick {

std::optional<int> plug_in() {
    return kivo::joystick::plug_in();
}

void set(int id, std::uint32_t x, std::uint32_t y, std::uint32_t buttons, std::uint32_t z) {
    kivo::joystick::report(id, kivo::joystick::Reading{x, y, z, buttons});
}

void unplug(int id) {
    kivo::joystick::unplug(id);
}

} // namespace kivo::testing::joystick
