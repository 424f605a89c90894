/*
 * Creates, changes, queries and removes windows on behalf of callers that do not hold the window
 * manager's lock. Apart from window_exists, the public functions lock state().mutex themselves, so
 * calling one with it held would deadlock. Those that change what is seen on screen follow one
 * pattern: alter the window under the lock, let it go, then invalidate the window or tell the
 * backend. Destruction takes two steps, begin_destroy to claim the window and remove_window to
 * forget it, and the window can still be found between them.
 */
#include "core/wm/windows.h"

#include <algorithm>
#include <cstring>

#include "core/backend.h"
#include "core/base/display.h"
#include "core/wm/menus.h"
#include "core/wm/message_ids.h"
#include "core/wm/painting.h"
#include "core/wm/window_image.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {

ClassResult register_class(WindowClass window_class) {
    // A negative window_extra would become a huge size when create_window converts it to size_t
    // for the extra bytes.
    if (window_class.name.empty() || !window_class.procedure || window_class.window_extra < 0)
        return {0, WmError::bad_parameter};
    std::lock_guard lock(state().mutex);
    // Looked up and added under one hold of the lock, so two threads cannot both register the same
    // name.
    if (find_class(window_class.name)) return {0, WmError::class_exists};
    // The atom is worked out from the count after this push: the first class gets 0xC000, the
    // third 0xC002.
    state().classes.push_back(std::make_shared<WindowClass>(std::move(window_class)));
    // Atoms of registered classes start at 0xC000 on the real system too.
    return {static_cast<std::uint16_t>(0xC000 + state().classes.size() - 1), WmError::none};
}

std::shared_ptr<WindowClass> class_named(std::string_view name) {
    std::lock_guard lock(state().mutex);
    return find_class(name);
}

namespace {

// Limits the size only and leaves the position alone; a negative width or height becomes 0.
Rect within_size_limits(Rect frame) {
    frame.width = std::clamp(frame.width, 0, max_window_side);
    frame.height = std::clamp(frame.height, 0, max_window_side);
    return frame;
}

} // namespace

CreateResult create_window(const NewWindow& request) {
    // Fetched before locking, since a thread's first call takes the same lock to register its
    // queue.
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    auto window_class = find_class(request.class_name);
    if (!window_class) return {0, WmError::no_such_class};
    if (request.style & style::child) return {0, WmError::bad_parameter};
    // The desktop as owner means no owner. This and the checks around it come before anything is
    // added, so a refused request leaves no trace.
    std::uintptr_t owner = request.owner == state().desktop ? 0 : request.owner;
    if (owner != 0 && !find_window(owner)) return {0, WmError::bad_window};
    if (request.menu != 0 && !is_menu(request.menu)) return {0, WmError::bad_menu};
    auto window = std::make_shared<Window>();
    window->window_class = window_class;
    window->title = request.title;
    // The visible bit is held back even when asked for; set_visible sets it together with the
    // visible flag.
    window->style = request.style & ~style::visible;
    window->ex_style = request.ex_style;
    window->frame = within_size_limits(request.frame);
    window->owner = owner;
    window->thread = queue->thread;
    window->queue = queue;
    // Copied from the class, so set_procedure later changes this window alone.
    window->procedure = window_class->procedure;
    window->extra.assign(static_cast<std::size_t>(window_class->window_extra), 0);
    window->instance = request.instance;
    window->menu = request.menu;
    window->enabled = !(request.style & style::disabled);
    std::uintptr_t handle = add_window(window);
    // The image needs the handle, so it can only be made after add_window. The lock is still held,
    // so no other thread can look the window up under it and find the image not yet set.
    window->image =
        std::make_shared<WindowImage>(handle, Size{window->frame.width, window->frame.height},
                                      Display::instance().desktop_format());
    return {handle, WmError::none};
}

std::optional<Window> snapshot(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return std::nullopt;
    // The copy does not follow later changes to the window's own fields, but its shared pointers,
    // such as the image and the queue, still lead to the live objects.
    return *window;
}

// The window table answers under its own lock, which is all one lookup needs; the manager's
// lock is left to the callers that read or change more than the table at once.
bool window_exists(std::uintptr_t handle) {
    return handle != 0 && state().windows.contains(handle);
}

