// The direction code and the button bits of the keyboard and the joysticks, and moving a
// point within the movement rectangle.
#include <input/input.h>

#include <platform/mmsystem.h>

#include "input_state.h"

namespace {

using kivo::input::DownBit;

bool IsJoystick(int32_t device) {
    return device >= 1 && device <= kivo::input::kJoystickCount;
}

// The reading of joystick 1-4, which is the platform's joystick device − 1.
bool ReadJoystick(int32_t device, JOYINFO& reading) {
    return joyGetPos(JOYSTICKID1 + static_cast<UINT>(device - 1), &reading) == JOYERR_NOERROR;
}

// Near the centre: X from 0x4000 to 0xC000 inclusive, Y strictly between them.
bool NearCentre(const JOYINFO& reading) {
    return reading.wXpos >= 0x4000 && reading.wXpos <= 0xC000 && reading.wYpos > 0x4000 &&
           reading.wYpos < 0xC000;
}

// Two's complement steps: a point stepped past the 32-bit range wraps round.
int32_t Wrapped(int64_t value) {
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

// The keyboard's buttons in the order they are tested.
struct KeyButton {
    int virtualKey;
    int32_t bit;
};
constexpr KeyButton kKeyButtons[] = {
    {VK_SPACE, kivo::input::kButtonSpace}, {VK_RETURN, kivo::input::kButtonEnter},
    {'Z', kivo::input::kButtonZ},          {'X', kivo::input::kButtonX},
    {'C', kivo::input::kButtonC},          {'V', kivo::input::kButtonV},
    {'A', kivo::input::kButtonA},          {'S', kivo::input::kButtonS},
    {'D', kivo::input::kButtonD},          {'F', kivo::input::kButtonF},
};

} // namespace

CPadInput::CPadInput(int32_t left, int32_t top, int32_t right, int32_t bottom)
    : m_centred{0, 0, 0, 0}, m_hwnd(nullptr), m_minX(left), m_maxX(right), m_minY(top),
      m_maxY(bottom) {}

int32_t CPadInput::GetDirection(int32_t device) {
    if (!kivo::input::Enabled()) return 0;
    int32_t code = 5;
    if (device == kivo::input::kKeyboard) {
        // Opposite arrows cancel; no foreground test for the arrows.
        if (DownBit(VK_UP) != 0) code += 3;
        if (DownBit(VK_DOWN) != 0) code -= 3;
        if (DownBit(VK_RIGHT) != 0) code += 1;
        if (DownBit(VK_LEFT) != 0) code -= 1;
    } else if (IsJoystick(device)) {
        JOYINFO reading{};
        if (!ReadJoystick(device, reading)) return 0;
        int32_t& centred = m_centred[device - 1];
        if (centred == 0 && NearCentre(reading)) centred = 1;
        // Until it has been seen near its centre a joystick reports nothing; then each axis
        // counts only beyond an eighth of its range from either end.
        if (centred == 1) {
            if (reading.wXpos < 0x2000) code = 4;
            if (reading.wXpos > 0xE000) code = 6;
            if (reading.wYpos < 0x2000) code += 3;
            if (reading.wYpos > 0xE000) code -= 3;
        }
    } else {
        return 0;
    }
    return code == 5 ? 0 : code;
}

int32_t CPadInput::GetButtons(int32_t device) {
    if (!kivo::input::Enabled()) return 0;
    if (device == kivo::input::kKeyboard) {
        if (!kivo::input::InFrontOrUnset(m_hwnd)) return 0;
        int32_t bits = 0;
        for (const KeyButton& button : kKeyButtons)
            if (DownBit(button.virtualKey) != 0) bits += button.bit;
        return bits;
    }
    if (!IsJoystick(device)) return 0;
    JOYINFO reading{};
    if (!ReadJoystick(device, reading)) return 0;
    // Only GetDirection sets the centred flag.
    return m_centred[device - 1] == 1 ? static_cast<int32_t>(reading.wButtons) : 0;
}

void CPadInput::MoveInRect(int32_t direction, int32_t& x, int32_t& y, int32_t stepX,
                           int32_t stepY) {
    switch (direction) {
    case 1:
    case 4:
    case 7:
        x = Wrapped(int64_t{x} - stepX);
        break;
    case 3:
    case 6:
    case 9:
        x = Wrapped(int64_t{x} + stepX);
        break;
    default:
        break;
    }
    switch (direction) {
    case 1:
    case 2:
    case 3:
        y = Wrapped(int64_t{y} + stepY);
        break;
    case 7:
    case 8:
    case 9:
        y = Wrapped(int64_t{y} - stepY);
        break;
    default:
        break;
    }
    // The order makes the maximum win where a minimum exceeds it.
    if (x < m_minX) x = m_minX;
    if (y < m_minY) y = m_minY;
    if (x > m_maxX) x = m_maxX;
    if (y > m_maxY) y = m_maxY;
}
