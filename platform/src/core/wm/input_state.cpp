/*
 * Turns reported keys, mouse moves and button changes into posted input messages, and keeps the
 * key, cursor and capture state behind them. Reports update the asynchronous key table at once,
 * while note_key_message updates a thread queue's own table, so the two can differ for a while.
 * Mouse input is posted raw with its screen position; resolve_mouse_input later hit-tests it and
 * turns it into a client or non-client message. The window manager's lock guards the shared state
 * and is released before a window procedure is called.
 */
#include "core/wm/input_state.h"

#include <algorithm>

#include "core/kernel/clock.h"
#include "core/wm/activation.h"
#include "core/wm/message_ids.h"
#include "core/wm/messaging.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {
namespace {

// Virtual keys the input state reads, under the core's names.
constexpr int key_left_button = 0x01;
constexpr int key_right_button = 0x02;
constexpr int key_middle_button = 0x04;
constexpr int key_shift = 0x10;
constexpr int key_control = 0x11;
constexpr int key_alt = 0x12;
constexpr int key_caps_lock = 0x14;
constexpr int key_f10 = 0x79;

constexpr std::uint8_t down_bit = 0x80;
// This bit has two meanings: in the async table, pressed since the last read; in a queue's key
// table, the toggle state, as for Caps Lock.
constexpr std::uint8_t pressed_bit = 0x01;

// The key tables are indexed directly by key, so the public functions check this first.
bool valid_key(int key) {
    return key >= 0 && key < 256;
}

LPARAM point_lparam(Point p) {
    return static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.x)) |
                               (static_cast<std::uint32_t>(static_cast<std::uint16_t>(p.y)) << 16));
}

// The button flags of mouse messages (MK_*), from the async state.
WPARAM button_flags_locked() {
    const auto& keys = state().async_keys;
    WPARAM flags = 0;
    if (keys[key_left_button] & down_bit) flags |= 0x0001;
    if (keys[key_right_button] & down_bit) flags |= 0x0002;
    if (keys[key_shift] & down_bit) flags |= 0x0004;
    if (keys[key_control] & down_bit) flags |= 0x0008;
    if (keys[key_middle_button] & down_bit) flags |= 0x0010;
    return flags;
}

// Capture wins over position, so a drag keeps reaching its window after the cursor leaves it. Over
// the other application's window the result is 0 and the input is dropped.
std::uintptr_t mouse_target_locked() {
    State& s = state();
    if (s.capture != 0) return s.capture;
    std::uintptr_t handle = window_at(s.cursor);
    return handle == s.other_application ? 0 : handle;
}

// Leaves lparam unset: the position travels in m.cursor, in screen coordinates, until
// resolve_mouse_input knows which part of the window was hit.
void post_mouse_locked(std::uint32_t raw_message) {
    std::uintptr_t target = mouse_target_locked();
    if (target == 0) return;
    Message m;
    m.message = raw_message;
    m.time = kernel::now_ms();
    m.cursor = state().cursor;
    m.input = InputKind::mouse;
    // Taken at report time. report_mouse_button updates the table before posting, so a press
    // carries its own button's flag and a release does not.
    m.wparam = button_flags_locked();
    post_input_locked(target, m);
}

// The distance of a button message from the mouse move message. The non-client messages are spaced
// alike, so resolve_mouse_input can reuse it: WM_LBUTTONDOWN is WM_MOUSEMOVE + 1, and
// WM_NCLBUTTONDOWN is WM_NCMOUSEMOVE + 1.
std::uint32_t button_offset(MouseButton button, bool down) {
    switch (button) {
    case MouseButton::left:
        return down ? msg::left_down_offset : msg::left_up_offset;
    case MouseButton::right:
        return down ? msg::right_down_offset : msg::right_up_offset;
    case MouseButton::middle:
        return down ? msg::middle_down_offset : msg::middle_up_offset;
    }
    return 0;
}

