// The pace of shows: a blit onto the primary surface or a flip hands the display a frame,
// and a show may not run more than one frame ahead of what the display has shown. Before
// a show, every earlier frame must be on the display; a show that asked to wait waits
// until then, one that did not is told the display is still drawing.
//
// Who says what the display has shown depends on the backend:
// - a backend that shows windows reports, after each refresh, how many frames it has
//   handed on (frames_handed at the start of that refresh); the first thread, which runs
//   that backend, has the backend show what is due while one of its own shows waits;
// - the in-memory desktop shows frames at once (shows are not paced), unless a test gives
//   it a refresh rate on the virtual clock: a frame handed at time t is then on the
//   display at the first refresh after t (refreshes at whole multiples of 1000 / rate ms).
// A backend that reports nothing for a while (its thread busy elsewhere) holds no show
// longer than `longest_hold_ms`, so two threads that wait on each other cannot both stop.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>

namespace kivo {

class DisplayPace {
  public:
    static DisplayPace& instance();

    static constexpr std::uint32_t longest_hold_ms = 100;

    // Before a show: true when it may go ahead. With `wait`, waits until it may (or until
    // the calling thread is asked to end); without, answers at once.
    bool before_show(bool wait);
    // After a show has handed its frame (also when nothing of it could be drawn).
    void after_show();

    // For a backend that reports: frames handed so far, and how many the display has shown.
    std::uint64_t frames_handed();
    void report_frames_shown(std::uint64_t shown);

    // Test panel: the in-memory desktop refreshes `hertz` times a second of the platform's
    // clock (a test's virtual clock); 0 makes shows unpaced again.
    void refresh_on_clock(int hertz);

  private:
    enum class Mode { unpaced, reported, virtual_refresh };

    DisplayPace() = default;
    Mode mode(); // with the lock held
    bool wait_for_report(std::unique_lock<std::mutex>& lock, bool wait);
    bool wait_for_refresh(std::unique_lock<std::mutex>& lock, bool wait);

    std::mutex m_mutex;
    std::condition_variable m_reported;
    std::optional<Mode> m_mode; // decided on first use from the backend's capabilities
    std::uint64_t m_handed = 0;
    std::uint64_t m_shown = 0;
    std::chrono::steady_clock::time_point m_handed_at; // the last show's
    int m_hertz = 0;
    std::optional<std::uint32_t> m_on_display_at; // virtual refresh: the last frame's refresh
};

} // namespace kivo
