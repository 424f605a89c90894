// SDL keys to virtual-key codes. It cannot report keys the table leaves out (see key_map.h).
#include "backends/sdl2/key_map.h"

#include <array>

namespace kivo::sdl2 {
namespace {

// Turns an SDL key press into the virtual-key code to report, and decides when a left or right
// modifier counts as a change of its generic key. virtual_key_for keeps no state: it tries the
// layout's key code first, then function_key, then the position table, then the letter and digit
// positions. ModifierSides does keep state, one bit for each held side, numbered by side_bit, so
// it must see both the presses and the releases of those keys in the order they happen.
struct ScancodeKey {
    SDL_Scancode scancode;
    int virtual_key;
};

// The keys found by position, with their virtual-key codes.
constexpr std::array scancode_keys{
    ScancodeKey{SDL_SCANCODE_BACKSPACE, 0x08},    ScancodeKey{SDL_SCANCODE_TAB, 0x09},
    ScancodeKey{SDL_SCANCODE_RETURN, 0x0D},       ScancodeKey{SDL_SCANCODE_KP_ENTER, 0x0D},
    ScancodeKey{SDL_SCANCODE_LSHIFT, 0x10},       ScancodeKey{SDL_SCANCODE_RSHIFT, 0x10},
    ScancodeKey{SDL_SCANCODE_LCTRL, 0x11},        ScancodeKey{SDL_SCANCODE_RCTRL, 0x11},
    ScancodeKey{SDL_SCANCODE_LALT, 0x12},         ScancodeKey{SDL_SCANCODE_RALT, 0x12},
    ScancodeKey{SDL_SCANCODE_PAUSE, 0x13},        ScancodeKey{SDL_SCANCODE_CAPSLOCK, 0x14},
    ScancodeKey{SDL_SCANCODE_ESCAPE, 0x1B},       ScancodeKey{SDL_SCANCODE_SPACE, 0x20},
    ScancodeKey{SDL_SCANCODE_PAGEUP, 0x21},       ScancodeKey{SDL_SCANCODE_PAGEDOWN, 0x22},
    ScancodeKey{SDL_SCANCODE_END, 0x23},          ScancodeKey{SDL_SCANCODE_HOME, 0x24},
    ScancodeKey{SDL_SCANCODE_LEFT, 0x25},         ScancodeKey{SDL_SCANCODE_UP, 0x26},
    ScancodeKey{SDL_SCANCODE_RIGHT, 0x27},        ScancodeKey{SDL_SCANCODE_DOWN, 0x28},
    ScancodeKey{SDL_SCANCODE_PRINTSCREEN, 0x2C},  ScancodeKey{SDL_SCANCODE_INSERT, 0x2D},
    ScancodeKey{SDL_SCANCODE_DELETE, 0x2E},       ScancodeKey{SDL_SCANCODE_APPLICATION, 0x5D},
    ScancodeKey{SDL_SCANCODE_KP_0, 0x60},         ScancodeKey{SDL_SCANCODE_KP_1, 0x61},
    ScancodeKey{SDL_SCANCODE_KP_2, 0x62},         ScancodeKey{SDL_SCANCODE_KP_3, 0x63},
    ScancodeKey{SDL_SCANCODE_KP_4, 0x64},         ScancodeKey{SDL_SCANCODE_KP_5, 0x65},
    ScancodeKey{SDL_SCANCODE_KP_6, 0x66},         ScancodeKey{SDL_SCANCODE_KP_7, 0x67},
    ScancodeKey{SDL_SCANCODE_KP_8, 0x68},         ScancodeKey{SDL_SCANCODE_KP_9, 0x69},
    ScancodeKey{SDL_SCANCODE_KP_MULTIPLY, 0x6A},  ScancodeKey{SDL_SCANCODE_KP_PLUS, 0x6B},
    ScancodeKey{SDL_SCANCODE_KP_MINUS, 0x6D},     ScancodeKey{SDL_SCANCODE_KP_PERIOD, 0x6E},
    ScancodeKey{SDL_SCANCODE_KP_DIVIDE, 0x6F},    ScancodeKey{SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
    ScancodeKey{SDL_SCANCODE_SCROLLLOCK, 0x91},   ScancodeKey{SDL_SCANCODE_SEMICOLON, 0xBA},
    ScancodeKey{SDL_SCANCODE_EQUALS, 0xBB},       ScancodeKey{SDL_SCANCODE_COMMA, 0xBC},
    ScancodeKey{SDL_SCANCODE_MINUS, 0xBD},        ScancodeKey{SDL_SCANCODE_PERIOD, 0xBE},
    ScancodeKey{SDL_SCANCODE_SLASH, 0xBF},        ScancodeKey{SDL_SCANCODE_GRAVE, 0xC0},
    ScancodeKey{SDL_SCANCODE_LEFTBRACKET, 0xDB},  ScancodeKey{SDL_SCANCODE_BACKSLASH, 0xDC},
    ScancodeKey{SDL_SCANCODE_RIGHTBRACKET, 0xDD}, ScancodeKey{SDL_SCANCODE_APOSTROPHE, 0xDE},
};

constexpr int first_function_key = 0x70; // VK_F1; F1 to F24 follow in order

// Two ranges are needed because SDL's scan codes for F13 to F24 do not follow on from F12, while
// the virtual-key codes run on without a gap.
std::optional<int> function_key(SDL_Scancode scancode) {
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return first_function_key + (scancode - SDL_SCANCODE_F1);
    // F13 is 0x70 + 12 + 0 = 0x7C, the code right after F12's 0x7B, and F24 is 0x87.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24)
        return first_function_key + 12 + (scancode - SDL_SCANCODE_F13);
    return std::nullopt;
}

// Bit of a modifier side in ModifierSides, or -1.
int side_bit(SDL_Scancode scancode) {
    // The two sides of one modifier share an even and odd pair of bits, left on the even one.
    // ModifierSides::changes finds the other side from this numbering, so a new modifier must take
    // the next free pair.
    switch (scancode) {
    case SDL_SCANCODE_LSHIFT:
        return 0;
    case SDL_SCANCODE_RSHIFT:
        return 1;
    case SDL_SCANCODE_LCTRL:
        return 2;
    case SDL_SCANCODE_RCTRL:
        return 3;
    case SDL_SCANCODE_LALT:
        return 4;
    case SDL_SCANCODE_RALT:
        return 5;
    default:
        return -1;
    }
}

} // namespace

// The key code is asked first so that letters follow the layout: on a French keyboard the key at
// the US Q position gives SDLK_a and so 'A', and the M at the US semicolon position gives 'M'
// before the table could answer 0xBA.
std::optional<int> virtual_key_for(SDL_Keycode key, SDL_Scancode scancode) {
    // SDL's letter key codes are the lower-case characters, whether Shift is held or not, while
    // virtual keys use the capitals: SDLK_c is 'a' + 2 and becomes 'A' + 2, 0x43.
    if (key >= SDLK_a && key <= SDLK_z) return static_cast<int>('A' + (key - SDLK_a));
    if (key >= SDLK_0 && key <= SDLK_9) return static_cast<int>('0' + (key - SDLK_0));
    if (auto f = function_key(scancode)) return f;
    // Keypad digits get this far because their SDL key codes differ from SDLK_0 to SDLK_9, so they
    // keep codes of their own: keypad 5 is 0x65, the top row's 5 is 0x35.
    for (const ScancodeKey& entry : scancode_keys)
        if (entry.scancode == scancode) return entry.virtual_key;
    // A layout whose letter keys make other characters still has VK_A…VK_Z on them.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return static_cast<int>('A' + (scancode - SDL_SCANCODE_A));
    // Reached when the layout puts another character on the digit row, as a French one does. SDL
    // orders these scan codes 1 to 9 and then 0, so 0 cannot join the range and is tested by
    // itself.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9)
        return static_cast<int>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return static_cast<int>('0');
    return std::nullopt;
}

// Compares whether either side was held before and after the event. Left Shift down, right Shift
// down, left Shift up, right Shift up report true, true, false, true.
bool ModifierSides::changes(SDL_Scancode scancode, bool down) {
    const int bit = side_bit(scancode);
    if (bit < 0) return true;
    // Clearing the lowest bit number gives the left side's: right Ctrl is bit 3, so the mask is 3
    // << 2, binary 1100, which covers both Ctrl keys and no other modifier.
    const unsigned pair = 3u << (bit & ~1);
    const bool was_down = (m_down & pair) != 0;
    if (down)
        m_down |= 1u << bit;
    else
        m_down &= ~(1u << bit);
    const bool is_down = (m_down & pair) != 0;
    // A repeated press of a side already down still reports, as key repeat does.
    return down ? true : was_down != is_down;
}

} // namespace kivo::sdl2
