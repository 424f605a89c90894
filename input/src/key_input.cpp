// Single keys.
#include <input/input.h>

#include "input_state.h"

int32_t CKeyInput::GetKey(char key) const {
    if (!kivo::input::Enabled()) return 0;
    if (!kivo::input::InFrontOrUnset(m_hwnd)) return 0;
    // A signed character carries the codes 128-255 as negative numbers; as a byte each is
    // its own key.
    return kivo::input::DownBit(static_cast<unsigned char>(key));
}
