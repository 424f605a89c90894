// The fixture of the tests that need a display: a private Xvfb for each test, skipped when
// none can be started, and small helpers to read what a program says.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <thread>

#include "x_session.h"

namespace kivo::sdl2_test {

// Programs built with a sanitizer draw several times slower, so on a busy machine they may
// miss refreshes: rate tests ask them only for more than half the display's rate.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr int least_frames_of_60 = 30;
#else
inline constexpr int least_frames_of_60 = 59;
#endif

class RealDesktop : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* tool : {"Xvfb", "xdotool", "xwininfo"})
            if (!have_program(tool)) GTEST_SKIP() << tool << " is not installed";
        m_x = std::make_unique<XServer>();
        if (!m_x->running()) GTEST_SKIP() << "no X server could be started";
    }

    XServer& x() { return *m_x; }

    // Starts a desktop window manager (openbox) on the display and waits until it manages
    // it; null when openbox is not installed or does not start.
    std::unique_ptr<Child> start_desktop_manager() {
        if (!have_program("openbox") || !have_program("xprop")) return nullptr;
        auto manager = std::make_unique<Child>("openbox", x().display());
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (x().run({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}).out.find("window id") !=
                std::string::npos)
                return manager;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return nullptr;
    }

    // The numbers among the words of a line ("shown windowed 0 482 416" → 0, 482, 416).
    static std::vector<int> numbers(const std::string& line) {
        std::istringstream in(line);
        std::vector<int> values;
        std::string word;
        while (in >> word) {
            char* end = nullptr;
            const long value = std::strtol(word.c_str(), &end, 10);
            if (end && *end == '\0' && end != word.c_str())
                values.push_back(static_cast<int>(value));
        }
        return values;
    }

    // Clicks the left button at a screen point.
    void click(int x_at, int y_at) {
        ASSERT_TRUE(x().xdotool({"mousemove", std::to_string(x_at), std::to_string(y_at)}));
        ASSERT_TRUE(x().xdotool({"click", "1"}));
    }

  private:
    std::unique_ptr<XServer> m_x;
};

} // namespace kivo::sdl2_test