bool window_visible(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    return window && window->visible;
}

std::vector<std::uintptr_t> owned_windows(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    std::vector<std::uintptr_t> owned;
    state().windows.for_each([&](std::uintptr_t h, const std::shared_ptr<Window>& window) {
        // Putting each one at the front gives the reverse of the table's walk order.
        if (window->owner == handle && !window->destroying) owned.insert(owned.begin(), h);
    });
    return owned;
}

std::vector<std::uintptr_t> activation_candidates(std::uintptr_t except) {
    std::lock_guard lock(state().mutex);
    std::vector<std::uintptr_t> result;
    for (std::uintptr_t handle : state().z_order) {
        auto window = find_window(handle);
        // Windows with thread 0, such as the desktop, belong to no thread of the program and
        // cannot be activated. The result keeps the z-order, topmost first.
        if (handle == except || !window || window->thread == 0 || !window->visible ||
            window->destroying || !window->enabled)
            continue;
        result.push_back(handle);
    }
    return result;
}

bool begin_destroy(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    // Tested and set under one hold of the lock, so when destruction is asked for twice, even from
    // within itself, only the first caller gets true and goes on.
    if (!window || window->destroying) return false;
    window->destroying = true;
    return true;
}

void remove_window(std::uintptr_t handle) {
    // A Lock rather than a lock_guard, because forget_window has to release it around its call to
    // the backend.
    Lock lock(state().mutex);
    auto window = find_window(handle);
    if (window) forget_window(lock, *window);
}

FrameChange set_frame(std::uintptr_t handle, Rect frame) {
    FrameChange change;
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        if (!window) return change;
        frame = within_size_limits(frame);
        // Compared after limiting, so asking for more than the maximum when the window is already
        // that large is no resize. A move from 10, 10 to 10, 20 at the same size sets only moved:
        // the backend hears of it, but nothing is repainted.
        change.moved = frame.x != window->frame.x || frame.y != window->frame.y;
        change.sized = frame.width != window->frame.width || frame.height != window->frame.height;
        window->frame = frame;
        // Takes the image's pixel mutex inside the manager's lock, which is the required lock
        // order, and so waits for a write in progress to end.
        if (change.sized && window->image) window->image->resize({frame.width, frame.height});
    }
    if (change.sized) invalidate(handle, std::nullopt, true);
    if (change.moved || change.sized) report_window_to_backend(handle);
    return change;
}

bool set_visible(std::uintptr_t handle, bool visible) {
    bool was;
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        if (!window) return false;
        was = window->visible;
        window->visible = visible;
        if (visible)
            window->style |= style::visible;
        else
            window->style &= ~style::visible;
    }
    // Only the step from hidden to shown asks for a repaint; showing a visible window again does
    // nothing more. The result is the earlier state, and false also stands for a window that is
    // gone.
    if (visible && !was) invalidate(handle, std::nullopt, true);
    if (visible != was) report_window_to_backend(handle);
    return was;
}

namespace {
// Re-lays out the non-client area: the outer rectangle stays, the client area follows.
template <typename Change> bool relayout(std::uintptr_t handle, Change&& change) {
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        if (!window) return false;
        // Runs under the lock, so the change must only touch the window's fields and not call
        // anything that locks the manager.
        change(*window);
    }
    invalidate(handle, std::nullopt, true);
    return true;
}
} // namespace

std::optional<std::uint32_t> set_style(std::uintptr_t handle, std::uint32_t new_style) {
    std::uint32_t old = 0;
    if (!relayout(handle, [&](Window& w) {
            old = w.style;
            // Visibility follows ShowWindow, not the style bits written here.
            w.style = (new_style & ~style::visible) | (w.visible ? style::visible : 0);
        }))
        return std::nullopt;
    return old;
}

// Leaves the z-order as it is; place_on_top is what changes the topmost bit and moves the window
// in one step.
std::optional<std::uint32_t> set_ex_style(std::uintptr_t handle, std::uint32_t ex_style) {
    std::uint32_t old = 0;
    if (!relayout(handle, [&](Window& w) {
            old = w.ex_style;
            w.ex_style = ex_style;
        }))
        return std::nullopt;
    return old;
}

