// joyGetPos over the slots a backend fills: errors by id, plugging in and out, readings.
#include <gtest/gtest.h>

#include "core/joystick/joysticks.h"
#include "platform/mmsystem.h"
#include "testing/joystick_panel.h"

namespace {

using kivo::joystick::Reading;

constexpr JOYINFO untouched{1, 2, 3, 4};

void expect_untouched(const JOYINFO& info) {
    EXPECT_EQ(info.wXpos, untouched.wXpos);
    EXPECT_EQ(info.wYpos, untouched.wYpos);
    EXPECT_EQ(info.wZpos, untouched.wZpos);
    EXPECT_EQ(info.wButtons, untouched.wButtons);
}

TEST(JoyGetPos, FailuresLeaveTheInfoAlone) {
    struct Case {
        const char* name;
        UINT id;
        MMRESULT expected;
    };
    const Case cases[] = {
        {"nothing plugged into the first id", JOYSTICKID1, JOYERR_UNPLUGGED},
        {"nothing plugged into the fourth id", 3, JOYERR_UNPLUGGED},
        {"last valid id", 15, JOYERR_UNPLUGGED},
        {"first id past the end", 16, JOYERR_PARMS},
        {"an id that a negative int turns into", static_cast<UINT>(-1), JOYERR_PARMS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JOYINFO info = untouched;
        EXPECT_EQ(joyGetPos(c.id, &info), c.expected);
        expect_untouched(info);
    }
    EXPECT_EQ(joyGetPos(JOYSTICKID1, nullptr), MMSYSERR_INVALPARAM);
}

// Through the test panel, as a test of a program's joystick polling would plug one in.
TEST(JoyGetPos, APluggedJoystickReadsCentredThenWhatWasReported) {
    auto slot = kivo::testing::joystick::plug_in();
    ASSERT_EQ(slot, 0);
    JOYINFO info = untouched;
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 32767u);
    EXPECT_EQ(info.wYpos, 32767u);
    EXPECT_EQ(info.wButtons, 0u);

    kivo::testing::joystick::set(*slot, 0, 65535, JOY_BUTTON1 | JOY_BUTTON3, 100);
    ASSERT_EQ(joyGetPos(JOYSTICKID1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wXpos, 0u);
    EXPECT_EQ(info.wYpos, 65535u);
    EXPECT_EQ(info.wZpos, 100u);
    EXPECT_EQ(info.wButtons, JOY_BUTTON1 | JOY_BUTTON3);
}

// Unplugging frees the slot; the others keep theirs, and the next device takes the
// lowest free one, so joystick 1 of a program comes back when its pad is plugged in again.
TEST(JoyGetPos, UnpluggingFreesTheSlotForTheNextDevice) {
    ASSERT_EQ(kivo::joystick::plug_in(), 0);
    ASSERT_EQ(kivo::joystick::plug_in(), 1);
    kivo::joystick::report(1, Reading{1, 2, 3, 0x8});
    kivo::joystick::unplug(0);

    JOYINFO info = untouched;
    EXPECT_EQ(joyGetPos(0, &info), JOYERR_UNPLUGGED);
    expect_untouched(info);
    ASSERT_EQ(joyGetPos(1, &info), JOYERR_NOERROR);
    EXPECT_EQ(info.wButtons, 0x8u);

    kivo::joystick::report(0, Reading{5, 5, 5, 1}); // a report for a free slot is dropped
    EXPECT_EQ(joyGetPos(0, &info), JOYERR_UNPLUGGED);

    EXPECT_EQ(kivo::joystick::plug_in(), 0);
    EXPECT_EQ(kivo::joystick::plug_in(), 2);
}

TEST(JoyGetPos, EverySlotTakenRefusesTheNextDevice) {
    for (int i = 0; i < kivo::joystick::slot_count; ++i)
        ASSERT_EQ(kivo::joystick::plug_in(), i);
    EXPECT_EQ(kivo::joystick::plug_in(), std::nullopt);
}

TEST(JoyGetPos, SignedAxesMapOntoTheFullRange) {
    struct Case {
        int value;
        std::uint32_t expected;
    };
    const Case cases[] = {{-32768, 0}, {-40000, 0}, {0, 32768}, {32767, 65535}, {99999, 65535}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(kivo::joystick::axis_from_signed(c.value), c.expected);
    }
}

} // namespace
