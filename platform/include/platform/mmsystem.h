// The multimedia joystick service: reading the position and buttons of a joystick.
//
// What we implement: joyGetPos for the platform's joystick ids 0 to 15 (JOYSTICKID1 is 0),
// answering from the last reading the backend reported for that slot: X, Y and Z from 0 to
// 65535 with the centre at about 32767, and one bit per button (button 1 is bit 0) for the
// first 32 buttons. On Linux the SDL backend fills the slots from game controllers (or
// plain joysticks where no controller mapping exists) in the order they were plugged in; a
// controller that is unplugged frees its slot, and the next one plugged in takes the lowest
// free slot. The in-memory desktop has no joysticks until a test plugs one in.
//
// What we leave out: joyGetPosEx, joyGetDevCaps, joyGetNumDevs, joySetCapture and the
// joystick messages, and the driver configuration.
//
// How we differ: the reading is the one the backend last reported, not one taken from the
// device during the call; it is at most one pass of the window thread's event loop old.
#pragma once

#include "platform/win_types.h"

using MMRESULT = UINT;

constexpr MMRESULT JOYERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT JOYERR_PARMS = 165;     // no such joystick id
constexpr MMRESULT JOYERR_UNPLUGGED = 167; // the id is valid but nothing is plugged in there

constexpr UINT JOYSTICKID1 = 0;
constexpr UINT JOYSTICKID2 = 1;

constexpr UINT JOY_BUTTON1 = 0x0001;
constexpr UINT JOY_BUTTON2 = 0x0002;
constexpr UINT JOY_BUTTON3 = 0x0004;
constexpr UINT JOY_BUTTON4 = 0x0008;

struct JOYINFO {
    UINT wXpos;
    UINT wYpos;
    UINT wZpos;
    UINT wButtons;
};
using LPJOYINFO = JOYINFO*;

// Fills `info` with the last reading of joystick `id`. JOYERR_PARMS for an id outside
// 0-15, MMSYSERR_INVALPARAM for a null `info`, JOYERR_UNPLUGGED when no joystick is there;
// `info` is left as it was on failure. Any thread.
MMRESULT joyGetPos(UINT id, LPJOYINFO info);