int button_key(MouseButton button) {
    switch (button) {
    case MouseButton::left:
        return key_left_button;
    case MouseButton::right:
        return key_right_button;
    case MouseButton::middle:
        return key_middle_button;
    }
    return key_left_button;
}

} // namespace

void report_key(int key, bool down, std::optional<std::uint8_t> typed) {
    if (!valid_key(key)) return;
    std::lock_guard lock(state().mutex);
    State& s = state();
    // Read before the table changes, as bit 30 below has to tell a repeat from a first press.
    const bool was_down = (s.async_keys[key] & down_bit) != 0;
    if (down) {
        // The pressed bit outlives the release, so a short tap between two reads of the key is not
        // lost.
        s.async_keys[key] |= down_bit | pressed_bit;
    } else {
        s.async_keys[key] &= static_cast<std::uint8_t>(~down_bit);
    }
    // Read after the update, so Alt counts as held in its own press but not in its own release.
    // The release is still a system message because the next line names the key itself; its lparam
    // is 0xC0000001, with bit 29 clear.
    const bool alt = (s.async_keys[key_alt] & down_bit) != 0;
    const bool system = key == key_f10 || key == key_alt || (alt && key != key_control);
    Message m;
    m.message = system ? (down ? msg::sys_key_down : msg::sys_key_up)
                       : (down ? msg::key_down : msg::key_up);
    m.wparam = static_cast<WPARAM>(key);
    // Repeat count 1; bit 29 Alt held; bit 30 the previous state; bit 31 released.
    std::uint32_t bits = 1;
    if (alt) bits |= 1u << 29;
    if (was_down) bits |= 1u << 30;
    if (!down) bits |= 1u << 31;
    m.lparam = static_cast<LPARAM>(bits);
    m.time = kernel::now_ms();
    m.cursor = s.cursor;
    m.input = InputKind::key;
    // A character supplied with the press takes precedence over the built-in layout in
    // character_for.
    if (down) m.typed = typed;
    // With no focus, keys go to the active window. With neither, the key table is still updated
    // but no message is posted.
    std::uintptr_t target = s.focus != 0 ? s.focus : s.active;
    if (target != 0) post_input_locked(target, m);
}

void report_mouse_move(Point screen) {
    std::lock_guard lock(state().mutex);
    state().cursor = screen;
    post_mouse_locked(msg::mouse_move);
}

void report_mouse_button(MouseButton button, bool down) {
    std::lock_guard lock(state().mutex);
    int key = button_key(button);
    if (down)
        state().async_keys[key] |= down_bit | pressed_bit;
    else
        state().async_keys[key] &= static_cast<std::uint8_t>(~down_bit);
    post_mouse_locked(msg::mouse_move + button_offset(button, down));
}

std::uint16_t read_async_key(int key) {
    if (!valid_key(key)) return 0;
    std::lock_guard lock(state().mutex);
    std::uint8_t& bits = state().async_keys[key];
    std::uint16_t result = (bits & down_bit) ? 0x8000 : 0;
    if (bits & pressed_bit) result |= 0x0001;
    // Reading uses up the pressed bit. After a tap the first read gives 0x0001 and the next 0; for
    // a key still held they give 0x8001 and then 0x8000.
    bits &= static_cast<std::uint8_t>(~pressed_bit);
    return result;
}

std::uint16_t thread_key_state(int key) {
    if (!valid_key(key)) return 0;
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    std::uint8_t bits = queue->key_state[key];
    // 0xFF80 is the down bit sign-extended to 16 bits, so a held key tests as negative. Caps Lock
    // held down and switched on gives 0xFF81.
    return static_cast<std::uint16_t>(((bits & down_bit) ? 0xFF80 : 0) | (bits & pressed_bit));
}

std::uintptr_t set_capture(std::uintptr_t handle) {
    std::uintptr_t previous;
    {
        std::lock_guard lock(state().mutex);
        previous = state().capture;
        state().capture = handle;
    }
    // Sent after the lock is released, and only to a window that really loses the capture; setting
    // the same window again is silent.
    if (previous != 0 && previous != handle)
        deliver(previous, msg::capture_changed, 0, static_cast<LPARAM>(handle));
    return previous;
}

