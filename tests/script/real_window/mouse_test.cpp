// The script's MouseX and MouseY in a real window: the pointer moved to known screen points
// with xdotool reads as the exact client position.
#include <string>

#include "x_fixture.h"

namespace {

using namespace kivo::sdl2_test;

class ScriptWindow : public RealDesktop {
  protected:
    void SetUp() override {
        RealDesktop::SetUp();
        if (IsSkipped()) return;
        m_probe = std::make_unique<Child>(KIVO_SCRIPT_PROBE, x().display());
        ASSERT_TRUE(m_probe->wait_for_line("ready")) << m_probe->error_output();
        m_client = numbers(*m_probe->wait_for_line("client "));
        ASSERT_EQ(m_client.size(), 2u);
        ASSERT_TRUE(x().find_window("Script probe"));
    }

    std::unique_ptr<Child> m_probe;
    std::vector<int> m_client; // x, y
};

TEST_F(ScriptWindow, MouseXAndMouseYGiveTheExactClientPositionOfThePointer) {
    struct Case {
        int x, y;
    };
    for (const Case& c : {Case{0, 0}, Case{123, 45}, Case{639, 479}, Case{320, 17}}) {
        SCOPED_TRACE(::testing::Message() << c.x << ", " << c.y);
        ASSERT_TRUE(x().xdotool(
            {"mousemove", std::to_string(m_client[0] + c.x), std::to_string(m_client[1] + c.y)}));
        EXPECT_TRUE(
            m_probe->wait_for_line("mouse " + std::to_string(c.x) + " " + std::to_string(c.y), 5s));
    }
}

} // namespace
