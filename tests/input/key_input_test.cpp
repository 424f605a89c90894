// Single keys: the down bit, the foreground test, and key codes of 128 and up.
#include <gtest/gtest.h>

#include <input/input.h>

#include "input_window.h"

namespace {

using input_test::HeldKeys;

TEST(Keys, AKeyReadsItsDownBitWhileTheWindowIsInFront) {
    CKeyInput keys;
    keys.SetHwnd(input_test::MakeWindow());
    for (int key : {int{'A'}, int{'7'}, VK_UP, VK_F1, VK_F16, VK_SPACE}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(keys.GetKey(static_cast<char>(key)), 0);
        HeldKeys held{key};
        EXPECT_EQ(keys.GetKey(static_cast<char>(key)), 0x8000);
    }
}

TEST(Keys, CodesFrom128ReadTheirOwnKeys) {
    CKeyInput keys;
    // 0xBA and 0xDE are keys of their own; as signed characters they are negative.
    HeldKeys held{0xBA};
    EXPECT_EQ(keys.GetKey(static_cast<char>(0xBA)), 0x8000);
    EXPECT_EQ(keys.GetKey(static_cast<char>(0xDE)), 0);
    EXPECT_EQ(keys.GetKey(static_cast<char>(0x3A)), 0); // 0xBA less its sign bit
}

TEST(Keys, WithAnotherProgramInFrontNoKeyCountsUnlessNoWindowIsSet) {
    CKeyInput bound;
    bound.SetHwnd(input_test::MakeWindow());
    CKeyInput unbound;
    HeldKeys held{'Q'};
    kivo::panel::activate_other_application();
    input_test::Pump();
    EXPECT_EQ(bound.GetKey('Q'), 0);
    EXPECT_EQ(unbound.GetKey('Q'), 0x8000);
}

} // namespace
