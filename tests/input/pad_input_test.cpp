// The pad: the keyboard's direction code and buttons, the joysticks' centring rule and
// thresholds, the enable flag, and moving a point within the movement rectangle.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include <input/input.h>
#include <testing/joystick_panel.h>

#include "input_window.h"

namespace {

namespace joystick = kivo::testing::joystick;
using input_test::HeldKeys;

// The middle of an axis that runs from 0 to 65535. It lies between the centring limits 0x4000 and
// 0xC000 and between the direction limits 0x2000 and 0xE000, so an axis set to it can centre a
// joystick and adds nothing to the direction.
constexpr uint32_t kCentre = 0x8000;

class Pad : public ::testing::Test {
  protected:
    // The tests on this fixture read directions and buttons and never move a point, so the
    // rectangle has no effect on their results.
    CPadInput pad{0, 0, 640, 480};
};

TEST_F(Pad, KeyboardArrowsMakeTheKeypadCodeAndOppositeArrowsCancel) {
    struct Case {
        std::vector<int> arrows;
        int32_t code;
    };
    // The codes follow the numeric keypad, with 8 above, 2 below, 4 left and 6 right, but no
    // arrows give 0 and not the keypad's middle 5. Opposite arrows cancel on their own axis and
    // leave the other one: up, down and right together give 6.
    const Case cases[] = {
        {{}, 0},
        {{VK_UP}, 8},
        {{VK_DOWN}, 2},
        {{VK_LEFT}, 4},
        {{VK_RIGHT}, 6},
        {{VK_UP, VK_LEFT}, 7},
        {{VK_UP, VK_RIGHT}, 9},
        {{VK_DOWN, VK_LEFT}, 1},
        {{VK_DOWN, VK_RIGHT}, 3},
        {{VK_UP, VK_DOWN}, 0},
        {{VK_LEFT, VK_RIGHT}, 0},
        {{VK_UP, VK_DOWN, VK_RIGHT}, 6},
        {{VK_UP, VK_LEFT, VK_RIGHT}, 8},
        {{VK_UP, VK_DOWN, VK_LEFT, VK_RIGHT}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arrows));
        // The keys must be up again before the next case, so the holder lives inside the loop
        // body. A leftover VK_UP would turn the VK_DOWN case from 2 into 0.
        HeldKeys held(c.arrows);
        EXPECT_EQ(pad.GetDirection(0), c.code);
    }
}

