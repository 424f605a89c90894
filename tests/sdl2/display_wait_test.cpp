// The first thread's wait on the X connection: it ends for a wake from any thread (also one
// that came before it), for input the display sends, for what SDL has queued already, and
// when its time is up, and asks for a pump of the display only for the display's input and
// every three seconds, and for the joysticks to be read every few milliseconds while one is
// open; where the display is not an X server, it leaves waiting to SDL.
// A wait that fails to end shows as the test's time limit.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <thread>

#include "backends/sdl2/display_wait.h"
#include "sdl_on_x.h"

// SDL opens the session bus beside the display, and the bus library keeps an allocation
// to the process's end (as lsan_suppressions.txt says for the programs); here the test's
// own process holds SDL.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

namespace {

using kivo::sdl2::DisplayWait;
using Look = DisplayWait::Look;
using namespace std::chrono_literals;

class DisplayWaitOnX : public kivo::sdl2_test::SdlOnX {
  protected:
    void SetUp() override {
        SdlOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_window = SDL_CreateWindow("Waiting", 10, 10, 64, 48, SDL_WINDOW_SHOWN);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        EXPECT_FALSE(m_wait.serves()) << "no X connection is known before a window gives it";
        m_wait.attach(m_window);
        ASSERT_TRUE(m_wait.serves());
        EXPECT_EQ(m_wait.wait(0), Look::display) << "the first wait takes a look at the display";
        settle();
    }
    void TearDown() override {
        if (m_window) SDL_DestroyWindow(m_window);
        SdlOnX::TearDown();
    }

    // Takes what the display sends about the new window (its mapping, exposure, focus)
    // until it has been quiet for a while.
    void settle() {
        do {
            SDL_PumpEvents();
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        } while (m_wait.wait(200) != Look::none);
    }

    SDL_Window* m_window = nullptr;
    DisplayWait m_wait;
};

TEST_F(DisplayWaitOnX, AWakeEndsTheWaitWhetherItCameBeforeOrDuringIt) {
    m_wait.wake();
    EXPECT_EQ(m_wait.wait(-1), Look::none) << "a wake needs no pump";

    std::thread waker([&] {
        std::this_thread::sleep_for(50ms);
        m_wait.wake();
    });
    EXPECT_EQ(m_wait.wait(-1), Look::none);
    waker.join();
}

TEST_F(DisplayWaitOnX, InputFromTheDisplayEndsTheWaitAndIsThereToPump) {
    const auto id = x().find_window("Waiting");
    ASSERT_TRUE(id);
    std::thread mover([&] {
        std::this_thread::sleep_for(50ms);
        x().xdotool({"windowmove", *id, "200", "150"});
    });
    bool moved = false;
    for (int waits = 0; waits < 20 && !moved; ++waits) {
        if (m_wait.wait(-1) != Look::display) continue;
        SDL_PumpEvents();
        SDL_Event event;
        while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0)
            moved = moved ||
                    (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_MOVED);
    }
    mover.join();
    EXPECT_TRUE(moved);
}

TEST_F(DisplayWaitOnX, WhatSdlHasQueuedEndsTheWaitAtOnce) {
    SDL_Event event{};
    event.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    EXPECT_EQ(m_wait.wait(-1), Look::none) << "what is queued is taken without a pump";
    EXPECT_TRUE(SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT));
}

TEST_F(DisplayWaitOnX, TheTimeUpEndsTheWaitAndEveryThreeSecondsItAsksForALook) {
    EXPECT_EQ(m_wait.wait(0), Look::none);
    EXPECT_EQ(m_wait.wait(30), Look::none);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(m_wait.wait(-1), Look::display) << "a wait without a limit ends for the next look";
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
}

// SDL reads a joystick only when asked: while one is open, the wait asks within a few
// milliseconds for the joysticks (not the display) to be read, which brings the stick's new
// reading; once it is gone, looks are three seconds apart again.
TEST_F(DisplayWaitOnX, WhileAJoystickIsOpenItAsksForALookEveryFewMilliseconds) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 2, 2, 0);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* stick = SDL_JoystickOpen(index);
    ASSERT_NE(stick, nullptr) << SDL_GetError();
    EXPECT_TRUE(m_wait.serves());
    SDL_JoystickSetVirtualAxis(stick, 0, 32767);
    for (int look = 0; look < 3; ++look) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(m_wait.wait(-1), Look::joysticks)
            << "a wait without a limit ends for the joysticks' look, and only theirs";
        EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
        SDL_JoystickUpdate();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    EXPECT_EQ(SDL_JoystickGetAxis(stick, 0), 32767) << "reading the joysticks read the stick";

    SDL_JoystickClose(stick);
    SDL_JoystickDetachVirtual(index);
    settle();
    EXPECT_EQ(m_wait.wait(30), Look::none) << "no joystick: no look within 30 ms";
}

TEST(DisplayWait, LeavesWaitingToSdlOnADisplayOtherThanX) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    setenv("SDL_VIDEO_EGL_DRIVER", "no-such-library.so", 1);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("", 0, 0, 40, 30, SDL_WINDOW_BORDERLESS);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    DisplayWait wait;
    wait.attach(window);
    wait.attach(nullptr);
    EXPECT_FALSE(wait.serves());
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

} // namespace
