// Game controllers and joysticks as the platform's joysticks: each device plugged in takes
// the lowest free joystick slot, its stick and buttons are reported to the core after every
// pass over SDL's events, and unplugging frees the slot. First thread only.
//
// A game controller (a device SDL has a mapping for) reads: X and Y from the left stick,
// overridden by the D-pad while it is held; Z from the triggers (centred when neither is
// pulled, down to 0 with the left one, up to 65535 with the right one); buttons A, B, X, Y, left
// and right shoulder, back, start, left and right stick as bits 0 to 9. A plain joystick reads its
// axes 0, 1 and 2 as X, Y and Z, its first hat as an override of X and Y, and its first 32
// buttons as bits 0 to 31.
// LIMITATIONS: no rumble, no second stick for programs (joyGetPos has X, Y and Z only),
// no calibration beyond SDL's own mapping.
#pragma once

#include <SDL.h>

#include <map>

#include "core/backend_calls.h"

namespace kivo::sdl2 {

class Gamepads {
  public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // SDL_JOYDEVICEADDED (device index) and SDL_JOYDEVICEREMOVED (instance id).
    void added(int device_index);
    void removed(SDL_JoystickID instance);
    // Reports every open device's reading that changed.
    void report_changes();

  private:
    struct Device {
        int slot = 0;
        SDL_GameController* controller = nullptr; // null: a plain joystick
        SDL_Joystick* joystick = nullptr;
        joystick::Reading last;
    };
    static joystick::Reading read(const Device& device);
    static void close(const Device& device);

    std::map<SDL_JoystickID, Device> m_devices;
};

} // namespace kivo::sdl2
