// Every DirectDraw failure of setting up the surfaces, caused on demand: at the program's
// initialisation, on a switch to full screen and on the way back. Each reaches its box
// titled XDRAWクラス with its own text, the window is destroyed, a failed initialisation
// adds the "cannot initialise" warning, the process ends with exit code 0, and nothing is
// left behind.
#include <chrono>
#include <memory>
#include <optional>

#include <testing/ddraw_panel.h>

#include "fault_program.h"

namespace {

using faults_test::BoxShown;
using faults_test::ExpectedEnd;
using faults_test::FaultProgram;
namespace ddraw_panel = kivo::testing::ddraw;
using ddraw_panel::FailingCall;

// When the failure is planned: before the program starts, after a switch to full screen
// has been asked for, or on the way back from full screen.
enum class When { initialisation, to_full_screen, back_to_window };

struct SetupFailure {
    const char* name;
    When when;
    std::optional<FailingCall> call; // none: every display mode at every depth is refused
    int pass;                        // calls of that kind that go through first
    const char* text;
    friend void PrintTo(const SetupFailure& c, std::ostream* out) { *out << c.name; }
};

// Off-screen surfaces are made in this order: at initialisation the back surface, BG1, BG2
// and one sprite surface (AttachWindow), then the same again with 10 sprite surfaces
// (SetDisplayConfig); in full screen BG1, BG2 and the sprite surfaces.
const SetupFailure setup_failures[] = {
    {"create_object", When::initialisation, FailingCall::create_object, 0,
     "DirectDrawCreateEx FAILED"},
    {"create_object_again", When::initialisation, FailingCall::create_object, 1,
     "DirectDrawCreateEx FAILED"},
    {"cooperative_level", When::initialisation, FailingCall::normal_cooperative_level, 0,
     "SetCooperativeLevel FAILED"},
    {"primary_surface", When::initialisation, FailingCall::primary_surface, 0,
     "CreateSurface FAILED"},
    {"clipper", When::initialisation, FailingCall::clipper, 0, "CreateClipper FAILED"},
    {"back_surface", When::initialisation, FailingCall::offscreen_surface, 0,
     "CreateSurface2 FAILED"},
    {"bg1", When::initialisation, FailingCall::offscreen_surface, 1, "BG-CreateSurface FAILED"},
    {"bg2", When::initialisation, FailingCall::offscreen_surface, 2, "BG-CreateSurface FAILED"},
    {"first_sprite_surface", When::initialisation, FailingCall::offscreen_surface, 3,
     "Sprite-CreateSurface FAILED"},
    {"last_sprite_surface", When::initialisation, FailingCall::offscreen_surface, 16,
     "Sprite-CreateSurface FAILED"},

    {"full_screen_cooperative_level", When::to_full_screen,
     FailingCall::exclusive_cooperative_level, 0, "SetCooperativeLevel FAILED(FULL)"},
    {"every_display_mode", When::to_full_screen, std::nullopt, 0, "SetDisplayMode FAILED(FULL)"},
    {"full_screen_primary_surface", When::to_full_screen, FailingCall::flipping_primary_surface, 0,
     "CreateSurface FAILED(FULL)"},
    {"back_buffer", When::to_full_screen, FailingCall::back_buffer, 0, "GetAttachedSurface FAILED"},
    {"full_screen_bg1", When::to_full_screen, FailingCall::offscreen_surface, 0,
     "BG-CreateSurface FAILED"},
    {"full_screen_bg2", When::to_full_screen, FailingCall::offscreen_surface, 1,
     "BG-CreateSurface FAILED"},
    {"full_screen_sprite_surface", When::to_full_screen, FailingCall::offscreen_surface, 2,
     "Sprite-CreateSurface FAILED(FULL)"},
    {"full_screen_last_sprite_surface", When::to_full_screen, FailingCall::offscreen_surface, 11,
     "Sprite-CreateSurface FAILED(FULL)"},

    // The way back starts by releasing the full-screen set, which sets the normal level.
    {"window_cooperative_level", When::back_to_window, FailingCall::normal_cooperative_level, 1,
     "SetCooperativeLevel FAILED"},
    {"window_primary_surface", When::back_to_window, FailingCall::primary_surface, 0,
     "CreateSurface FAILED"},
    {"window_clipper", When::back_to_window, FailingCall::clipper, 0, "CreateClipper FAILED"},
    {"window_back_surface", When::back_to_window, FailingCall::offscreen_surface, 0,
     "CreateSurface2 FAILED"},
    {"window_sprite_surface", When::back_to_window, FailingCall::offscreen_surface, 5,
     "Sprite-CreateSurface FAILED"},
};

void plan(const SetupFailure& c) {
    if (c.call)
        ddraw_panel::fail(*c.call, {.pass = c.pass});
    else
        ddraw_panel::refuse_all_display_modes();
}

// What the case does between frames: F1 after the first frames (with the failure planned
// just before, when it is the switch's); for the way back, once full screen is running,
// the failure and F1 again. A case whose failure never comes closes the window after a
// while, and so fails on its boxes.
FaultProgram::Step steps_for(const SetupFailure& c) {
    enum class Stage { first_frames, going_full_screen, done };
    auto stage = std::make_shared<Stage>(Stage::first_frames);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    return [c, stage, give_up](FaultProgram& program, int frame) {
        if (*stage == Stage::first_frames && frame == 2 && c.when != When::initialisation) {
            if (c.when == When::to_full_screen) plan(c);
            kivo::panel::press_key(VK_F1);
            *stage = c.when == When::back_to_window ? Stage::going_full_screen : Stage::done;
        }
        if (*stage == Stage::going_full_screen && !program.IsWindowed() &&
            program.AreSurfacesReady()) {
            plan(c);
            kivo::panel::press_key(VK_F1);
            *stage = Stage::done;
        }
        if (std::chrono::steady_clock::now() > give_up) kivo::panel::press_key(VK_ESCAPE);
    };
}

// The child's whole life: what its end must look like, the failure, the run.
[[noreturn]] void run_to_the_end(const SetupFailure& c) {
    ExpectedEnd end;
    end.boxes.push_back({c.text, faults_test::xdraw_caption});
    if (c.when == When::initialisation)
        end.boxes.push_back({faults_test::cannot_initialise, faults_test::warning_caption});
    if (!c.call)
        end.debug_lines = {
            // as the panel keeps them: one line each, without its newline
            // エラーが発生したので強制的に画面モードを変えます。
            "\x83G\x83\x89\x81[\x82\xaa\x94\xad\x90\xb6\x82\xb5\x82\xbd\x82\xcc\x82\xc5\x8b"
            "\xad\x90\xa7\x93I\x82\xc9\x89\xe6\x96\xca\x83\x82\x81[\x83h\x82\xf0\x95\xcf"
            "\x82\xa6\x82\xdc\x82\xb7\x81"
            "B",
            "16bit!",
            "16bit!\x8e\xb8\x94s", // 16bit!失敗
            // このシステムではDirectXが使えません。
            "\x82\xb1\x82\xcc\x83V\x83X\x83"
            "e\x83\x80\x82\xc5\x82\xcd"
            "DirectX\x82\xaa\x8eg\x82\xa6\x82\xdc\x82\xb9\x82\xf1\x81"
            "B",
        };
    faults_test::expect_end(end);
    if (c.when == When::initialisation) plan(c);
    static FaultProgram program(steps_for(c));
    faults_test::run_program();
    std::exit(0);
}

class SetupFailures : public ::testing::TestWithParam<SetupFailure> {};

TEST_P(SetupFailures, ReachTheirBoxAndEndTheRunCleanly) {
    EXPECT_EXIT(run_to_the_end(GetParam()), ::testing::ExitedWithCode(0), "the run ended cleanly");
}

INSTANTIATE_TEST_SUITE_P(Faults, SetupFailures, ::testing::ValuesIn(setup_failures),
                         [](const ::testing::TestParamInfo<SetupFailure>& p) {
                             return std::string(p.param.name);
                         });

} // namespace
