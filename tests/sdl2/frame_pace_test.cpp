// Frames at the display's pace on a real X screen: a program that shows a full 640 × 480
// frame flat out (a blit with DDBLT_WAIT in its window, a flip with DDFLIP_WAIT in full
// screen) is held to the display's 60 frames a second in both modes, whether it draws on a
// script thread or, in single-thread mode, on the thread that runs the display.
#include "x_fixture.h"

#include <algorithm>

namespace {

using namespace kivo::sdl2_test;

class FramePace : public RealDesktop, public ::testing::WithParamInterface<const char*> {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        setenv("PRESENT_THREADS", GetParam(), 1);
        m_program = std::make_unique<Child>(KIVO_PRESENT_LOOP, x().display());
        ASSERT_TRUE(m_program->wait_for_line("windowed")) << m_program->error_output();
    }

    // The middle of the next `seconds` once-a-second counts the program gives in `mode`.
    std::optional<int> median_rate(const std::string& mode, int seconds) {
        std::vector<int> rates;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds + 5);
        std::size_t seen = m_program->lines().size();
        while (static_cast<int>(rates.size()) < seconds &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const auto lines = m_program->lines();
            for (; seen < lines.size(); ++seen) {
                const std::string& line = lines[seen];
                if (line.rfind("fps ", 0) == 0 && line.find(" " + mode) != std::string::npos)
                    rates.push_back(numbers(line).at(0));
            }
        }
        if (static_cast<int>(rates.size()) < seconds) return std::nullopt;
        std::sort(rates.begin(), rates.end());
        return rates[rates.size() / 2];
    }

    std::unique_ptr<Child> m_program;
};

TEST_P(FramePace, AFlatOutLoopRunsAtTheDisplaysRateInTheWindowAndInFullScreen) {
    median_rate("windowed", 1); // the first second includes the start
    const auto windowed = median_rate("windowed", 3);
    ASSERT_TRUE(windowed) << m_program->error_output();
    EXPECT_GE(*windowed, least_frames_of_60);
    EXPECT_LE(*windowed, 61);

    auto id = x().find_window("Present");
    ASSERT_TRUE(id);
    ASSERT_TRUE(x().xdotool({"windowfocus", "--sync", *id}));
    ASSERT_TRUE(x().xdotool({"key", "F1"}));
    ASSERT_TRUE(m_program->wait_for_line("fullscreen")) << m_program->error_output();
    median_rate("fullscreen", 1);
    const auto full_screen = median_rate("fullscreen", 3);
    ASSERT_TRUE(full_screen) << m_program->error_output();
    EXPECT_GE(*full_screen, least_frames_of_60);
    EXPECT_LE(*full_screen, 61);
}

INSTANTIATE_TEST_SUITE_P(ThreadModes, FramePace, ::testing::Values("script", "single"),
                         [](const ::testing::TestParamInfo<const char*>& mode) {
                             return std::string(mode.param);
                         });

} // namespace
