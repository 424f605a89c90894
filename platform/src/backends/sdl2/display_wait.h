// The first thread's wait for the display or a wake, where the display is an X server:
// one poll on the X connection and on an eventfd that other threads write to wake it.
// SDL's own wait wakes the thread through the X server (a message sent to one of our
// windows) and reads the connection several times around every wait, which at 60 frames
// a second is most of what waiting costs.
//
// SDL reads joysticks only when asked (their devices are SDL's, not ours to poll), and its
// own wait pumps the display every millisecond while one is open; this one asks every few
// milliseconds for the joysticks alone to be read then instead (see wait()).
//
// THREADS: wake() from any thread; everything else on the first thread, between SDL calls.
// SDL's own wait stays in use where this one cannot serve: before the first window gives
// the X connection, and on other displays (Wayland).
#pragma once

#include <SDL.h>

#include <chrono>

struct _XDisplay;

namespace kivo::sdl2 {

class DisplayWait {
  public:
    DisplayWait();
    ~DisplayWait();
    DisplayWait(const DisplayWait&) = delete;
    DisplayWait& operator=(const DisplayWait&) = delete;

    // Any thread: makes a wait in progress, or the next one, return.
    void wake();

    // Takes the X connection from an SDL window, the first time one is offered.
    void attach(SDL_Window* window);

    // Whether wait() serves now.
    bool serves() const;

    // What SDL should read after a wait: nothing new, its joysticks (SDL_JoystickUpdate), or
    // the display (SDL_PumpEvents, which reads the joysticks too).
    enum class Look { none, joysticks, display };

    // Returns once the display has input for SDL to pump, SDL has queued events, a wake
    // came, or `timeout_ms` passed (negative: no limit). Flushes what SDL queued for the X
    // server first. Says to pump the display when it has input, or three seconds after the
    // last pump this asked for (SDL looks for new joysticks, and keeps the screen saver
    // off, only when it pumps); to read the joysticks when one is open and four
    // milliseconds have passed since they were last read, so that a reading is never older
    // than that. A wake or an SDL event alone needs neither, so a frame shown costs no
    // reading of the display.
    Look wait(int timeout_ms);

  private:
    // What is due to be read at `now`, and when the next look is (from `now`).
    struct Due {
        Look look = Look::none;
        std::chrono::milliseconds next{0};
    };
    Due due(std::chrono::steady_clock::time_point now) const;
    // Notes a look at `now`, and returns it.
    Look looked(Look look, std::chrono::steady_clock::time_point now);

    int m_wake_fd = -1;
    _XDisplay* m_display = nullptr;
    std::chrono::steady_clock::time_point m_last_look;      // at the display
    std::chrono::steady_clock::time_point m_last_joysticks; // at the joysticks
};

} // namespace kivo::sdl2
