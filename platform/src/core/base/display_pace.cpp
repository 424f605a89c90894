#include "core/base/display_pace.h"

#include <chrono>

#include "core/backend.h"
#include "core/kernel/clock.h"
#include "core/kernel/threads.h"

namespace kivo {
namespace {

// How often a thread held for the display looks whether it has been asked to end.
constexpr auto termination_poll = std::chrono::milliseconds(50);

// The first refresh strictly after `now` (refreshes at whole multiples of 1000 / hertz ms,
// rounded up to the millisecond).
std::uint32_t next_refresh_after(std::uint32_t now, int hertz) {
    const auto rate = static_cast<std::uint64_t>(hertz);
    const std::uint64_t refresh = std::uint64_t{now} * rate / 1000 + 1;
    return static_cast<std::uint32_t>((refresh * 1000 + rate - 1) / rate);
}

bool reached(std::uint32_t now, std::uint32_t time) {
    return static_cast<std::int32_t>(now - time) >= 0;
}

} // namespace

DisplayPace& DisplayPace::instance() {
    // Never destroyed: a script thread may still be showing frames while the process exits.
    static DisplayPace* const pace = new DisplayPace;
    return *pace;
}

DisplayPace::Mode DisplayPace::mode() {
    if (!m_mode)
        m_mode = backend().capabilities().reports_shown_frames ? Mode::reported : Mode::unpaced;
    return *m_mode;
}

bool DisplayPace::before_show(bool wait) {
    std::unique_lock lock(m_mutex);
    switch (mode()) {
    case Mode::unpaced:
        return true;
    case Mode::reported:
        return wait_for_report(lock, wait);
    case Mode::virtual_refresh:
        return wait_for_refresh(lock, wait);
    }
    return true;
}

bool DisplayPace::wait_for_report(std::unique_lock<std::mutex>& lock, bool wait) {
    const auto let_go = m_handed_at + std::chrono::milliseconds(longest_hold_ms);
    const bool first_thread = kernel::is_first_thread();
    while (m_shown < m_handed) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= let_go || kernel::termination_requested()) return true;
        if (first_thread) {
            // The display is shown by this very thread: have the backend show what is due.
            const auto most = std::chrono::duration_cast<std::chrono::milliseconds>(let_go - now);
            lock.unlock();
            backend().show_frames_while_waiting(wait ? static_cast<int>(most.count()) + 1 : 0);
            lock.lock();
            if (!wait) return m_shown >= m_handed;
        } else {
            if (!wait) return false;
            m_reported.wait_until(lock, std::min(let_go, now + termination_poll));
        }
    }
    return true;
}

bool DisplayPace::wait_for_refresh(std::unique_lock<std::mutex>& lock, bool wait) {
    while (m_on_display_at) {
        const std::uint32_t now = kernel::now_ms();
        if (reached(now, *m_on_display_at)) break;
        if (!wait) return false;
        const std::uint32_t left = *m_on_display_at - now;
        lock.unlock();
        const bool go_on = kernel::sleep_for(left);
        lock.lock();
        if (!go_on) return true; // asked to end: its next call into the platform ends it
    }
    return true;
}

void DisplayPace::after_show() {
    bool wake = false;
    {
        std::lock_guard lock(m_mutex);
        ++m_handed;
        m_handed_at = std::chrono::steady_clock::now();
        switch (mode()) {
        case Mode::unpaced:
            m_shown = m_handed;
            break;
        case Mode::reported:
            wake = true;
            break;
        case Mode::virtual_refresh:
            m_on_display_at = next_refresh_after(kernel::now_ms(), m_hertz);
            break;
        }
    }
    // The backend comes round at its next refresh even when the show drew nothing.
    if (wake) backend().wake();
}

std::uint64_t DisplayPace::frames_handed() {
    std::lock_guard lock(m_mutex);
    return m_handed;
}

void DisplayPace::report_frames_shown(std::uint64_t shown) {
    {
        std::lock_guard lock(m_mutex);
        if (shown <= m_shown) return;
        m_shown = std::min(shown, m_handed);
    }
    m_reported.notify_all();
}

void DisplayPace::refresh_on_clock(int hertz) {
    std::lock_guard lock(m_mutex);
    m_hertz = hertz;
    m_on_display_at.reset();
    m_shown = m_handed;
    m_mode = hertz > 0 ? Mode::virtual_refresh : Mode::unpaced;
}

} // namespace kivo
