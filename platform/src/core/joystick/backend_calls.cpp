// The joysticks' side of the calls a backend makes (core/backend_calls.h).
#include "core/backend_calls.h"

#include "core/joystick/joysticks.h"

namespace kivo::backend_calls {

std::optional<int> plug_in_joystick() {
    return joystick::plug_in();
}

void unplug_joystick(int slot) {
    joystick::unplug(slot);
}

void report_joystick(int slot, const joystick::Reading& reading) {
    joystick::report(slot, reading);
}

std::uint32_t joystick_axis(int signed_value) {
    return joystick::axis_from_signed(signed_value);
}

} // namespace kivo::backend_calls