void release_capture() {
    set_capture(0);
}

std::uintptr_t capture_window() {
    std::lock_guard lock(state().mutex);
    return state().capture;
}

std::uintptr_t set_cursor_shape(std::uintptr_t cursor) {
    std::lock_guard lock(state().mutex);
    std::uintptr_t previous = state().cursor_shape;
    state().cursor_shape = cursor;
    return previous;
}

std::uintptr_t cursor_shape() {
    std::lock_guard lock(state().mutex);
    return state().cursor_shape;
}

// Returns the count after the change; it starts at 0 and all threads share it.
int change_cursor_count(int delta) {
    static int count = 0; // guarded by the window manager's lock
    std::lock_guard lock(state().mutex);
    count += delta;
    return count;
}

Point cursor_position() {
    std::lock_guard lock(state().mutex);
    return state().cursor;
}

void set_cursor_position(Point screen) {
    Size desktop;
    {
        std::lock_guard lock(state().mutex);
        auto desktop_window = find_window(state().desktop);
        desktop = {desktop_window->frame.width, desktop_window->frame.height};
    }
    // The cursor stays on the screen, as on the real system.
    screen.x = std::clamp(screen.x, 0, std::max(0, desktop.width - 1));
    // A height of 768 allows y from 0 to 767. The inner max keeps the upper bound from dropping
    // below 0 on an empty desktop, which std::clamp does not allow.
    screen.y = std::clamp(screen.y, 0, std::max(0, desktop.height - 1));
    // Goes through the normal report, so the window under the new position gets a mouse move. That
    // call takes the lock, so the block above must have ended.
    report_mouse_move(screen);
}

void note_key_message(ThreadQueue& queue, const Message& m) {
    // The mask keeps the index within the 256 entries, whatever wparam holds.
    const int key = static_cast<int>(m.wparam & 0xFF);
    const bool down = m.message == msg::key_down || m.message == msg::sys_key_down;
    std::uint8_t& bits = queue.key_state[key];
    if (down) {
        // Flips only when the key goes from up to down, so auto-repeat leaves the toggle alone.
        // From 0, Caps Lock goes to 0x81 when pressed, 0x01 when released, 0x80 when pressed again
        // and back to 0.
        if (!(bits & down_bit)) bits ^= pressed_bit; // the toggle follows each press
        bits |= down_bit;
    } else {
        bits &= static_cast<std::uint8_t>(~down_bit);
    }
}

Message resolve_mouse_input(Message raw) {
    const std::uintptr_t handle = raw.window;
    bool captured;
    std::uintptr_t active;
    {
        std::lock_guard lock(state().mutex);
        captured = state().capture == handle;
        active = state().active;
    }
    const std::uint32_t offset = raw.message - msg::mouse_move;
    int hit = msg::hit_client;
    // A window with the capture gets its input as client input wherever the cursor is, so its
    // client coordinates can be negative or beyond its size.
    if (!captured)
        hit =
            static_cast<int>(call_procedure(handle, msg::nc_hit_test, 0, point_lparam(raw.cursor)));
    const bool press = offset == msg::left_down_offset || offset == msg::right_down_offset ||
                       offset == msg::middle_down_offset;
    // A click on a disabled window (the owner of a modal dialog) brings its dialog forward.
    if (press && active != handle) activate(handle, msg::click_active);
    // The hit code goes in the low word and the mouse message in the high one. Cutting the code to
    // 16 bits keeps a negative one from overwriting the message.
    call_procedure(handle, msg::set_cursor, static_cast<WPARAM>(handle),
                   static_cast<LPARAM>(static_cast<std::uint32_t>(static_cast<std::uint16_t>(hit)) |
                                       (raw.message << 16)));
    Message m = raw;
    m.input = InputKind::none;
    if (hit == msg::hit_client) {
        Rect client;
        {
            // Looked up only now, because the handlers called above may have moved the window.
            // With the client area at (100, 50), a cursor at (130, 90) becomes (30, 40).
            std::lock_guard lock(state().mutex);
            auto window = find_window(handle);
            if (window) client = window->client();
        }
        m.lparam = point_lparam({raw.cursor.x - client.x, raw.cursor.y - client.y});
    } else {
        // Non-client messages carry the hit code in place of the button flags and keep screen
        // coordinates.
        m.message = msg::nc_mouse_move + offset;
        m.wparam = static_cast<WPARAM>(static_cast<std::intptr_t>(hit));
        m.lparam = point_lparam(raw.cursor);
    }
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    // Records the message in its resolved form, the one the caller gets.
    queue->last_retrieved = m;
    return m;
}

