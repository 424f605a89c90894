// SDL keys as the platform's virtual-key codes.
//
// LIMITATIONS: keys with no virtual-key code of their own on the platform's keyboards
// (media keys, the Windows/GUI keys, AltGr as a separate key) have none here and are not
// reported. Letters and digits follow the keyboard's layout (SDL's key code), as the
// platform's virtual keys do; the other keys follow their position (SDL's scan code).
// Left and right Shift, Ctrl and Alt are reported as the one generic key (VK_SHIFT,
// VK_CONTROL, VK_MENU), which stays down while either side is held.
#pragma once

#include <SDL.h>

#include <optional>

namespace kivo::sdl2 {

// The virtual-key code of an SDL key, or nullopt for a key the platform does not know.
std::optional<int> virtual_key_for(SDL_Keycode key, SDL_Scancode scancode);

// Folds the left and right modifier keys into their generic key: reports whether the
// generic key changes state (so the caller reports it) when one side goes down or up.
class ModifierSides {
  public:
    // Whether to report the generic key for this press or release of `scancode`: every
    // press is reported (a second side pressed reads as a repeat), a release only once
    // neither side is held. Keys that are not modifiers are always reported.
    bool changes(SDL_Scancode scancode, bool down);

  private:
    unsigned m_down = 0; // one bit per side of each modifier
};

} // namespace kivo::sdl2
