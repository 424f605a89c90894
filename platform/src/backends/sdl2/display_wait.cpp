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
constexpr std::chrono::milliseconds look_ms{3000};
// While a joystick is open: a reading at most this old, at a quarter of the wake-ups of
// SDL's own wait, which pumps every millisecond.
constexpr std::chrono::milliseconds joystick_look_ms{4};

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
    return m_display != nullptr;
}

DisplayWait::Due DisplayWait::due(std::chrono::steady_clock::time_point now) const {
    using std::chrono::milliseconds;
    const auto left = [&](std::chrono::steady_clock::time_point last, milliseconds every) {
        return std::max(milliseconds{0},
                        every - std::chrono::duration_cast<milliseconds>(now - last));
    };
    const milliseconds display = left(m_last_look, look_ms);
    if (display.count() == 0) return {Look::display, display};
    if (SDL_NumJoysticks() <= 0) return {Look::none, display};
    const milliseconds joysticks = left(m_last_joysticks, joystick_look_ms);
    if (joysticks.count() == 0) return {Look::joysticks, joysticks};
    return {Look::none, std::min(display, joysticks)};
}

DisplayWait::Look DisplayWait::looked(Look look, std::chrono::steady_clock::time_point now) {
    if (look == Look::display) m_last_look = now;
    if (look != Look::none) m_last_joysticks = now; // a pump reads the joysticks as well
    return look;
}

DisplayWait::Look DisplayWait::wait(int timeout_ms) {
    XFlush(m_display);
    // What Xlib has already read from the connection is for SDL to pump now.
    if (XEventsQueued(m_display, QueuedAlready) > 0)
        return looked(Look::display, std::chrono::steady_clock::now());
    const Due before = due(std::chrono::steady_clock::now());
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) || before.look != Look::none)
        return looked(before.look, std::chrono::steady_clock::now());
    const int next_ms = static_cast<int>(before.next.count());
    if (timeout_ms < 0 || timeout_ms > next_ms) timeout_ms = next_ms;
    pollfd watched[2] = {{ConnectionNumber(m_display), POLLIN, 0}, {m_wake_fd, POLLIN, 0}};
    const int ready = poll(watched, 2, timeout_ms);
    const auto now = std::chrono::steady_clock::now();
    if (ready > 0 && (watched[1].revents & POLLIN)) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto read_back = read(m_wake_fd, &count, sizeof count);
    }
    if (ready > 0 && watched[0].revents != 0) return looked(Look::display, now);
    return looked(due(now).look, now);
}

} // namespace kivo::sdl2
