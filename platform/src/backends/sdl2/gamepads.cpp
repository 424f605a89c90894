// Game controllers and joysticks reported as joystick slots: X, Y, Z and 32 buttons, no
// rumble or second stick (see gamepads.h).
#include "backends/sdl2/gamepads.h"

#include <algorithm>

namespace kivo::sdl2 {
namespace {

// The two ends of a reported axis. Y grows downwards, so up is the low end.
constexpr std::uint32_t axis_low = 0;
constexpr std::uint32_t axis_high = 65535;

// A D-pad or hat held in a direction puts that axis at its end.
void apply_direction(joystick::Reading& reading, bool left, bool right, bool up, bool down) {
    // A direction not held leaves the stick's value alone, so this must run after the axes are
    // read. If opposite directions are both held, the later test wins: left with right gives
    // 65535.
    if (left) reading.x = axis_low;
    if (right) reading.x = axis_high;
    if (up) reading.y = axis_low;
    if (down) reading.y = axis_high;
}

joystick::Reading read_controller(SDL_GameController* pad) {
    joystick::Reading reading;
    reading.x =
        backend_calls::joystick_axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    reading.y =
        backend_calls::joystick_axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    const int left = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT);
    const int right = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT);
    // Each trigger runs from 0 to 32767, so the difference stays within -32767 to 32767. Both
    // pulled equally cancel out and read like neither.
    reading.z = backend_calls::joystick_axis(right - left);
    apply_direction(reading, SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT) != 0,
                    SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT) != 0,
                    SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP) != 0,
                    SDL_GameControllerGetButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN) != 0);
    constexpr SDL_GameControllerButton buttons[] = {
        SDL_CONTROLLER_BUTTON_A,
        SDL_CONTROLLER_BUTTON_B,
        SDL_CONTROLLER_BUTTON_X,
        SDL_CONTROLLER_BUTTON_Y,
        SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
        SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
        SDL_CONTROLLER_BUTTON_BACK,
        SDL_CONTROLLER_BUTTON_START,
        SDL_CONTROLLER_BUTTON_LEFTSTICK,
        SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    };
    // A button's place in the table is its bit: START, at index 7, sets 1u << 7 = 128. Reordering
    // the table would renumber the buttons programs see.
    for (std::size_t bit = 0; bit < std::size(buttons); ++bit)
        if (SDL_GameControllerGetButton(pad, buttons[bit])) reading.buttons |= 1u << bit;
    return reading;
}

joystick::Reading read_joystick(SDL_Joystick* stick) {
    joystick::Reading reading;
    const int axes = SDL_JoystickNumAxes(stick);
    // An axis the device lacks keeps the default of a fresh Reading.
    if (axes > 0) reading.x = backend_calls::joystick_axis(SDL_JoystickGetAxis(stick, 0));
    if (axes > 1) reading.y = backend_calls::joystick_axis(SDL_JoystickGetAxis(stick, 1));
    if (axes > 2) reading.z = backend_calls::joystick_axis(SDL_JoystickGetAxis(stick, 2));
    if (SDL_JoystickNumHats(stick) > 0) {
        // The hat is a bit mask, so a diagonal sets both axes: left and up together give x = 0 and
        // y = 0.
        const Uint8 hat = SDL_JoystickGetHat(stick, 0);
        apply_direction(reading, (hat & SDL_HAT_LEFT) != 0, (hat & SDL_HAT_RIGHT) != 0,
                        (hat & SDL_HAT_UP) != 0, (hat & SDL_HAT_DOWN) != 0);
    }
    // The mask has 32 bits, and shifting 1u by 32 or more is undefined.
    const int buttons = std::min(SDL_JoystickNumButtons(stick), 32);
    for (int button = 0; button < buttons; ++button)
        if (SDL_JoystickGetButton(stick, button)) reading.buttons |= 1u << button;
    return reading;
}

} // namespace

// Closes the devices through SDL, so it has to run before SDL's joystick subsystem is shut down.
Gamepads::~Gamepads() {
    for (auto& [instance, device] : m_devices) {
        backend_calls::unplug_joystick(device.slot);
        close(device);
    }
}

// The device index serves only to open the device, as it can shift when others come or go. The
// instance id stays the same while the device is connected, so the map is keyed by it.
void Gamepads::added(int device_index) {
    Device device;
    if (SDL_IsGameController(device_index)) {
        device.controller = SDL_GameControllerOpen(device_index);
        // This joystick belongs to the controller and must not be closed on its own.
        if (device.controller) device.joystick = SDL_GameControllerGetJoystick(device.controller);
    } else {
        device.joystick = SDL_JoystickOpen(device_index);
    }
    if (!device.joystick) return;
    const SDL_JoystickID instance = SDL_JoystickInstanceID(device.joystick);
    // SDL announces the devices present at start-up again after SDL_Init: the second open
    // only took another reference, which closing gives back.
    std::optional<int> slot;
    // The order matters: a device already known stops the test before a slot is taken for it. When
    // no slot is free the device is closed as well, and never enters the map.
    if (m_devices.count(instance) || !(slot = backend_calls::plug_in_joystick())) {
        close(device);
        return;
    }
    device.slot = *slot;
    // The first reading is reported right away, because report_changes sends only what differs
    // from the last one.
    device.last = read(device);
    backend_calls::report_joystick(device.slot, device.last);
    m_devices.emplace(instance, device);
}

void Gamepads::removed(SDL_JoystickID instance) {
    auto it = m_devices.find(instance);
    // A device that was turned away in added has no entry, so its removal does nothing.
    if (it == m_devices.end()) return;
    backend_calls::unplug_joystick(it->second.slot);
    close(it->second);
    m_devices.erase(it);
}

// Compares the state SDL last updated with the last reading sent, so SDL's events need to be
// pumped first for fresh values.
void Gamepads::report_changes() {
    for (auto& [instance, device] : m_devices) {
        const joystick::Reading now = read(device);
        if (now == device.last) continue;
        device.last = now;
        backend_calls::report_joystick(device.slot, now);
    }
}

// Gives back the one reference that added took, through the same interface that opened it.
void Gamepads::close(const Device& device) {
    if (device.controller)
        SDL_GameControllerClose(device.controller);
    else
        SDL_JoystickClose(device.joystick);
}

joystick::Reading Gamepads::read(const Device& device) {
    return device.controller ? read_controller(device.controller) : read_joystick(device.joystick);
}

} // namespace kivo::sdl2
