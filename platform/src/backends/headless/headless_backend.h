// The in-memory desktop every test runs on.
//
// PLATFORM: any; no window is shown to a person.
// LIMITATIONS: it delivers no input of its own: tests report input through the test panel,
// which calls the core's report functions. Window images are not composed here.
// WHAT IT KEEPS: the desktop size (1280 × 960, a 4:3 desktop on which a 640 × 480 window
// with its frame fits with room around it), a monotonic clock (the test panel can switch
// the core to its virtual clock instead), a sticky wake flag for the first thread's waits,
// and a copy of the last full-screen frame it was handed.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>

#include "core/backend.h"

namespace kivo::headless {

inline constexpr Size desktop_size{1280, 960};

// A copy of a full-screen frame: its format, size and rows (pitch = width × bytes).
struct Frame {
    PixelFormat format;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
};

class HeadlessBackend final : public Backend {
  public:
    HeadlessBackend();

    BackendCapabilities capabilities() const override;
    Size desktop_size() const override;
    std::uint32_t now_ms() override;
    void wait_for_events(int timeout_ms) override;
    void wake() override;
    void show_full_screen(const PixelView& frame) override;

    // The last frame show_full_screen was handed; nullopt once full screen has been left.
    std::optional<Frame> last_full_screen_frame() const;

  private:
    const std::chrono::steady_clock::time_point m_start;
    mutable std::mutex m_mutex;
    std::condition_variable m_woken;
    bool m_wake_pending = false;
    std::optional<Frame> m_frame;
};

// The process's backend as the headless one; null when another backend is linked.
HeadlessBackend* headless_backend();

} // namespace kivo::headless
