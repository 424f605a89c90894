// Input polling: scripts read the player's keys, joysticks and mouse by asking the system at
// the moment of the call, not from window messages.
//
// What we implement: the pad (the 8-way direction code and the button bits of the keyboard
// or of joysticks 1-4, and moving a point within a rectangle), the mouse (position in client
// coordinates and the two buttons), single keys, the process-wide enable flag and the shared
// rectangle. Each query polls anew; only the joysticks' centred flags are kept between calls.
//
// How we differ:
// - The enable flag and the shared rectangle are process-wide atomics (relaxed order), so a
//   change made on the window thread is seen by a script polling on its own thread.
// - GetKey takes its key as an unsigned byte: the codes 128-255, which a signed character
//   carries as negative numbers, read their own keys.
// - MoveInRect steps in two's complement, so a step past the 32-bit range wraps (and is then
//   clamped) instead of being undefined.
#pragma once

#include <cstdint>

#include <platform/windows.h>

namespace kivo::input {

// The direction codes: the layout of a numeric keypad; 5 is never returned.
namespace direction {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kDownLeft = 1;
inline constexpr int32_t kDown = 2;
inline constexpr int32_t kDownRight = 3;
inline constexpr int32_t kLeft = 4;
inline constexpr int32_t kRight = 6;
inline constexpr int32_t kUpLeft = 7;
inline constexpr int32_t kUp = 8;
inline constexpr int32_t kUpRight = 9;
} // namespace direction

// The keyboard's button bits (device 0).
inline constexpr int32_t kButtonZ = 0x001;
inline constexpr int32_t kButtonX = 0x002;
inline constexpr int32_t kButtonC = 0x004;
inline constexpr int32_t kButtonV = 0x008;
inline constexpr int32_t kButtonA = 0x010;
inline constexpr int32_t kButtonS = 0x020;
inline constexpr int32_t kButtonD = 0x040;
inline constexpr int32_t kButtonF = 0x080;
inline constexpr int32_t kButtonSpace = 0x100;
inline constexpr int32_t kButtonEnter = 0x200;

// The device numbers of GetDirection and GetButtons: 0 the keyboard, 1-4 the joysticks,
// which are the platform's joysticks JOYSTICKID1 to JOYSTICKID1 + 3.
inline constexpr int32_t kKeyboard = 0;
inline constexpr int32_t kJoystickCount = 4;

// The down bit of a key or mouse button's asynchronous state, as GetKey and GetMouse give it.
inline constexpr int32_t kKeyDown = 0x8000;

} // namespace kivo::input

// Any value other than 0 enables keyboard and joystick polling (1 at program start); while it
// is 0, GetDirection, GetButtons and GetKey give 0. GetMouse does not look at it. Any thread.
void SetInputEnabled(int32_t enabled);

// Four integers stored for the program and handed back in the order they were given; nothing
// else in the system reads them. All 0 at program start. Any thread.
void SetSharedRect(int32_t first, int32_t second, int32_t third, int32_t fourth);
void GetSharedRect(int32_t& first, int32_t& second, int32_t& third, int32_t& fourth);

// The direction code and button bits of the keyboard or a joystick, and moving a point.
// The script thread polls it; one object per program, embedded in the application object.
class CPadInput {
  public:
    // The movement rectangle as left, top, right, bottom.
    CPadInput(int32_t left, int32_t top, int32_t right, int32_t bottom);

    // The window whose being in front lets the keyboard's buttons count; 0 makes no test.
    void SetHwnd(HWND window) { m_hwnd = window; }
    HWND GetHwnd() const { return m_hwnd; }

    // The direction code of device 0-4; 0 for any other device, an unreadable joystick, or
    // a joystick never yet seen near its centre. The keyboard's arrows are read whichever
    // window is in front.
    int32_t GetDirection(int32_t device);
    // The keyboard's button bits (0 while another window is in front), or a joystick's button
    // word once the joystick has been seen near its centre.
    int32_t GetButtons(int32_t device);
    // Moves (x, y) one step in the direction, then clamps it into the movement rectangle,
    // whatever the direction; where a minimum exceeds its maximum, the maximum wins.
    void MoveInRect(int32_t direction, int32_t& x, int32_t& y, int32_t stepX, int32_t stepY);

  private:
    int32_t m_centred[kivo::input::kJoystickCount]; // never cleared once set
    HWND m_hwnd;
    int32_t m_minX;
    int32_t m_maxX;
    int32_t m_minY;
    int32_t m_maxY;
};

// The mouse position in a window's client coordinates and the state of its two buttons.
class CMouseInput {
  public:
    CMouseInput() : m_hwnd(nullptr) {}

    // The window the position is measured in; 0 gives screen coordinates less the caption.
    void SetHwnd(HWND window) { m_hwnd = window; }
    HWND GetHwnd() const { return m_hwnd; }

    // x and y are always written; left and right are kivo::input::kKeyDown or 0, and both 0
    // while the window is not in front or the point lies left of or above the client area.
    void GetMouse(int32_t& x, int32_t& y, int32_t& left, int32_t& right) const;

  private:
    HWND m_hwnd;
};

// The state of any single key.
class CKeyInput {
  public:
    CKeyInput() : m_hwnd(nullptr) {}

    // The window that must be in front for keys to count; 0 makes no test.
    void SetHwnd(HWND window) { m_hwnd = window; }
    HWND GetHwnd() const { return m_hwnd; }

    // kivo::input::kKeyDown while the key (a virtual-key code, read as an unsigned byte) is down,
    // else 0; 0 while input is disabled or another window is in front.
    int32_t GetKey(char key) const;

  private:
    HWND m_hwnd;
};
