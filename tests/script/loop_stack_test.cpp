// The loop stack: how counters step, the loop form for each kind of count, giving entries
// back, and the fatal box of a stack too deep.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <framework/system.h>
#include <script/loop_stack.h>
#include <testing/wm_panel.h>

namespace {

TEST(LoopStack, StepLowersTheTopCounterDownToZeroAndLeavesTheOthers) {
    LoopPush(7);
    LoopPush(2);
    EXPECT_EQ(LoopDepth(), 2);
    EXPECT_EQ(LoopTop(), 2);
    LoopStep();
    EXPECT_EQ(LoopTop(), 1);
    LoopStep();
    LoopStep();
    EXPECT_EQ(LoopTop(), 0);
    LoopPop();
    EXPECT_EQ(LoopTop(), 7);
}

TEST(LoopStack, StepChangesNothingOnAnEmptyStackOrATopCounterOfZeroOrBelow) {
    LoopStep();
    EXPECT_EQ(LoopDepth(), 0);
    EXPECT_EQ(LoopTop(), 0);
    LoopPush(0);
    LoopStep();
    EXPECT_EQ(LoopTop(), 0);
    LoopPush(-3);
    LoopStep();
    EXPECT_EQ(LoopTop(), -3);
    EXPECT_EQ(LoopDepth(), 2);
}

TEST(LoopStack, PopOnAnEmptyStackDoesNothing) {
    LoopPop();
    EXPECT_EQ(LoopDepth(), 0);
    LoopPush(4);
    LoopPop();
    LoopPop();
    EXPECT_EQ(LoopDepth(), 0);
}

// How many passes the loop form makes with a count, stopping at `limit`.
int Passes(int32_t count, int limit) {
    int passes = 0;
    LoopPush(count);
    do {
        if (++passes == limit) break;
    } while (LoopNext(count));
    LoopPop();
    return passes;
}

TEST(LoopForm, ACountOfNRunsNPassesAndACountOfZeroRunsForever) {
    struct Case {
        int32_t count;
        int passes;
    };
    const Case cases[] = {{1, 1}, {3, 3}, {99, 99}, {-2, 1}, {0, 5000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Passes(c.count, 5000), c.passes);
        EXPECT_EQ(LoopDepth(), 0);
    }
}

TEST(LoopForm, NestedLoopsEachCountOnTheirOwnEntry) {
    int inner = 0, outer = 0;
    LoopPush(3);
    do {
        ++outer;
        LoopPush(4);
        do {
            ++inner;
        } while (LoopNext(4));
        LoopPop();
    } while (LoopNext(3));
    LoopPop();
    EXPECT_EQ(outer, 3);
    EXPECT_EQ(inner, 12);
    EXPECT_EQ(LoopDepth(), 0);
}

// A text's bytes in hex, which the death test's pattern can match.
std::string Hex(const std::string& text) {
    std::string hex;
    char digits[3];
    for (unsigned char byte : text) {
        std::snprintf(digits, sizeof digits, "%02x", byte);
        hex += digits;
    }
    return hex;
}

// Tells the parent, at exit, what the process's message boxes said.
void ReportBoxesAtExit() {
    std::atexit([] {
        for (const auto& box : kivo::panel::message_boxes())
            std::fprintf(stderr, "box owner %p type %u caption %s text %s\n",
                         static_cast<void*>(box.owner), box.type, Hex(box.caption).c_str(),
                         Hex(box.text).c_str());
        std::fputs("exited\n", stderr);
    });
}

// "エラー" and "ループのネストが多すぎます。" in code page 932.
constexpr char kBoxPattern[] =
    "^depth 99\nbox owner \\(nil\\) type 0 caption 83478389815b text "
    "838b815b837682cc836c8358836782aa91bd82b782ac82dc82b78142\nexited\n$";

TEST(LoopStackDeathTest, The99thPushFitsAndThe100thShowsItsBoxAndExitsWithZero) {
    EXPECT_EXIT(
        {
            ReportBoxesAtExit();
            for (int i = 0; i < 99; ++i)
                LoopPush(i);
            std::fprintf(stderr, "depth %d\n", LoopDepth());
            LoopPush(99);
            std::fputs("returned\n", stderr);
            std::_Exit(3);
        },
        ::testing::ExitedWithCode(0), kBoxPattern);
}

// A program's main script that nests loops without end, on the script thread while the
// window thread runs; the program may refuse to close.
class NestingApp : public CSystem {
  public:
    explicit NestingApp(int closes) : m_closes(closes) {}
    int OnClose() override { return m_closes; }
    void Main() override {
        for (;;)
            LoopPush(0);
    }

  private:
    int m_closes;
};

class RunningProgramDeathTest : public ::testing::TestWithParam<int> {};

TEST_P(RunningProgramDeathTest, ScriptNestingTooDeepShowsTheBoxAndTheProcessEndsWithZero) {
    const int closes = GetParam();
    EXPECT_EXIT(
        {
            ReportBoxesAtExit();
            static NestingApp app(closes);
            // As the program's entry point does.
            char commandLine[] = "";
            std::exit(WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT));
        },
        ::testing::ExitedWithCode(0),
        "^box owner \\(nil\\) type 0 caption 83478389815b text "
        "838b815b837682cc836c8358836782aa91bd82b782ac82dc82b78142\nexited\n$");
}

INSTANTIATE_TEST_SUITE_P(OnClose, RunningProgramDeathTest, ::testing::Values(1, 0),
                         [](const ::testing::TestParamInfo<int>& closes) {
                             return closes.param == 1 ? "Accepts" : "Refuses";
                         });

TEST(LoopStackDeathTest, EntriesGivenBackMakeRoomAgain) {
    EXPECT_EXIT(
        {
            for (int round = 0; round < 3; ++round) {
                for (int i = 0; i < 99; ++i)
                    LoopPush(i);
                for (int i = 0; i < 99; ++i)
                    LoopPop();
            }
            std::fputs("all rounds fitted\n", stderr);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "all rounds fitted");
}

} // namespace
