// The first thread's wait on the X connection and a wake eventfd (see display_wait.h).
#include "backends/sdl2/display_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>

namespace kivo::sdl2 {
namespace {

// SDL looks for new joysticks every three seconds while it waits; so does this wait.
constexpr int look_ms = 3000;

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

bool DisplayWait::look_due(std::chrono::steady_clock::time_point now) {
    if (now - m_last_look < std::chrono::milliseconds(look_ms)) return false;
    m_last_look = now;
    return true;
}

bool DisplayWait::wait(int timeout_ms) {
    XFlush(m_display);
    // What Xlib has already read from the connection is for SDL to pump now.
    if (XEventsQueued(m_display, QueuedAlready) > 0) {
        m_last_look = std::chrono::steady_clock::now();
        return true;
    }
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        return look_due(std::chrono::steady_clock::now());
    const auto since_look = std::chrono::steady_clock::now() - m_last_look;
    const int look_in = static_cast<int>(std::max<std::int64_t>(
        0, look_ms - std::chrono::duration_cast<std::chrono::milliseconds>(since_look).count()));
    if (timeout_ms < 0 || timeout_ms > look_in) timeout_ms = look_in;
    pollfd watched[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake_fd, POLLIN, 0}};
    const int ready = poll(watched, 2, timeout_ms);
    const auto now = std::chrono::steady_clock::now();
    if (ready > 0 && (watched[1].revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read_back = read(m_wake_fd, &count, sizeof count);
    }
    if (ready > 0 && watched[0].revents != 0) {
        m_last_look = now;
        return true;
    }
    return look_due(now);
}

} // namespace kivo::sdl2
