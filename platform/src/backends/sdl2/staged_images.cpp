// What other threads hand over for the first thread to show. The new part of a window is
// one bounding rectangle (see staged_images.h).
#include "backends/sdl2/staged_images.h"

#include "core/backend_calls.h"

namespace kivo::sdl2 {

Rect bounding(Rect a, Rect b) {
    if (a.is_empty()) return b;
    if (b.is_empty()) return a;
    return Rect::from_edges(std::min(a.left(), b.left()), std::min(a.top(), b.top()),
                            std::max(a.right(), b.right()), std::max(a.bottom(), b.bottom()));
}

PixelView StagedImage::view() {
    return PixelView{reinterpret_cast<std::uint8_t*>(pixels.data()), size.width, size.height,
                     pitch(), formats::xrgb8888};
}

void copy_pixels(StagedImage& staged, const PixelView& source, Rect part) {
    if (!source.bits || source.width <= 0 || source.height <= 0) return;
    const Rect whole{0, 0, source.width, source.height};
    if (staged.size != Size{source.width, source.height}) {
        // A new size: the old picture means nothing any more, take all of the new one.
        staged.size = {source.width, source.height};
        staged.pixels.assign(
            static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height), 0);
        part = whole;
    }
    part = part.intersected(whole);
    if (part.is_empty()) return;
    backend_calls::convert_pixels(source, {part.x, part.y}, staged.view(), part);
    staged.unshown = bounding(staged.unshown, part);
}

void StagedImages::window_image_changed(std::uintptr_t window, Rect dirty) {
    if (dirty.is_empty()) return;
    std::lock_guard lock(m_mutex);
    Entry& entry = m_windows[window];
    entry.update.window = window;
    entry.changed = bounding(entry.changed, dirty);
}

void StagedImages::window_changed(std::uintptr_t window, Rect frame, bool visible) {
    std::lock_guard lock(m_mutex);
    Entry& entry = m_windows[window];
    entry.update = {window, frame, visible, false};
    entry.update_pending = true;
}

void StagedImages::window_destroyed(std::uintptr_t window) {
    std::lock_guard lock(m_mutex);
    Entry& entry = m_windows[window];
    entry.update = {window, entry.update.frame, false, true};
    entry.update_pending = true;
    entry.changed = {};
}

void StagedImages::full_screen_frame(const PixelView& frame) {
    std::lock_guard lock(m_mutex);
    if (!frame.bits || frame.width <= 0 || frame.height <= 0) {
        m_full_screen.reset();
        return;
    }
    if (!m_full_screen) m_full_screen.emplace();
    copy_pixels(*m_full_screen, frame, Rect{0, 0, frame.width, frame.height});
}

std::vector<WindowUpdate> StagedImages::take_window_updates() {
    std::lock_guard lock(m_mutex);
    std::vector<WindowUpdate> updates;
    for (auto it = m_windows.begin(); it != m_windows.end();) {
        Entry& entry = it->second;
        if (entry.update_pending) {
            updates.push_back(entry.update);
            entry.update_pending = false;
        }
        if (entry.update.destroyed)
            it = m_windows.erase(it);
        else
            ++it;
    }
    return updates;
}

std::optional<Rect> StagedImages::take_changed_part(std::uintptr_t window) {
    std::lock_guard lock(m_mutex);
    auto it = m_windows.find(window);
    if (it == m_windows.end() || it->second.changed.is_empty()) return std::nullopt;
    const Rect part = it->second.changed;
    it->second.changed = {};
    return part;
}

StagedImages::FullScreenState StagedImages::take_full_screen_state() {
    std::lock_guard lock(m_mutex);
    const bool on = m_full_screen.has_value();
    const bool changed = on != m_full_screen_shown_state;
    m_full_screen_shown_state = on;
    return {on, changed};
}

bool StagedImages::show_full_screen_frame(
    bool again, const std::function<void(const StagedImage&, bool fresh)>& show) {
    std::lock_guard lock(m_mutex);
    if (!m_full_screen) return false;
    const bool fresh = !m_full_screen->unshown.is_empty();
    if (!fresh && !again) return false;
    show(*m_full_screen, fresh);
    m_full_screen->unshown = {};
    return true;
}

bool StagedImages::anything_unshown() {
    std::lock_guard lock(m_mutex);
    if (m_full_screen && !m_full_screen->unshown.is_empty()) return true;
    for (const auto& [window, entry] : m_windows)
        if (!entry.changed.is_empty()) return true;
    return false;
}

} // namespace kivo::sdl2
