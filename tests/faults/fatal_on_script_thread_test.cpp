// A fatal set-up failure on the script thread: a program that configures its display from
// Main rather than from OnInit. The boxes are shown as at initialisation, and then the run
// ends through the entry point (WinMain returns 0) instead of the process exiting under
// the running window thread.
#include <testing/ddraw_panel.h>

#include "fault_program.h"

namespace {

namespace ddraw_panel = kivo::testing::ddraw;

class ConfiguredInMain : public CSystem, public XDRAW {
  public:
    void OnInit() override {
        faults_test::note_start();
        AttachWindow(GetHwnd());
        SetClientSize(640, 480);
    }
    void Main() override {
        ddraw_panel::fail(ddraw_panel::FailingCall::create_object, {.pass = 0});
        SetDisplayConfig(640, 480, 16, 10);
        std::fputs("SetDisplayConfig returned after its failure\n", stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
};

[[noreturn]] void run_to_the_end() {
    faults_test::ExpectedEnd end;
    end.boxes = {{"DirectDrawCreateEx FAILED", faults_test::xdraw_caption},
                 {faults_test::cannot_initialise, faults_test::warning_caption}};
    faults_test::expect_end(end);
    static ConfiguredInMain program;
    const int code = faults_test::run_program();
    std::fprintf(stderr, "WinMain returned %d\n", code);
    std::exit(code);
}

TEST(FatalOnTheScriptThread, EndsTheRunThroughTheEntryPoint) {
    EXPECT_EXIT(run_to_the_end(), ::testing::ExitedWithCode(0),
                "WinMain returned 0\nthe run ended cleanly");
}

} // namespace
