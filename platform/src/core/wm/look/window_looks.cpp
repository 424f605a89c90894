/*
 * Keeps one look record per window handle in a map behind a single mutex. Reads hand out copies,
 * and writes go through one helper that locks, finds or creates the record and applies a small
 * change. A record lives until forget_look removes it; a setter called after that starts a new one
 * with default values.
 */
#include "core/wm/look/window_looks.h"

#include <map>
#include <mutex>

namespace kivo::wm::look {
namespace {

struct Looks {
    std::mutex mutex;
    std::map<std::uintptr_t, WindowLook> windows;
};

Looks& looks() {
    static Looks* const instance = new Looks;
    return *instance;
}

// `apply` runs with the lock held, so it must not call functions that take this lock again: the
// mutex is not recursive.
template <typename Change> void change(std::uintptr_t window, Change&& apply) {
    std::lock_guard lock(looks().mutex);
    apply(looks().windows[window]);
}

} // namespace

WindowLook look_of(std::uintptr_t window) {
    std::lock_guard lock(looks().mutex);
    auto it = looks().windows.find(window);
    return it == looks().windows.end() ? WindowLook{} : it->second;
}

void set_active_look(std::uintptr_t window, bool active) {
    change(window, [&](WindowLook& look) { look.active = active; });
}

void set_bar_highlight(std::uintptr_t window, std::optional<std::size_t> item, BarHighlight how) {
    change(window, [&](WindowLook& look) {
        look.bar_selected = item;
        // Clearing the item also clears the highlight, whatever `how` says.
        look.bar_highlight = item ? how : BarHighlight::none;
    });
}

void set_pressed_button(std::uintptr_t window, CaptionButton button) {
    change(window, [&](WindowLook& look) { look.pressed = button; });
}

void set_restore_frame(std::uintptr_t window, std::optional<Rect> frame) {
    change(window, [&](WindowLook& look) { look.restore_frame = frame; });
}

void set_drop_down_menu(std::uintptr_t window, std::uintptr_t menu) {
    change(window, [&](WindowLook& look) { look.drop_down_menu = menu; });
}

void add_hidden_owned(std::uintptr_t owner, std::uintptr_t owned) {
    change(owner, [&](WindowLook& look) { look.hidden_owned.push_back(owned); });
}

std::vector<std::uintptr_t> take_hidden_owned(std::uintptr_t owner) {
    std::vector<std::uintptr_t> owned;
    // The swap empties the stored list in the same locked step, so a window added once is handed
    // out once.
    change(owner, [&](WindowLook& look) { owned.swap(look.hidden_owned); });
    return owned;
}

void forget_look(std::uintptr_t window) {
    std::lock_guard lock(looks().mutex);
    looks().windows.erase(window);
}

} // namespace kivo::wm::look