bool set_menu(std::uintptr_t handle, std::uintptr_t menu) {
    return relayout(handle, [&](Window& w) { w.menu = menu; });
}

bool set_title(std::uintptr_t handle, std::string title) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return false;
    window->title = std::move(title);
    return true;
}

std::optional<LONG> read_extra(std::uintptr_t handle, int offset) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    // The sign is tested first because a negative offset would wrap to a huge value in the cast.
    // With 8 extra bytes and a 4-byte LONG, offsets 0 to 4 pass, while 5 would end at byte 9 and
    // is refused.
    if (!window || offset < 0 ||
        static_cast<std::size_t>(offset) + sizeof(LONG) > window->extra.size())
        return std::nullopt;
    LONG value;
    // Copied bytewise, since the offset need not be aligned for a LONG.
    std::memcpy(&value, window->extra.data() + offset, sizeof value);
    return value;
}

std::optional<LONG> write_extra(std::uintptr_t handle, int offset, LONG value) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || offset < 0 ||
        static_cast<std::size_t>(offset) + sizeof(LONG) > window->extra.size())
        return std::nullopt;
    LONG old;
    // Read and replaced under one hold of the lock, so no other write falls between the old value
    // returned and the new one.
    std::memcpy(&old, window->extra.data() + offset, sizeof old);
    std::memcpy(window->extra.data() + offset, &value, sizeof value);
    return old;
}

bool set_procedure(std::uintptr_t handle, Procedure procedure) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window || !procedure) return false;
    window->procedure = procedure;
    return true;
}

bool set_user_data(std::uintptr_t handle, LONG_PTR value) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return false;
    window->user_data = value;
    return true;
}

bool set_enabled(std::uintptr_t handle, bool enabled) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return false;
    window->enabled = enabled;
    if (enabled)
        window->style &= ~style::disabled;
    else
        window->style |= style::disabled;
    return true;
}

void place_on_top(std::uintptr_t handle, std::optional<bool> topmost) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return;
    // The bit has to change before raise_window, which picks the band by it. Without a value the
    // window rises within its present band.
    if (topmost) {
        if (*topmost)
            window->ex_style |= style::ex_topmost;
        else
            window->ex_style &= ~style::ex_topmost;
    }
    raise_window(handle);
}

PositionNews take_position_news(std::uintptr_t handle) {
    std::lock_guard lock(state().mutex);
    auto window = find_window(handle);
    if (!window) return {};
    const Rect client = window->client();
    PositionNews news;
    const Size size{client.width, client.height};
    const Point origin{client.x, client.y};
    // Recording the value while handing it out means each change is given once: after a move
    // without a resize only the origin is filled in, and a second call returns nothing.
    if (window->reported_size != size) news.size = window->reported_size = size;
    if (window->reported_origin != origin) news.origin = window->reported_origin = origin;
    return news;
}

void place_below(std::uintptr_t handle, std::uintptr_t above) {
    std::lock_guard lock(state().mutex);
    auto& order = state().z_order;
    if (handle == above || !find_window(handle)) return;
    // Checked before the erase, so an unknown neighbour cannot leave the window out of the order.
    if (above != 0 && std::find(order.begin(), order.end(), above) == order.end()) return;
    std::erase(order, handle);
    // Searched for after the erase, which shifts positions: placing A below C in A, B, C first
    // gives B, C and then B, C, A. With above 0 the window goes to the bottom.
    auto at = above == 0 ? order.end() : std::find(order.begin(), order.end(), above) + 1;
    order.insert(at, handle);
}

void report_window_to_backend(std::uintptr_t handle) {
    Rect frame;
    bool visible;
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        // Windows of no thread are not reported, just as forget_window does not announce their
        // end.
        if (!window || window->thread == 0) return;
        frame = window->frame;
        visible = window->visible;
    }
    // Called with copies once the lock is released, because the backend may look at the window
    // manager.
    backend().window_changed(handle, frame, visible);
}

} // namespace kivo::wm
