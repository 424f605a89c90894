// The first thread's wait for the display or a wake, where the display is an X server:
// one poll on the X connection and on an eventfd that other threads write to wake it.
// SDL's own wait wakes the thread through the X server (a message sent to one of our
// windows) and reads the connection several times around every wait, which at 60 frames
// a second is most of what waiting costs.
//
// THREADS: wake() from any thread; everything else on the first thread, between SDL calls.
// SDL's own wait stays in use where this one cannot serve: before the first window gives
// the X connection, on other displays (Wayland), and while a joystick is open, whose input
// SDL only sees when it polls.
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

    // Returns once the display has input for SDL to pump, SDL has queued events, a wake
    // came, or `timeout_ms` passed (negative: no limit). Flushes what SDL queued for the X
    // server first. Returns whether SDL should pump now: the display has input, or three
    // seconds have passed since the last pump this asked for (SDL looks for new joysticks,
    // and keeps the screen saver off, only when it pumps). A wake or an SDL event alone
    // needs no pump, so a frame shown costs no reading of the display.
    bool wait(int timeout_ms);

  private:
    bool look_due(std::chrono::steady_clock::time_point now);

    int m_wake_fd = -1;
    _XDisplay* m_display = nullptr;
    std::chrono::steady_clock::time_point m_last_look;
};

} // namespace kivo::sdl2
