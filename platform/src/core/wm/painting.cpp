/*
 * Tracks which part of each window needs repainting, as one optional rectangle and an erase flag
 * on the Window, both guarded by state().mutex. Invalidating grows the rectangle and wakes the
 * window's thread, whose retrieval then finds a paint; validating or taking the update shrinks or
 * clears it, which ends those paints.
 */
#include "core/wm/painting.h"

#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

// `from` less `cut` when that is still a rectangle; `from` unchanged otherwise.
Rect subtract(const Rect& from, const Rect& cut) {
    // A strip comes off only if the overlap spans the full width or height and touches an edge:
    // cutting rows 0 to 30 from a 100 by 100 square leaves rows 30 to 100.
    Rect overlap = from.intersected(cut);
    if (overlap.is_empty()) return from;
    bool full_width = overlap.left() == from.left() && overlap.right() == from.right();
    bool full_height = overlap.top() == from.top() && overlap.bottom() == from.bottom();
    if (full_width && full_height) return {};
    if (full_width && overlap.top() == from.top())
        return Rect::from_edges(from.left(), overlap.bottom(), from.right(), from.bottom());
    if (full_width && overlap.bottom() == from.bottom())
        return Rect::from_edges(from.left(), from.top(), from.right(), overlap.top());
    if (full_height && overlap.left() == from.left())
        return Rect::from_edges(overlap.right(), from.top(), from.right(), from.bottom());
    if (full_height && overlap.right() == from.right())
        return Rect::from_edges(from.left(), from.top(), overlap.left(), from.bottom());
    // A corner, a hole or a middle band would leave no single rectangle, so everything stays
    // invalid: better to repaint too much than to lose a part.
    return from;
}

} // namespace

bool invalidate(std::uintptr_t handle, std::optional<Rect> rect, bool erase) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || window->thread == 0) return false;
    const Rect client = window->client();
    const Rect whole{0, 0, client.width, client.height};
    Rect added = rect ? rect->intersected(whole) : whole;
    if (added.is_empty()) return true;
    // Two 10 by 10 areas at (0, 0) and (90, 90) become one of 100 by 100.
    window->update = window->update.value_or(Rect{}).united(added);
    window->erase_pending = window->erase_pending || erase;
    if (window->queue) wake(*window->queue);
    return true;
}

bool validate(std::uintptr_t handle, std::optional<Rect> rect) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return false;
    if (!window->update) return true;
    Rect left = rect ? subtract(*window->update, *rect) : Rect{};
    if (left.is_empty()) {
        window->update.reset();
        window->erase_pending = false;
    } else {
        window->update = left;
    }
    return true;
}

std::optional<Update> current_update(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || !window->update) return std::nullopt;
    return Update{*window->update, window->erase_pending};
}

std::optional<Update> take_update(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || !window->update) return std::nullopt;
    // Copied and cleared under one lock, so an invalidation from another thread is either included
    // here or left for the next paint.
    Update update{*window->update, window->erase_pending};
    window->update.reset();
    window->erase_pending = false;
    return update;
}

} // namespace kivo::wm
