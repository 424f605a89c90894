// Input polling in a real window: keys held and the pointer moved with real X input read
// in the program's key, pad and mouse objects.
#include <string>

#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

// Starts the probe program on the test's display, learns where its client area lies on the screen
// and puts the pointer inside it. The tests then send X input and wait for the line the probe
// prints when its readings change.
class PollingWindow : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        // A skip in the base SetUp returns only from that function, so without this check the
        // probe would still be started.
        if (IsSkipped()) return;
        m_probe = std::make_unique<Child>(KIVO_INPUT_PROBE, x().display());
        ASSERT_TRUE(probe().wait_for_line("ready")) << probe().error_output();
        // The probe prints its client line before "ready", so the line is already there and the
        // optional holds a value.
        m_client = numbers(*probe().wait_for_line("client "));
        ASSERT_EQ(m_client.size(), 2u);
        ASSERT_TRUE(x().find_window("Input probe"));
        // The keys go to the window under the pointer on a desktop without a window manager.
        move_to_client(20, 20);
    }

    Child& probe() { return *m_probe; }
    void move_to_client(int cx, int cy) {
        ASSERT_TRUE(x().xdotool(
            {"mousemove", std::to_string(m_client[0] + cx), std::to_string(m_client[1] + cy)}));
    }
    bool saw(const std::string& line) { return probe().wait_for_line(line, 5s).has_value(); }

    std::unique_ptr<Child> m_probe;
    std::vector<int> m_client; // x, y
};

TEST_F(PollingWindow, AKeyHeldDownReadsDownInGetKeyAndInThePadUntilLetGo) {
    ASSERT_TRUE(x().xdotool({"keydown", "a"}));
    // 32768 is 0x8000, the value for a key that is down, and 16 is 0x010, the pad's bit for A.
    EXPECT_TRUE(saw("poll key A 32768 Up 0 direction 0 buttons 16 mouse 20 20 0 0"));
    ASSERT_TRUE(x().xdotool({"keydown", "Up"}));
    EXPECT_TRUE(saw("poll key A 32768 Up 32768 direction 8 buttons 16 mouse 20 20 0 0"));
    ASSERT_TRUE(x().xdotool({"keydown", "Left"}));
    EXPECT_TRUE(saw("poll key A 32768 Up 32768 direction 7 buttons 16 mouse 20 20 0 0"));
    // Each release can print a line of its own; the wait below is for the one with everything up.
    ASSERT_TRUE(x().xdotool({"keyup", "a"}));
    ASSERT_TRUE(x().xdotool({"keyup", "Up"}));
    ASSERT_TRUE(x().xdotool({"keyup", "Left"}));
    EXPECT_TRUE(saw("poll key A 0 Up 0 direction 0 buttons 0 mouse 20 20 0 0"));
}

TEST_F(PollingWindow, ThePointerAtAKnownScreenPointGivesTheExactClientPosition) {
    struct Case {
        int x, y;
    };
    // The probe's client area is 320 by 240, so 0, 0 and 319, 239 are its first and last pixels.
    for (const Case& c : {Case{0, 0}, Case{37, 51}, Case{319, 239}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        move_to_client(c.x, c.y);
        EXPECT_TRUE(saw("poll key A 0 Up 0 direction 0 buttons 0 mouse " + std::to_string(c.x) +
                        " " + std::to_string(c.y) + " 0 0"));
    }
    ASSERT_TRUE(x().xdotool({"mousedown", "1"}));
    EXPECT_TRUE(saw("poll key A 0 Up 0 direction 0 buttons 0 mouse 319 239 32768 0"));
    ASSERT_TRUE(x().xdotool({"mouseup", "1"}));
}

} // namespace
