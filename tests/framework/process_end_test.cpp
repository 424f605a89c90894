// How the process ends: cleanly when the window is closed while Main is still running, in
// every way Main can be busy, and through the fatal path of a second application object.
#include <gtest/gtest.h>

#include <cstdio>

#include <testing/wm_panel.h>

#include "test_program.h"

namespace {

enum class Busy { DefaultMain, Pumping, PumpingAndWaiting, FrameWaiting, SpinningOnIsRunning };

struct BusyCase {
    const char* name;
    Busy busy;
};

// Closes its window from the start-up timer as the close box does, while Main keeps busy.
class BusyApp : public CSystem {
  public:
    explicit BusyApp(Busy busy) : busy_(busy) {}

    void OnTimer(int id) override {
        if (id == 0xFFFF) PostMessageA(GetHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
    }
    void Main() override {
        // Reports when Main is left, by return or by the stop exception.
        struct Leaving {
            ~Leaving() {
                std::fputs("Main left\n", stderr);
                left = 1;
            }
        } leaving;
        switch (busy_) {
        case Busy::DefaultMain:
            CSystem::Main();
            break;
        case Busy::Pumping:
            for (;;)
                PumpMessages();
        case Busy::PumpingAndWaiting:
            for (;;)
                PumpMessagesWait();
        case Busy::FrameWaiting:
            for (;;)
                WaitFrame(60);
        case Busy::SpinningOnIsRunning:
            while (IsRunning() != 0) {
            }
            break;
        }
    }

    static inline std::atomic<int> left{0};

  private:
    Busy busy_;
};

class BusyMainTest : public testing::TestWithParam<BusyCase> {};

TEST_P(BusyMainTest, ClosingTheWindowEndsTheRunAndStopsMain) {
    BusyApp app(GetParam().busy);
    EXPECT_EQ(fwtest::RunProgram(), 0);
    EXPECT_FALSE(IsWindow(CSystem::GetHwnd()));
    EXPECT_EQ(BusyApp::left, 1); // before the object goes away with this test
}

TEST_P(BusyMainTest, ThroughProcessExitWithAStaticApplicationObject) {
    const Busy busy = GetParam().busy;
    EXPECT_EXIT(
        {
            static BusyApp app(busy);
            fwtest::RunProgram();
            std::exit(0);
        },
        testing::ExitedWithCode(0), "Main left");
}

INSTANTIATE_TEST_SUITE_P(
    Main, BusyMainTest,
    testing::Values(BusyCase{"DefaultMain", Busy::DefaultMain}, BusyCase{"Pumping", Busy::Pumping},
                    BusyCase{"PumpingAndWaiting", Busy::PumpingAndWaiting},
                    BusyCase{"FrameWaiting", Busy::FrameWaiting},
                    BusyCase{"SpinningOnIsRunning", Busy::SpinningOnIsRunning}),
    [](const testing::TestParamInfo<BusyCase>& param) { return std::string(param.param.name); });

// Prints the boxes shown so far as the exit path runs, in hex, for the death test to match.
void ReportMessageBoxesAtExit() {
    std::atexit([] {
        for (const kivo::panel::MessageBoxShown& box : kivo::panel::message_boxes()) {
            std::string hex;
            for (unsigned char byte : box.text + "|" + box.caption)
                hex += fwtest::Format("%02x", byte);
            std::fprintf(stderr, "box owner=%d type=%u %s\n", box.owner != nullptr, box.type,
                         hex.c_str());
        }
    });
}

TEST(SecondApplicationObject, ShowsTheWarningAndExitsWithCodeZero) {
    // "2つ以上CSystemクラスを使うことはできません。" and "警告" in code page 932.
    const std::string expected = "box owner=0 type=0 "
                                 "3282c288c88fe3435379737465" // 2つ以上CSyste
                                 "6d834e8389835882f08e6782a482b182c682cd82c582ab82dc82b982f18142"
                                 "7c8c788d90"; // |警告
    EXPECT_EXIT(
        {
            ReportMessageBoxesAtExit();
            CSystem first;
            CSystem second;
            std::fputs("constructed twice\n", stderr);
        },
        testing::ExitedWithCode(0), "^" + expected + "\n$");
}

TEST(SecondApplicationObject, IsAllowedOnceTheFirstIsGone) {
    { CSystem first; }
    CSystem second;
    SUCCEED();
}

} // namespace
