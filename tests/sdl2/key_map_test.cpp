// SDL's keys as the platform's virtual-key codes, and the two sides of each modifier
// folded into the one key programs ask about.
#include <gtest/gtest.h>

#include "backends/sdl2/key_map.h"

namespace {

using namespace kivo::sdl2;

TEST(VirtualKeyFor, TheKeysProgramsAskAbout) {
    struct Case {
        const char* name;
        SDL_Keycode key;
        SDL_Scancode scancode;
        int expected;
    };
    const Case cases[] = {
        {"A", SDLK_a, SDL_SCANCODE_A, 'A'},
        {"Z", SDLK_z, SDL_SCANCODE_Z, 'Z'},
        {"Z on a German layout (the key marked Z)", SDLK_z, SDL_SCANCODE_Y, 'Z'},
        {"0", SDLK_0, SDL_SCANCODE_0, '0'},
        {"9", SDLK_9, SDL_SCANCODE_9, '9'},
        {"left", SDLK_LEFT, SDL_SCANCODE_LEFT, 0x25},
        {"up", SDLK_UP, SDL_SCANCODE_UP, 0x26},
        {"right", SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0x27},
        {"down", SDLK_DOWN, SDL_SCANCODE_DOWN, 0x28},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, 0x70},
        {"F10", SDLK_F10, SDL_SCANCODE_F10, 0x79},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, 0x7B},
        {"F13", SDLK_F13, SDL_SCANCODE_F13, 0x7C},
        {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0x1B},
        {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0x0D},
        {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0x0D},
        {"Space", SDLK_SPACE, SDL_SCANCODE_SPACE, 0x20},
        {"left Shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0x10},
        {"right Ctrl", SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0x11},
        {"left Alt", SDLK_LALT, SDL_SCANCODE_LALT, 0x12},
        {"Tab", SDLK_TAB, SDL_SCANCODE_TAB, 0x09},
        {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0x08},
        {"keypad 7", SDLK_KP_7, SDL_SCANCODE_KP_7, 0x67},
        {"letter key making another letter on a Cyrillic layout", 0x0444, SDL_SCANCODE_A, 'A'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(virtual_key_for(c.key, c.scancode), c.expected);
    }
    EXPECT_EQ(virtual_key_for(SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY), std::nullopt);
}

// Releasing one Shift while the other is held leaves Shift down for the program.
TEST(ModifierSides, ReleaseReportedOnlyWhenNeitherSideIsHeld) {
    ModifierSides sides;
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_LSHIFT, true));
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_RSHIFT, true));   // reads as a repeat
    EXPECT_FALSE(sides.changes(SDL_SCANCODE_LSHIFT, false)); // right still held
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_RSHIFT, false));
    EXPECT_FALSE(sides.changes(SDL_SCANCODE_RSHIFT, false)); // nothing left to release

    // The pairs are apart: Ctrl's sides do not hold Shift down.
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_LCTRL, true));
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_LSHIFT, true));
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_LSHIFT, false));
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_LCTRL, false));

    // Keys that are no modifiers always report.
    EXPECT_TRUE(sides.changes(SDL_SCANCODE_A, false));
}

} // namespace
