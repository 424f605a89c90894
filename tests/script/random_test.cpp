// The script's random sequence from a fresh generator, and what advances it.
#include <gtest/gtest.h>

#include <script/random.h>

namespace {

// Pins the script's draws to exact numbers counted from the start of the sequence, so these
// expectations hold only when nothing has advanced the generator before the test.
TEST(Random, AFreshGeneratorGivesTheSameSequenceOnEveryRun) {
    EXPECT_EQ(Random(640), 41);
    EXPECT_EQ(Random(480), 227);
    EXPECT_EQ(Random(640), 574);
    EXPECT_EQ(Random(480), 100);
}

TEST(Random, ZeroOrANegativeBoundGivesZeroAndLeavesTheSequenceWhereItWas) {
    for (int32_t n : {0, -1, -640, INT32_MIN})
        EXPECT_EQ(Random(n), 0);
    EXPECT_EQ(Random(640), 41);
    EXPECT_EQ(Random(0), 0);
    EXPECT_EQ(Random(480), 227);
}

TEST(Random, ABoundOfOneGivesZeroButAdvancesTheSequence) {
    // Zero is the only result below one, so the next draw is the proof: 227 is the sequence's
    // second number.
    EXPECT_EQ(Random(1), 0);
    EXPECT_EQ(Random(480), 227);
}

TEST(Random, TheOutputIsFifteenBitsSoLargeBoundsStayBelow32768) {
    for (int i = 0; i < 2000; ++i) {
        const int32_t drawn = Random(INT32_MAX);
        ASSERT_GE(drawn, 0);
        ASSERT_LE(drawn, 0x7FFF);
    }
}

} // namespace