std::optional<std::uint8_t> character_for(const Message& key_down) {
    auto queue = current_queue();
    std::lock_guard lock(state().mutex);
    const auto& last = queue->last_retrieved;
    // The typed character is used only if this is the very message retrieved last; one that
    // differs in window, message or parameters falls back to the layout and the queue's key state.
    if (last && last->window == key_down.window && last->message == key_down.message &&
        last->wparam == key_down.wparam && last->lparam == key_down.lparam && last->typed)
        return last->typed;
    const auto& keys = queue->key_state;
    // Shift and Control count while held, Caps Lock by its toggle bit.
    return layout_character(
        static_cast<int>(key_down.wparam & 0xFF), (keys[key_shift] & down_bit) != 0,
        (keys[key_caps_lock] & pressed_bit) != 0, (keys[key_control] & down_bit) != 0);
}

std::optional<std::uint8_t> layout_character(int key, bool shift, bool caps_lock, bool control) {
    if (key >= 'A' && key <= 'Z') {
        // Control with a letter makes a control character: Ctrl+A gives 1 and Ctrl+Z gives 26.
        if (control) return static_cast<std::uint8_t>(key - 'A' + 1);
        // Shift and Caps Lock cancel out, so with both the A key gives 'a'.
        bool upper = shift != caps_lock;
        return static_cast<std::uint8_t>(upper ? key : key + 32);
    }
    if (control) {
        if (key == 0x1B) return 0x1B; // Esc still makes its character
        return std::nullopt;
    }
    if (key >= '0' && key <= '9') {
        static constexpr char shifted[] = ")!@#$%^&*(";
        // Caps Lock does not affect digits. The string is indexed by the digit, so Shift+2 gives
        // '@'.
        return static_cast<std::uint8_t>(shift ? shifted[key - '0'] : key);
    }
    // Number pad digits ignore Shift: 0x65 gives '5'.
    if (key >= 0x60 && key <= 0x69) return static_cast<std::uint8_t>('0' + key - 0x60);
    struct Pair {
        int key;
        char plain;
        char with_shift;
    };
    static constexpr Pair pairs[] = {
        {0x20, ' ', ' '},   {0x0D, '\r', '\r'}, {0x08, '\b', '\b'}, {0x09, '\t', '\t'},
        {0x1B, 0x1B, 0x1B}, {0x6A, '*', '*'},   {0x6B, '+', '+'},   {0x6D, '-', '-'},
        {0x6E, '.', '.'},   {0x6F, '/', '/'},   {0xBA, ';', ':'},   {0xBB, '=', '+'},
        {0xBC, ',', '<'},   {0xBD, '-', '_'},   {0xBE, '.', '>'},   {0xBF, '/', '?'},
        {0xC0, '`', '~'},   {0xDB, '[', '{'},   {0xDC, '\\', '|'},  {0xDD, ']', '}'},
        {0xDE, '\'', '"'},
    };
    for (const Pair& pair : pairs)
        if (pair.key == key) return static_cast<std::uint8_t>(shift ? pair.with_shift : pair.plain);
    // Keys that make no character, such as F10, end here.
    return std::nullopt;
}

} // namespace kivo::wm
