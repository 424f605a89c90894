// Devices plugged in, read and unplugged while running, through SDL's virtual joysticks:
// what joyGetPos reads of a plain joystick and of a game controller.
#include <gtest/gtest.h>

#include "backends/sdl2/gamepads.h"
#include "platform/mmsystem.h"

namespace {

using kivo::sdl2::Gamepads;

class VirtualDevices : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    }
    void TearDown() override { SDL_Quit(); }

    // Attaches a virtual device and tells the gamepads about it; its device index.
    int attach(SDL_JoystickType type, int axes, int buttons, int hats) {
        const int index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        EXPECT_GE(index, 0) << SDL_GetError();
        pads.added(index);
        return index;
    }
    // The open SDL joystick of a device index (SDL hands back the one the gamepads opened).
    SDL_Joystick* joystick_of(int index) {
        SDL_Joystick* stick = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        EXPECT_NE(stick, nullptr);
        return stick;
    }
    void update() {
        SDL_JoystickUpdate();
        pads.report_changes();
    }
    static JOYINFO read(UINT id, MMRESULT expected = JOYERR_NOERROR) {
        JOYINFO info{};
        EXPECT_EQ(joyGetPos(id, &info), expected);
        return info;
    }

    Gamepads pads;
};

TEST_F(VirtualDevices, APlainJoystickReadsItsAxesHatAndButtons) {
    const int index = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 3, 12, 1);
    SDL_Joystick* stick = joystick_of(index);
    ASSERT_NE(stick, nullptr);
    ASSERT_FALSE(SDL_IsGameController(index)) << "this device should have no mapping";

    SDL_JoystickSetVirtualAxis(stick, 0, -32768);
    SDL_JoystickSetVirtualAxis(stick, 1, 32767);
    SDL_JoystickSetVirtualAxis(stick, 2, 0);
    SDL_JoystickSetVirtualButton(stick, 0, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, 11, SDL_PRESSED);
    update();
    JOYINFO info = read(JOYSTICKID1);
    EXPECT_EQ(info.wXpos, 0u);
    EXPECT_EQ(info.wYpos, 65535u);
    EXPECT_EQ(info.wZpos, 32768u);
    EXPECT_EQ(info.wButtons, 0x801u);

    // The hat pressed up-right overrides the stick on both axes.
    SDL_JoystickSetVirtualHat(stick, 0, SDL_HAT_RIGHTUP);
    update();
    info = read(JOYSTICKID1);
    EXPECT_EQ(info.wXpos, 65535u);
    EXPECT_EQ(info.wYpos, 0u);
}

TEST_F(VirtualDevices, AGameControllerReadsItsLeftStickDPadTriggersAndButtons) {
    const int index = attach(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                             SDL_CONTROLLER_BUTTON_MAX, 0);
    if (!SDL_IsGameController(index)) GTEST_SKIP() << "SDL made no controller mapping for it";
    SDL_Joystick* stick = joystick_of(index);
    ASSERT_NE(stick, nullptr);

    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_START, SDL_PRESSED);
    update();
    JOYINFO info = read(JOYSTICKID1);
    EXPECT_EQ(info.wXpos, 65535u);
    EXPECT_EQ(info.wYpos, 0u);
    EXPECT_EQ(info.wZpos, 65535u) << "the right trigger pulled all the way";
    EXPECT_EQ(info.wButtons, JOY_BUTTON1 | 0x80u) << "A is button 1, Start button 8";

    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_LEFT, SDL_PRESSED);
    update();
    EXPECT_EQ(read(JOYSTICKID1).wXpos, 0u) << "the D-pad overrides the stick";
}

// Pads plugged in take ids in order; unplugging one frees its id for the next device
// while the other keeps its own.
TEST_F(VirtualDevices, PluggingInAndOutWhileRunning) {
    const int first = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    const int second = attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    SDL_Joystick* second_stick = joystick_of(second);
    ASSERT_NE(second_stick, nullptr);
    SDL_JoystickSetVirtualButton(second_stick, 2, SDL_PRESSED);
    update();
    read(0);
    EXPECT_EQ(read(1).wButtons, JOY_BUTTON3);
    read(2, JOYERR_UNPLUGGED);

    const SDL_JoystickID first_instance = SDL_JoystickGetDeviceInstanceID(first);
    pads.removed(first_instance);
    ASSERT_EQ(SDL_JoystickDetachVirtual(first), 0);
    update();
    read(0, JOYERR_UNPLUGGED);
    EXPECT_EQ(read(1).wButtons, JOY_BUTTON3);

    pads.removed(first_instance); // told twice: nothing happens
    attach(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 4, 0);
    read(0);
}

} // namespace
