// A program set up as the sample sets itself up, for running to its end under faults, and
// the check of how a run ended: which message boxes it showed, what it wrote to the
// debugger, that its window is gone and that it left no object behind (the counts are
// back where they were when its initialisation began).
//
// A case runs in a child process (EXPECT_EXIT), since a failed set-up ends the process
// from inside SetDisplayConfig. The check runs at the child's exit, after the static
// program object has been destroyed, and passes by writing "the run ended cleanly" to
// standard error; on a mismatch it writes what it found and ends the child with code 1.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <framework/system.h>
#include <graphics/xdraw.h>
#include <testing/live_objects.h>
#include <testing/wm_panel.h>
#include <unistd.h>

namespace faults_test {

// The system's texts, code page 932.
inline const std::string xdraw_caption = "XDRAW\x83N\x83\x89\x83X"; // XDRAWクラス
inline const std::string warning_caption = "\x8cx\x8d\x90";         // 警告
// DirectDrawを初期化できません。
inline const std::string cannot_initialise =
    "DirectDraw\x82\xf0\x8f\x89\x8a\xfa\x89\xbb\x82\xc5\x82\xab\x82\xdc\x82\xb9\x82\xf1\x81"
    "B";

// The colour of the box each frame fills BG2 with: pure blue, the same at every depth.
inline constexpr COLORREF box_colour = RGB(0, 0, 255);

// What the program holds when its initialisation begins (its window and its window
// class exist); its end is compared with it.
inline void note_start();

// The sample's set-up: attached to the main window, 640 × 480 at 16 bits with 10 sprite
// surfaces, a 640 × 480 client area; Esc closes, F1 asks for the other screen mode. Main
// draws a frame (a box and a text on BG2, a stamped picture), presents it and then runs
// the case's step for that frame, on the script thread.
class FaultProgram : public CSystem, public XDRAW {
  public:
    using Step = std::function<void(FaultProgram&, int frame)>;
    explicit FaultProgram(Step step = {}) : m_step(std::move(step)) {}

    void OnInit() override {
        note_start();
        AttachWindow(GetHwnd());
        SetDisplayConfig(640, 480, 16, 10);
        SetClientSize(640, 480);
    }
    // The brightness level is a plain member an application sets; below 256 the pass
    // locks the back surface every frame.
    void SetBrightnessForTest(int level) { m_brightness = level; }

    void OnKeyDown(int key) override {
        if (key == VK_ESCAPE) Close();
        if (key == VK_F1) ToggleScreenMode();
    }
    void Main() override {
        for (int frame = 0;; ++frame) {
            FillBox(0, 0, 640, 480, box_colour, XDRAW_TARGET);
            PrintText("SCORE", 100, 0, RGB(255, 255, 255), 16, XDRAW_TARGET, 1);
            FillBox(0, 0, 32, 32, RGB(255, 0, 0), 0);
            StampSprite(200, 200, 32, 32, 0, 0, 0, 0, 0, 1);
            Present();
            if (m_step) m_step(*this, frame);
        }
    }

  private:
    Step m_step;
};

struct BoxShown {
    std::string text;
    std::string caption;
};

struct ExpectedEnd {
    std::vector<BoxShown> boxes;
    // Lines that must appear in the debugger output, in this order (others may come between),
    // each without its newline.
    std::vector<std::string> debug_lines;
};

namespace detail {
inline ExpectedEnd expected;
inline kivo::panel::LiveObjects at_start;

inline void check_end() {
    std::string report; // what the run showed, written out when it went wrong
    bool failed = false;
    auto fault = [&](const std::string& line) {
        report += line;
        failed = true;
    };
    const auto shown = kivo::panel::message_boxes();
    if (shown.size() != expected.boxes.size())
        fault("boxes shown: " + std::to_string(shown.size()) + ", expected " +
              std::to_string(expected.boxes.size()) + "\n");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        report += "box " + std::to_string(i) + ": \"" + shown[i].text + "\" / \"" +
                  shown[i].caption + "\"\n";
        if (i < expected.boxes.size() &&
            (shown[i].text != expected.boxes[i].text ||
             shown[i].caption != expected.boxes[i].caption || (shown[i].type & 0xF) != MB_OK))
            fault("  expected \"" + expected.boxes[i].text + "\" / \"" + expected.boxes[i].caption +
                  "\" with OK alone\n");
    }
    std::size_t next = 0;
    for (const std::string& line : kivo::panel::debug_output())
        if (next < expected.debug_lines.size() && line == expected.debug_lines[next]) ++next;
    if (next < expected.debug_lines.size())
        fault("debug line missing or out of order: \"" + expected.debug_lines[next] + "\"\n");
    if (CSystem::GetHwnd() && IsWindow(CSystem::GetHwnd())) fault("the window is still there\n");
    const kivo::panel::LiveObjects now = kivo::panel::live_objects();
    if (!(now == at_start)) {
        char line[256];
        std::snprintf(line, sizeof line,
                      "objects at the start: GDI %zu, contexts %zu, windows %zu, DirectDraw %d, "
                      "surfaces %d, clippers %d; at the end: %zu, %zu, %zu, %d, %d, %d\n",
                      at_start.gdi_objects, at_start.device_contexts, at_start.windows,
                      at_start.directdraw_objects, at_start.surfaces, at_start.clippers,
                      now.gdi_objects, now.device_contexts, now.windows, now.directdraw_objects,
                      now.surfaces, now.clippers);
        fault(line);
    }
    if (failed) {
        std::fputs(report.c_str(), stderr);
        std::fflush(stderr);
        ::_exit(1);
    }
    std::fputs("the run ended cleanly\n", stderr);
}
} // namespace detail

inline void note_start() {
    detail::at_start = kivo::panel::live_objects();
    // The main window goes with the run; the class and its background brush stay with the
    // process, as classes do.
    --detail::at_start.windows;
}

// In the child, before the program object exists: what the end must look like.
inline void expect_end(ExpectedEnd end) {
    detail::expected = std::move(end);
    // The platform's tables are made on first use and destroyed at exit in the reverse
    // order; made before the check is registered, they outlive it.
    (void)kivo::panel::live_objects();
    (void)kivo::panel::message_boxes();
    (void)kivo::panel::debug_output();
    std::atexit(detail::check_end);
}

// The whole run, entered as the program's entry point enters it.
inline int run_program() {
    char command_line[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
}

} // namespace faults_test
