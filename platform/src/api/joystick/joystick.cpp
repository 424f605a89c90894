// joyGetPos over the joystick slots the backend reports.
#include "core/joystick/joysticks.h"
#include "core/kernel/threads.h"
#include "platform/mmsystem.h"

using namespace kivo;

// Checks the slot number before the pointer, so an id out of range gives JOYERR_PARMS even when
// info is null. A slot without a reading gives JOYERR_UNPLUGGED and leaves *info untouched.
MMRESULT joyGetPos(UINT id, LPJOYINFO info) {
    kernel::checkpoint();
    if (id >= static_cast<UINT>(joystick::slot_count)) return JOYERR_PARMS;
    if (!info) return MMSYSERR_INVALPARAM;
    const joystick::ReadResult result = joystick::read(static_cast<int>(id));
    if (!result.reading) return JOYERR_UNPLUGGED;
    info->wXpos = result.reading->x;
    info->wYpos = result.reading->y;
    info->wZpos = result.reading->z;
    info->wButtons = result.reading->buttons;
    return JOYERR_NOERROR;
}