TEST_F(Pad, KeyboardButtonsAddTheirBitsWhileTheWindowIsInFront) {
    pad.SetHwnd(input_test::MakeWindow());
    struct Case {
        int key;
        int32_t bit;
    };
    // Ten keys own one bit each, from 0x001 to 0x200. The last two cases show that an unassigned
    // key adds nothing and that an arrow counts for the direction but not for the buttons.
    const Case cases[] = {{'Z', 0x001},      {'X', 0x002},       {'C', 0x004}, {'V', 0x008},
                          {'A', 0x010},      {'S', 0x020},       {'D', 0x040}, {'F', 0x080},
                          {VK_SPACE, 0x100}, {VK_RETURN, 0x200}, {'Q', 0},     {VK_UP, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        HeldKeys held{c.key};
        EXPECT_EQ(pad.GetButtons(0), c.bit);
    }
    HeldKeys all{'Z', 'X', 'C', 'V', 'A', 'S', 'D', 'F', VK_SPACE, VK_RETURN};
    // The ten separate bits add up to 0x3FF, so no key hides another when all are down.
    EXPECT_EQ(pad.GetButtons(0), 0x3FF);
}

TEST_F(Pad, WithAnotherProgramInFrontTheButtonsReadNothingButTheArrowsStillRead) {
    pad.SetHwnd(input_test::MakeWindow());
    kivo::panel::activate_other_application();
    input_test::Pump();
    HeldKeys held{VK_UP, VK_LEFT, 'Z', VK_SPACE};
    // The same Z and space give 0x101 on the unbound pad below, so this zero comes from the
    // foreground test and not from keys that failed to register. GetDirection makes no such test,
    // and up with left still gives 7.
    EXPECT_EQ(pad.GetButtons(0), 0);
    EXPECT_EQ(pad.GetDirection(0), 7);
    // Without a window handle no foreground test is made.
    CPadInput unbound(0, 0, 640, 480);
    EXPECT_EQ(unbound.GetButtons(0), 0x101);
}

TEST_F(Pad, DevicesOutsideTheKeyboardAndFourJoysticksReadNothing) {
    // One joystick more than the pad serves: with a fifth present, device 5 would have something
    // to read if the upper limit were one too high.
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(joystick::plug_in());
    for (int id = 0; id < 5; ++id)
        joystick::set(id, kCentre, kCentre, 0xF);
    // The neighbours of the valid range 0 to 4, and the extremes of the type for a range check
    // that does arithmetic on the number.
    const int32_t outside[] = {-1, 5, 6, INT_MIN, INT_MAX};
    // Were a reading taken, this first call would centre the joystick read.
    for (int32_t device : outside)
        pad.GetDirection(device);
    // Moves every stick to the upper left corner with four buttons down. A device wrongly accepted
    // and already centred would now give direction 7 and buttons 0xF instead of zeros.
    for (int id = 0; id < 5; ++id)
        joystick::set(id, 0, 0, 0xF);
    // Held so that falling back to the keyboard for an unknown device would show up too, as
    // direction 8 and button 0x001.
    HeldKeys held{VK_UP, 'Z'};
    for (int32_t device : outside) {
        SCOPED_TRACE(device);
        EXPECT_EQ(pad.GetDirection(device), 0);
        EXPECT_EQ(pad.GetButtons(device), 0);
    }
}

// Whether a first reading at (x, y) centres the joystick, seen through the next reading
// held fully left.
bool CentresAt(uint32_t x, uint32_t y) {
    // A new pad for each call, because the centred flag stays set once it is set. With a shared
    // pad every case after the first centring one would come out true.
    CPadInput pad(0, 0, 640, 480);
    joystick::set(0, x, y, 0);
    // Called for its side effect: this reading sets the centred flag or leaves it clear, and the
    // returned direction is not needed.
    pad.GetDirection(1);
    joystick::set(0, 0, kCentre, 0);
    // With x at 0 the answer is 4 if the flag was set and 0 if it was not.
    return pad.GetDirection(1) == 4;
}

TEST(Joystick, IsCentredByAReadingWithXInsideInclusiveAndYInsideExclusive) {
    ASSERT_EQ(joystick::plug_in(), 0);
    struct Case {
        uint32_t x, y;
        bool centres;
    };
    // Both axes must pass in the same reading, and their limits differ: 0x4000 and 0xC000 still
    // centre as x but no longer as y, where 0x4001 and 0xBFFF are the last values that do. The
    // pair 0x4000, 0x4001 is the lowest corner that passes.
    const Case cases[] = {
        {kCentre, kCentre, true},
        {0x4000, kCentre, true},
        {0xC000, kCentre, true},
        {0x3FFF, kCentre, false},
        {0xC001, kCentre, false},
        {kCentre, 0x4000, false},
        {kCentre, 0xC000, false},
        {kCentre, 0x4001, true},
        {kCentre, 0xBFFF, true},
        {0x4000, 0x4001, true},
        {0, 0, false},
        {65535, 65535, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "x 0x" << c.x << " y 0x" << c.y);
        EXPECT_EQ(CentresAt(c.x, c.y), c.centres);
    }
}

TEST(Joystick, OnceCentredEachAxisCountsOnlyBeyondAnEighthFromEitherEnd) {
    ASSERT_EQ(joystick::plug_in(), 0);
    CPadInput pad(0, 0, 640, 480);
    // Without this centred reading every case below would give 0, whatever the position.
    joystick::set(0, kCentre, kCentre, 0);
    ASSERT_EQ(pad.GetDirection(1), 0);
    struct Case {
        uint32_t x, y;
        int32_t code;
    };
    // An eighth of 65536 is 0x2000, and the far limit is 0x10000 - 0x2000 = 0xE000. The limits
    // themselves still count as centred: x 0x2000 gives 0 and 0x1FFF gives 4. A small y means up,
    // so y 0x1FFF gives 8.
    const Case cases[] = {
        {0x2000, kCentre, 0}, {0x1FFF, kCentre, 4},  {0xE000, kCentre, 0},
        {0xE001, kCentre, 6}, {kCentre, 0x2000, 0},  {kCentre, 0x1FFF, 8},
        {kCentre, 0xE000, 0}, {kCentre, 0xE001, 2},  {0, 0, 7},
        {65535, 0, 9},        {0, 65535, 1},         {65535, 65535, 3},
        {0x2000, 0xE000, 0},  {kCentre, kCentre, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << "x 0x" << c.x << " y 0x" << c.y);
        joystick::set(0, c.x, c.y, 0);
        EXPECT_EQ(pad.GetDirection(1), c.code);
    }
}

TEST(Joystick, HeldAwayFromTheCentreFromTheStartItReportsNothingUntilOnceSeenThere) {
    ASSERT_EQ(joystick::plug_in(), 0);
    CPadInput pad(0, 0, 640, 480);
    // Upper left corner with two buttons down: once centred this would read as direction 7, but no
    // reading has set the flag yet.
    joystick::set(0, 0, 0, JOY_BUTTON1 | JOY_BUTTON3);
    EXPECT_EQ(pad.GetDirection(1), 0);
    EXPECT_EQ(pad.GetButtons(1), 0);
    // Near the centre, but only GetDirection sets the flag: the buttons still read nothing.
    joystick::set(0, kCentre, kCentre, JOY_BUTTON1 | JOY_BUTTON3);
    EXPECT_EQ(pad.GetButtons(1), 0);
    // Returns 0 as the first call did, but now because the stick is in the middle. This call sets
    // the flag that lets the next line read the buttons.
    EXPECT_EQ(pad.GetDirection(1), 0);
    EXPECT_EQ(pad.GetButtons(1), JOY_BUTTON1 | JOY_BUTTON3);
    joystick::set(0, 0, 0, JOY_BUTTON2);
    EXPECT_EQ(pad.GetDirection(1), 7);
    EXPECT_EQ(pad.GetButtons(1), JOY_BUTTON2);
}

TEST(Joystick, DevicesOneToFourAreThePlatformsFirstFourJoysticksEachCentredOnItsOwn) {
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(joystick::plug_in(), i);
    CPadInput pad(0, 0, 640, 480);
    // Joysticks 2 and 4 are first seen away from their centres.
    joystick::set(1, 65535, 0, 0);
    joystick::set(3, 0, 65535, 0);
    // Joysticks 1 and 3 have not been set, so they still give the centred reading of a newly
    // plugged in device, and this round centres them alone.
    for (int32_t device = 1; device <= 4; ++device)
        pad.GetDirection(device);
    // The second positions keep joysticks 2 and 4 outside the centring range, at x 65535 and at x
    // 0, so the next round of reads cannot centre them either.
    const uint32_t xs[] = {0, 65535, kCentre, 0};
    const uint32_t ys[] = {kCentre, kCentre, 0, 0};
    for (int id = 0; id < 4; ++id)
        joystick::set(id, xs[id], ys[id], 1u << id);
    const int32_t directions[] = {4, 0, 8, 0}; // joysticks 2 and 4 were never centred
    const int32_t buttons[] = {1, 0, 4, 0};
    for (int32_t device = 1; device <= 4; ++device) {
        SCOPED_TRACE(device);
        EXPECT_EQ(pad.GetDirection(device), directions[device - 1]);
        EXPECT_EQ(pad.GetButtons(device), buttons[device - 1]);
    }
}

TEST(Joystick, AnAbsentOrUnpluggedJoystickReadsNothingAndKeepsItsCentredFlag) {
    CPadInput pad(0, 0, 640, 480);
    EXPECT_EQ(pad.GetDirection(1), 0);
    EXPECT_EQ(pad.GetButtons(1), 0);
    ASSERT_EQ(joystick::plug_in(), 0);
    joystick::set(0, kCentre, kCentre, 0);
    // Sets the centred flag that the rest of the test relies on.
    pad.GetDirection(1);
    joystick::unplug(0);
    EXPECT_EQ(pad.GetDirection(1), 0);
    EXPECT_EQ(pad.GetButtons(1), 0);
    // Plugged in again it counts at once, held left with a button down.
    ASSERT_EQ(joystick::plug_in(), 0);
    joystick::set(0, 0, kCentre, JOY_BUTTON4);
    // No centred reading was taken after plugging in again, so 4 shows that the flag belongs to
    // the pad and outlives both the unplugging and the failed reads.
    EXPECT_EQ(pad.GetDirection(1), 4);
    EXPECT_EQ(pad.GetButtons(1), JOY_BUTTON4);
}

TEST(EnableFlag, WhileZeroThePadAndKeysReadNothingAndAnyOtherValueEnables) {
    ASSERT_EQ(joystick::plug_in(), 0);
    joystick::set(0, kCentre, kCentre, 0);
    CPadInput pad(0, 0, 640, 480);
    CKeyInput keys;
    HeldKeys held{VK_UP, 'Z'};
    // The flag belongs to neither object: one call silences the pad and the key object together.
    SetInputEnabled(0);
    EXPECT_EQ(pad.GetDirection(0), 0);
    EXPECT_EQ(pad.GetButtons(0), 0);
    EXPECT_EQ(keys.GetKey('Z'), 0);
    // Not even seen near its centre while disabled.
    EXPECT_EQ(pad.GetDirection(1), 0);
    // Any non-zero value enables, a negative one included. It also leaves input enabled when the
    // test ends.
    SetInputEnabled(-7);
    EXPECT_EQ(pad.GetDirection(0), 8);
    EXPECT_EQ(pad.GetButtons(0), 0x001);
    EXPECT_EQ(keys.GetKey('Z'), 0x8000);
    joystick::set(0, 0, kCentre, JOY_BUTTON1);
    // The stick is fully left, which would give 4 if the disabled call above had set the centred
    // flag while the stick stood in the middle.
    EXPECT_EQ(pad.GetDirection(1), 0);
    EXPECT_EQ(pad.GetButtons(1), 0);
}

TEST(MoveInRect, StepsByTheKeypadLayoutThenClampsInItsOrderWhateverTheDirection) {
    struct Case {
        const char* name;
        int32_t left, top, right, bottom;
        int32_t direction, x, y, stepX, stepY;
        int32_t wantX, wantY;
    };
    // The point is stepped first and clamped afterwards, so 637 + 3 = 640 stays on the edge and
    // 639 + 3 = 642 comes back to 640. The minimum is applied before the maximum: with left 500
    // and right 100, x goes from 300 to 500 and ends at 100. In the last case INT_MAX + 1 wraps to
    // INT_MIN, which the full-range rectangle leaves as it is.
    const Case cases[] = {
        {"up-left", 0, 0, 640, 480, 7, 100, 100, 3, 5, 97, 95},
        {"up", 0, 0, 640, 480, 8, 100, 100, 3, 5, 100, 95},
        {"up-right", 0, 0, 640, 480, 9, 100, 100, 3, 5, 103, 95},
        {"left", 0, 0, 640, 480, 4, 100, 100, 3, 5, 97, 100},
        {"right", 0, 0, 640, 480, 6, 100, 100, 3, 5, 103, 100},
        {"down-left", 0, 0, 640, 480, 1, 100, 100, 3, 5, 97, 105},
        {"down", 0, 0, 640, 480, 2, 100, 100, 3, 5, 100, 105},
        {"down-right", 0, 0, 640, 480, 3, 100, 100, 3, 5, 103, 105},
        {"no direction", 0, 0, 640, 480, 0, 100, 100, 3, 5, 100, 100},
        {"5 moves nothing", 0, 0, 640, 480, 5, 100, 100, 3, 5, 100, 100},
        {"10 moves nothing", 0, 0, 640, 480, 10, 100, 100, 3, 5, 100, 100},
        {"-1 moves nothing", 0, 0, 640, 480, -1, 100, 100, 3, 5, 100, 100},
        {"the edges are inside", 0, 0, 640, 480, 3, 637, 475, 3, 5, 640, 480},
        {"clamped at the minimum", 0, 0, 640, 480, 7, 2, 4, 3, 5, 0, 0},
        {"clamped at the maximum", 0, 0, 640, 480, 3, 639, 479, 3, 5, 640, 480},
        {"direction 0 pulls a point in", 0, 0, 640, 480, 0, -20, 900, 3, 5, 0, 480},
        {"a negative step goes the other way", 0, 0, 640, 480, 6, 100, 100, -3, 5, 97, 100},
        {"the maximum wins over a larger minimum", 500, 400, 100, 50, 0, 300, 300, 1, 1, 100, 50},
        {"stepping past the 32-bit range wraps", INT_MIN, INT_MIN, INT_MAX, INT_MAX, 3, INT_MAX,
         INT_MAX, 1, 1, INT_MIN, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CPadInput pad(c.left, c.top, c.right, c.bottom);
        // MoveInRect changes the point through its arguments, so it works on copies of the
        // constant case.
        int32_t x = c.x, y = c.y;
        pad.MoveInRect(c.direction, x, y, c.stepX, c.stepY);
        EXPECT_EQ(x, c.wantX);
        EXPECT_EQ(y, c.wantY);
    }
}

} // namespace
