// Faults in the middle of a run: every surface lost between two frames, the desktop's
// depth changing under the window, a device context or a lock refused while the frame is
// drawn. The game goes on (a lost frame is dropped, the next one is shown; a refused call
// draws nothing), closing the window ends the run with exit code 0, and nothing is left
// behind.
#include <chrono>
#include <cstdio>
#include <memory>

#include <testing/ddraw_panel.h>
#include <testing/gdi_panel.h>

#include "fault_program.h"

namespace {

using faults_test::box_colour;
using faults_test::FaultProgram;
namespace ddraw_panel = kivo::testing::ddraw;
using ddraw_panel::FailingCall;

// Ends the child with a message when a case sees the game go wrong mid-run.
[[noreturn]] void wrong(const char* what, int frame) {
    std::fprintf(stderr, "%s (frame %d)\n", what, frame);
    std::fflush(stderr);
    ::_exit(2);
}

// The middle of the client area, where the program's full-frame box shows.
COLORREF shown_colour(FaultProgram& program) {
    return kivo::panel::window_pixel(program.GetWindowHandle(), {320, 240}).value_or(CLR_INVALID);
}

// The step of a case, and the frame after which it closes the window.
struct MidRunFault {
    const char* name;
    std::function<FaultProgram::Step()> make_step;
    friend void PrintTo(const MidRunFault& c, std::ostream* out) { *out << c.name; }
};

constexpr int fault_frame = 5;
constexpr int last_frame = 60;

// Each frame the program fills BG2 with its box colour; the cases check what is shown.
const MidRunFault mid_run_faults[] = {
    {"surfaces_lost",
     [] {
         auto lost_at = std::make_shared<int>(-1);
         return [lost_at](FaultProgram& program, int frame) {
             if (frame == fault_frame) {
                 if (shown_colour(program) != box_colour) wrong("the frame is not shown", frame);
                 // Paint the window over, so that a frame shown afterwards can be told apart.
                 HDC dc = GetDC(program.GetWindowHandle());
                 RECT all{0, 0, 640, 480};
                 HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
                 FillRect(dc, &all, white);
                 DeleteObject(white);
                 ReleaseDC(program.GetWindowHandle(), dc);
                 ddraw_panel::lose_all_surfaces();
                 *lost_at = frame;
             }
             // The frame after the loss is dropped; the one after that is shown.
             if (*lost_at >= 0 && frame == *lost_at + 1 &&
                 shown_colour(program) != RGB(255, 255, 255))
                 wrong("the frame composed on lost surfaces was shown", frame);
             if (*lost_at >= 0 && frame == *lost_at + 2 && shown_colour(program) != box_colour)
                 wrong("no frame is shown after the surfaces were lost", frame);
             if (frame == last_frame) kivo::panel::press_key(VK_ESCAPE);
         };
     }},
    {"desktop_depth_changes",
     [] {
         // A change of the desktop's mode loses every surface, as on the screen it stands for;
         // they cannot be restored in the new format, so the game makes them anew and shows
         // its frames again.
         return [](FaultProgram& program, int frame) {
             if ((frame == fault_frame + 5 || frame == fault_frame + 25) &&
                 shown_colour(program) != box_colour)
                 wrong("no frame is shown after the desktop's depth changed", frame);
             if (frame == fault_frame) {
                 ddraw_panel::set_desktop_depth(16);
                 ddraw_panel::lose_all_surfaces();
             }
             if (frame == fault_frame + 20) {
                 ddraw_panel::set_desktop_depth(32);
                 ddraw_panel::lose_all_surfaces();
             }
             if (frame == last_frame) kivo::panel::press_key(VK_ESCAPE);
         };
     }},
    {"device_context_refused",
     [] {
         return [](FaultProgram&, int frame) {
             if (frame == fault_frame)
                 ddraw_panel::fail(FailingCall::device_context, {.times = -1});
             if (frame == fault_frame + 10) ddraw_panel::clear_failures();
             if (frame == last_frame) kivo::panel::press_key(VK_ESCAPE);
         };
     }},
    {"lock_refused",
     [] {
         return [](FaultProgram& program, int frame) {
             if (frame == fault_frame) {
                 // Brightness below full locks the back surface every frame, and a new key
                 // colour locks a sprite surface to read its native value.
                 program.SetBrightnessForTest(128);
                 ddraw_panel::fail(FailingCall::lock, {.times = -1});
                 program.SetKeyColor(0, RGB(0, 255, 0));
             }
             if (frame == fault_frame + 10) ddraw_panel::clear_failures();
             if (frame == last_frame) kivo::panel::press_key(VK_ESCAPE);
         };
     }},
};

[[noreturn]] void run_to_the_end(const MidRunFault& c) {
    faults_test::expect_end({});
    static FaultProgram program(c.make_step());
    faults_test::run_program();
    std::exit(0);
}

class MidRunFaults : public ::testing::TestWithParam<MidRunFault> {};

TEST_P(MidRunFaults, TheGameGoesOnAndEndsCleanly) {
    EXPECT_EXIT(run_to_the_end(GetParam()), ::testing::ExitedWithCode(0), "the run ended cleanly");
}

INSTANTIATE_TEST_SUITE_P(Faults, MidRunFaults, ::testing::ValuesIn(mid_run_faults),
                         [](const ::testing::TestParamInfo<MidRunFault>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
