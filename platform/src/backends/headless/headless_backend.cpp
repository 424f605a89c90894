/*
 * Runs the platform without a display: time comes from a steady clock, waits sleep on a condition
 * variable, and full-screen frames are copied into memory to be read back. One mutex guards both
 * the wake flag and the stored frame, so a wake or a frame can come from another thread than the
 * one that waits or reads.
 */
#include "backends/headless/headless_backend.h"

#include <chrono>
#include <cstring>

namespace kivo {

std::unique_ptr<Backend> create_backend() {
    return std::make_unique<headless::HeadlessBackend>();
}

namespace headless {

HeadlessBackend::HeadlessBackend() : m_start(std::chrono::steady_clock::now()) {}

BackendCapabilities HeadlessBackend::capabilities() const {
    return {.shows_windows = false, .virtual_clock_allowed = true};
}

Size HeadlessBackend::desktop_size() const {
    return headless::desktop_size;
}

std::uint32_t HeadlessBackend::now_ms() {
    auto elapsed = std::chrono::steady_clock::now() - m_start;
    // The cast keeps the low 32 bits, so the count wraps to 0 after about 49.7 days.
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void HeadlessBackend::wait_for_events(int timeout_ms) {
    std::unique_lock lock(m_mutex);
    // The flag is tested before sleeping, so a wake that came earlier ends the wait at once, and a
    // spurious wake-up does not.
    auto woken = [&] { return m_wake_pending; };
    if (timeout_ms < 0)
        m_woken.wait(lock, woken);
    else
        m_woken.wait_for(lock, std::chrono::milliseconds(timeout_ms), woken);
    // Cleared under the same lock: several wakes before one wait count as one.
    m_wake_pending = false;
}

void HeadlessBackend::wake() {
    {
        std::lock_guard lock(m_mutex);
        m_wake_pending = true;
    }
    m_woken.notify_all();
}

void HeadlessBackend::show_full_screen(const PixelView& view) {
    std::lock_guard lock(m_mutex);
    // A view without pixels means full screen was left.
    if (!view.bits || view.width <= 0 || view.height <= 0) {
        m_frame.reset();
        return;
    }
    // The frame shown last gives its memory to the next one: a show of the same size neither
    // allocates nor clears, it only copies.
    if (!m_frame) m_frame.emplace();
    Frame& frame = *m_frame;
    frame.format = view.format;
    frame.width = view.width;
    frame.height = view.height;
    const std::size_t row_bytes =
        static_cast<std::size_t>(view.width) * view.format.bytes_per_pixel();
    frame.pixels.resize(row_bytes * static_cast<std::size_t>(view.height));
    // Rows are stored without gaps, whatever their spacing in the view: at 640 pixels of 2 bytes,
    // row 3 starts at byte 3840.
    for (int y = 0; y < view.height; ++y)
        std::memcpy(frame.pixels.data() + row_bytes * static_cast<std::size_t>(y), view.row(y),
                    row_bytes);
}

std::optional<Frame> HeadlessBackend::last_full_screen_frame() const {
    std::lock_guard lock(m_mutex);
    return m_frame;
}

HeadlessBackend* headless_backend() {
    return dynamic_cast<HeadlessBackend*>(&backend());
}

} // namespace headless
} // namespace kivo
