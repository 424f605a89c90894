// The first thread's wait on the X connection and a wake eventfd (see display_wait.h).
#include "backends/sdl2/display_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace kivo::sdl2 {
namespace {

// SDL looks for new joysticks every three seconds while it waits; so does this wait.
constexpr int joystick_look_ms = 3000;

} // namespace

DisplayWait::DisplayWait() : m_wake_fd(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

DisplayWait::~DisplayWait() {
    if (m_wake_fd >= 0) close(m_wake_fd);
}

void DisplayWait::wake() {
    if (m_wake_fd < 0) return;
    const std::uint64_t one = 1;
    // Only a full counter refuses the write, and a full counter wakes the wait anyway.
    [[maybe_unused]] const auto written = write(m_wake_fd, &one, sizeof one);
}

void DisplayWait::attach(SDL_Window* window) {
    if (m_display || m_wake_fd < 0 || !window) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        m_display = info.info.x11.display;
}

bool DisplayWait::serves() const {
    return m_display && SDL_NumJoysticks() <= 0;
}

void DisplayWait::wait(int timeout_ms) {
    XFlush(m_display);
    // What SDL has queued, or Xlib has already read from the connection, is there now.
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || XEventsQueued(m_display, QueuedAlready) > 0)
        return;
    if (SDL_WasInit(SDL_INIT_JOYSTICK) && (timeout_ms < 0 || timeout_ms > joystick_look_ms))
        timeout_ms = joystick_look_ms;
    pollfd watched[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake_fd, POLLIN, 0}};
    if (poll(watched, 2, timeout_ms) <= 0) return; // the time is up, or a signal came
    if (watched[1].revents & POLLIN) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read_back = read(m_wake_fd, &count, sizeof count);
    }
}

} // namespace kivo::sdl2
