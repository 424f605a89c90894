// The monkey test of the sample: the game runs on the in-memory desktop while a seeded
// random sequence of events from the test panel plays a careless player and a busy
// desktop: keys (F1 often, F10, Alt and Alt with letters, arrows, Enter, Space, Tab,
// letters; Esc rarely), mouse moves, clicks and drags aimed mostly at the caption and its
// buttons, the menu bar, open drop-downs and the About box, and other programs coming to
// the front. Meanwhile Main presents frames on the virtual clock, and the program opens
// message boxes now and then from a timer (window thread) and from its overlay hook
// (script thread).
//
// After every event the program must answer within a bounded time: the window thread
// handles a posted message, and the script thread presents another frame unless a box of
// its own holds it. Afterwards no window is left disabled, the main window still receives a
// key, every sprite surface holds the picture it held before the events (to the precision
// of the game's 16-bit full screen), and closing the window ends the run with exit code 0. A
// failure prints the seed and the event.
//
// Usage: monkey [--seed N] [--events N]      (defaults: seed 1, 10000 events)
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include <sample/sample_app.h>
#include <testing/ddraw_panel.h>
#include <testing/look_panel.h>
#include <testing/wm_panel.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
namespace panel = kivo::panel;

// How long the program may take to answer after an event; generous for the sanitizers.
constexpr auto patience = 20s;
constexpr UINT_PTR box_timer = 0x4D4B;
constexpr char box_caption[] = "Monkey";
constexpr char dialog_class[] = "#32770";
constexpr char drop_down_class[] = "#32768";
constexpr int about_command_id = 1021;
constexpr int sixteen_bit_rounding = 7;

std::uint64_t seed = 1;
long event_index = -1;
std::string event_name = "start";

// What is on the desktop, for a failure's message.
void describe_desktop() {
    for (const auto& w : panel::windows_shown())
        std::fprintf(stderr, "  window \"%s\" (%s)%s%s\n", w.title.c_str(), w.class_name.c_str(),
                     w.active ? ", active" : "", IsWindowEnabled(w.window) ? "" : ", disabled");
    for (const auto& box : panel::message_boxes())
        if (!box.result) std::fprintf(stderr, "  box \"%s\" unanswered\n", box.text.c_str());
}

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "monkey: seed %llu, event %ld (%s): %s\n",
                 static_cast<unsigned long long>(seed), event_index, event_name.c_str(),
                 what.c_str());
    describe_desktop();
    std::fflush(stderr);
    std::_Exit(1);
}

// Waits (real time, bounded) for the program. The virtual clock moves on a millisecond at
// every look, so that a program waiting on it (a frame for the display's next refresh, a
// Sleep, a timer) is not held up by the monkey's waiting.
void wait_for(const char* what, const std::function<bool()>& condition) {
    const auto deadline = Clock::now() + patience;
    while (!condition()) {
        if (Clock::now() > deadline) fail(std::string("no answer: ") + what);
        panel::advance_clock(1);
        std::this_thread::sleep_for(100us);
    }
}

// The sample as it is, with what the monkey needs to watch it: a count of frames and of
// answered pings, the keys the main window received, boxes opened from a timer and from
// the script thread, and copies of the sprite surfaces taken on the script thread. Esc and
// the exit command do not end this game (the monkey ends the run with the close box); in
// menus and boxes Esc does what it always does.
class MonkeyApp : public CSampleApp {
  public:
    explicit MonkeyApp(std::uint64_t boxes_seed) : m_box_random(boxes_seed) {}

    std::atomic<bool> opening_boxes{true};
    std::atomic<long> frames{0};
    std::atomic<long> pongs{0};
    std::atomic<int> script_boxes_open{0};
    std::atomic<int> boxes_opened{0};

    void OnInit() override {
        CSampleApp::OnInit();
        SetTimer(GetHwnd(), box_timer, 400, nullptr);
    }
    void OnTimer(int id) override {
        if (static_cast<UINT_PTR>(id) != box_timer) return CSampleApp::OnTimer(id);
        // One timer box at a time: the box's own loop goes on dispatching this timer.
        if (!opening_boxes || m_timer_box_open || m_box_random() % 4 != 0) return;
        m_timer_box_open = true;
        ++boxes_opened;
        MessageBoxA(GetHwnd(), "A box from the timer", box_caption, MB_OK);
        m_timer_box_open = false;
    }
    void OnKeyDown(int key) override {
        {
            std::lock_guard lock(m_mutex);
            m_keys.push_back(key);
        }
        if (key == VK_ESCAPE) return;
        CSampleApp::OnKeyDown(key);
    }
    void OnCommand(int notify, int id, HWND control) override {
        if (id == 1004) return; // 終了(&X)
        CSampleApp::OnCommand(notify, id, control);
    }
    void OnUser(WPARAM, LPARAM) override { ++pongs; }

    void DrawOverlay(IDirectDrawSurface7* back) override {
        CSampleApp::DrawOverlay(back);
        const long frame = ++frames;
        if (m_copy_wanted.exchange(false)) {
            copy_sprite_surfaces();
            m_copy_done = true;
        }
        if (opening_boxes && frame % 1500 == 700) {
            ++script_boxes_open;
            ++boxes_opened;
            MessageBoxA(GetHwnd(), "A box from the script", box_caption, MB_OK);
            --script_boxes_open;
        }
    }

    std::size_t keys_received() {
        std::lock_guard lock(m_mutex);
        return m_keys.size();
    }
    bool received_since(std::size_t from, int key) {
        std::lock_guard lock(m_mutex);
        for (std::size_t i = from; i < m_keys.size(); ++i)
            if (m_keys[i] == key) return true;
        return false;
    }

    // The pixels of every sprite surface, copied by the next frame's overlay.
    std::vector<std::vector<std::uint8_t>> sprite_pictures() {
        m_copy_done = false;
        m_copy_wanted = true;
        wait_for("no frame comes to copy the sprite surfaces",
                 [this] { return m_copy_done.load(); });
        std::lock_guard lock(m_mutex);
        return m_pictures;
    }

  private:
    void copy_sprite_surfaces() {
        std::vector<std::vector<std::uint8_t>> pictures;
        for (int i = 0; i < GetSpriteSurfaceCount(); ++i) {
            IDirectDrawSurface7* surface = SelectSurface(i);
            DDSURFACEDESC2 desc{};
            desc.dwSize = sizeof desc;
            std::vector<std::uint8_t> bytes;
            if (surface &&
                surface->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr) == DD_OK) {
                const std::size_t row = desc.dwWidth * (desc.ddpfPixelFormat.dwRGBBitCount / 8);
                for (DWORD y = 0; y < desc.dwHeight; ++y) {
                    const auto* start = static_cast<const std::uint8_t*>(desc.lpSurface) +
                                        static_cast<std::ptrdiff_t>(y) * desc.lPitch;
                    bytes.insert(bytes.end(), start, start + row);
                }
                surface->Unlock(nullptr);
            }
            pictures.push_back(std::move(bytes));
        }
        std::lock_guard lock(m_mutex);
        m_pictures = std::move(pictures);
    }

    std::minstd_rand m_box_random;
    bool m_timer_box_open = false; // window thread only
    std::mutex m_mutex;
    std::vector<int> m_keys;
    std::vector<std::vector<std::uint8_t>> m_pictures;
    std::atomic<bool> m_copy_wanted{false};
    std::atomic<bool> m_copy_done{false};
};

MonkeyApp* app = nullptr;

// ---- What the monkey sees.

std::optional<panel::WindowShown> shown(const char* class_name, const char* title = nullptr) {
    for (const auto& w : panel::windows_shown())
        if (w.class_name == class_name && (!title || w.title == title)) return w;
    return std::nullopt;
}

std::optional<panel::WindowShown> about_box() {
    return shown(dialog_class, "KIVO SCRIPT");
}
std::optional<panel::WindowShown> monkey_box() {
    return shown(dialog_class, box_caption);
}

bool any_box_unanswered() {
    for (const auto& box : panel::message_boxes())
        if (!box.result) return true;
    return false;
}

// ---- The events.

class Monkey {
  public:
    explicit Monkey(std::uint64_t s) : m_random(s) {}

    void play_one() {
        const HWND window = CSystem::GetHwnd();
        RECT frame{};
        GetWindowRect(window, &frame);
        panel::advance_clock(pick(0, 40));
        switch (pick_weighted()) {
        case Kind::f1:
            key("F1", VK_F1);
            break;
        case Kind::f10:
            key("F10", VK_F10);
            break;
        case Kind::alt:
            key("Alt", VK_MENU);
            break;
        case Kind::alt_letter: {
            static const char letters[] = "FSCXAV";
            const char letter = letters[pick(0, 5)];
            event_name = std::string("Alt+") + letter;
            panel::press_with_alt(letter);
            break;
        }
        case Kind::arrow: {
            static const int arrows[] = {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN};
            key("arrow", arrows[pick(0, 3)]);
            break;
        }
        case Kind::enter:
            key("Enter", VK_RETURN);
            break;
        case Kind::space:
            key("Space", VK_SPACE);
            break;
        case Kind::tab:
            key("Tab", VK_TAB);
            break;
        case Kind::letter:
            key("letter", 'A' + pick(0, 25));
            break;
        case Kind::escape:
            key("Esc", VK_ESCAPE);
            break;
        case Kind::move:
            event_name = "mouse move";
            panel::move_mouse(pick(frame.left - 50, frame.right + 50),
                              pick(frame.top - 50, frame.bottom + 50));
            break;
        case Kind::click_client: {
            event_name = "click in the client area";
            const POINT p = panel::client_point(window, pick(0, 639), pick(0, 479));
            panel::click(p.x, p.y, pick(0, 4) == 0 ? panel::Button::right : panel::Button::left);
            break;
        }
        case Kind::click_caption: {
            event_name = "click on the caption";
            const POINT p = panel::caption_point(window);
            panel::click(p.x, p.y);
            break;
        }
        case Kind::drag_caption: {
            event_name = "caption dragged";
            const POINT from = panel::caption_point(window);
            panel::drag(from, {from.x + pick(-120, 120), from.y + pick(-80, 80)}, pick(1, 6));
            break;
        }
        case Kind::minimize: {
            event_name = "minimise box";
            const POINT p = panel::minimize_box_point(window);
            panel::click(p.x, p.y);
            break;
        }
        case Kind::restore:
            event_name = "restored from the task bar";
            panel::restore_minimized(window);
            break;
        case Kind::menu_bar: {
            event_name = "click on the menu bar";
            if (auto p = panel::menu_bar_item_point(window, static_cast<std::size_t>(pick(0, 2))))
                panel::click(p->x, p->y);
            break;
        }
        case Kind::drop_down_row: {
            event_name = "click on a drop-down row";
            if (auto p = panel::drop_down_row_point(static_cast<std::size_t>(pick(0, 3))))
                panel::click(p->x, p->y);
            break;
        }
        case Kind::about_command:
            event_name = "About chosen";
            panel::choose_menu_command(window, about_command_id);
            break;
        case Kind::fps_command:
            event_name = "frame rate chosen";
            panel::choose_menu_command(window, 1023);
            break;
        case Kind::about_ok: {
            event_name = "About's OK";
            if (auto about = about_box())
                if (auto ok = panel::dialog_control_rect(about->window, IDOK))
                    panel::click((ok->left + ok->right) / 2, (ok->top + ok->bottom) / 2);
            break;
        }
        case Kind::about_close_box:
            event_name = "About's close box";
            if (auto about = about_box()) panel::click_close_box(about->window);
            break;
        case Kind::box_ok: {
            event_name = "a box's OK";
            if (auto box = monkey_box()) {
                if (auto ok = panel::dialog_control_rect(box->window, IDOK))
                    panel::click((ok->left + ok->right) / 2, (ok->top + ok->bottom) / 2);
            } else {
                panel::answer_message_box(IDOK);
            }
            break;
        }
        case Kind::other_program:
            event_name = "another program to the front";
            panel::activate_other_application();
            break;
        case Kind::drag_anywhere: {
            // In the client area: a drag over the frame may end on the close box, which would
            // end the run as a click on it does.
            event_name = "drag";
            const POINT from = panel::client_point(window, pick(0, 639), pick(0, 479));
            const POINT to = panel::client_point(window, pick(0, 639), pick(0, 479));
            panel::drag(from, to, pick(1, 5));
            break;
        }
        }
    }

  private:
    enum class Kind {
        f1,
        f10,
        alt,
        alt_letter,
        arrow,
        enter,
        space,
        tab,
        letter,
        escape,
        move,
        click_client,
        click_caption,
        drag_caption,
        minimize,
        restore,
        menu_bar,
        drop_down_row,
        about_command,
        fps_command,
        about_ok,
        about_close_box,
        box_ok,
        other_program,
        drag_anywhere,
    };
    struct Weighted {
        Kind kind;
        int weight;
    };
    static constexpr Weighted weights[] = {
        {Kind::f1, 5},
        {Kind::f10, 3},
        {Kind::alt, 2},
        {Kind::alt_letter, 4},
        {Kind::arrow, 5},
        {Kind::enter, 4},
        {Kind::space, 3},
        {Kind::tab, 3},
        {Kind::letter, 3},
        {Kind::escape, 1},
        {Kind::move, 8},
        {Kind::click_client, 4},
        {Kind::click_caption, 5},
        {Kind::drag_caption, 4},
        {Kind::minimize, 1},
        {Kind::restore, 2},
        {Kind::menu_bar, 8},
        {Kind::drop_down_row, 8},
        {Kind::about_command, 2},
        {Kind::fps_command, 2},
        {Kind::about_ok, 4},
        {Kind::about_close_box, 3},
        {Kind::box_ok, 5},
        {Kind::other_program, 3},
        {Kind::drag_anywhere, 2},
    };

    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    Kind pick_weighted() {
        int total = 0;
        for (const Weighted& w : weights)
            total += w.weight;
        int at = pick(0, total - 1);
        for (const Weighted& w : weights)
            if ((at -= w.weight) < 0) return w.kind;
        return Kind::move;
    }
    void key(const char* name, int virtual_key) {
        event_name = name;
        panel::press_key(virtual_key);
    }

    std::mt19937_64 m_random;
};

// ---- The watchdog.

void program_answers() {
    if (!IsWindow(CSystem::GetHwnd())) fail("the main window is gone");
    const long pong_due = app->pongs + 1;
    PostMessageA(CSystem::GetHwnd(), WM_USER, 0, 0);
    wait_for("the window thread handles no messages", [&] { return app->pongs >= pong_due; });
    const long frame_due = app->frames + 1;
    wait_for("the script thread presents no frames",
             [&] { return app->frames >= frame_due || app->script_boxes_open > 0; });
}

// ---- The end.

// Answers every box and closes the About box and any drop-down, until none is left.
void close_what_is_open(Clock::time_point deadline) {
    for (;;) {
        if (Clock::now() > deadline) fail("the boxes, menus and dialogs do not go away");
        while (panel::answer_message_box(IDOK)) {
        }
        bool open = false;
        if (auto about = about_box()) {
            panel::click_close_box(about->window);
            open = true;
        }
        if (shown(drop_down_class)) {
            panel::press_key(VK_ESCAPE);
            open = true;
        }
        if (!open && !any_box_unanswered() && app->script_boxes_open == 0) return;
        std::this_thread::sleep_for(5ms);
    }
}

bool something_open() {
    return about_box() || shown(drop_down_class) || any_box_unanswered() ||
           app->script_boxes_open > 0;
}

// Closes what is open, brings the window back and to the front, and goes back to windowed
// mode. A command still on its way when the last event was sent (the About command, a box
// from the timer or the script thread) may open its window after everything was closed; the
// window then stays disabled behind it, so that is closed in its turn and the window tried
// again.
void tidy_up() {
    event_name = "tidying up";
    const auto deadline = Clock::now() + patience;
    const HWND window = CSystem::GetHwnd();
    const auto main_window_active = [window] {
        for (const auto& w : panel::windows_shown())
            if (w.window == window) return w.active;
        return false;
    };
    for (;;) {
        close_what_is_open(deadline);
        if (GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZE) {
            panel::restore_minimized(window);
            wait_for("the window does not come back from the task bar",
                     [&] { return !(GetWindowLongA(window, GWL_STYLE) & WS_MINIMIZE); });
        }
        // A click in the client area (the caption is gone in full screen) brings the game to
        // the front when the window thread gets to it; keys go to the window that has the
        // focus when they are pressed, so wait for it to be the game's.
        const POINT middle = panel::client_point(window, 320, 240);
        panel::click(middle.x, middle.y);
        wait_for("the main window does not come to the front",
                 [&] { return main_window_active() || something_open(); });
        if (main_window_active() && !something_open()) break;
        if (Clock::now() > deadline) fail("no answer: the main window does not come to the front");
    }
    if (!app->IsWindowed()) {
        wait_for("the switch to full screen does not end",
                 [] { return app->AreSurfacesReady() != 0; });
        panel::press_key(VK_F1);
        wait_for("the window does not come back from full screen",
                 [] { return app->IsWindowed() && app->AreSurfacesReady(); });
    }
    // Escape menu mode, which F10 or Alt may have left the window in.
    panel::press_key(VK_ESCAPE);
    program_answers();
}

void check_the_end(const std::vector<std::vector<std::uint8_t>>& pictures_before) {
    event_name = "checks after the events";
    for (const auto& w : panel::windows_shown())
        if (!IsWindowEnabled(w.window)) fail("window \"" + w.title + "\" is left disabled");
    if (!IsWindowEnabled(CSystem::GetHwnd())) fail("the main window is left disabled");

    const std::size_t keys_before = app->keys_received();
    panel::press_key('K');
    wait_for("the main window receives no key",
             [&] { return app->received_since(keys_before, 'K'); });

    const auto pictures_after = app->sprite_pictures();
    if (pictures_after.size() != pictures_before.size()) fail("the sprite surfaces changed count");
    for (std::size_t i = 0; i < pictures_after.size(); ++i) {
        const auto& before = pictures_before[i];
        const auto& after = pictures_after[i];
        if (after.size() != before.size())
            fail("sprite surface " + std::to_string(i) + " changed its size or format");
        // A round trip through a 16-bit full screen keeps each picture at 16 bits' precision
        // (5 or 6 bits a channel: off by at most 7), and the game asks for 16 bits; anything
        // more is a picture lost or damaged.
        std::size_t differing = 0;
        int largest = 0;
        for (std::size_t b = 0; b < before.size(); ++b) {
            const int difference = std::abs(int{after[b]} - int{before[b]});
            if (difference > sixteen_bit_rounding) ++differing;
            largest = std::max(largest, difference);
        }
        if (differing)
            fail("sprite surface " + std::to_string(i) + " lost its picture: " +
                 std::to_string(differing) + " of " + std::to_string(before.size()) +
                 " bytes differ, by up to " + std::to_string(largest));
    }
}

struct Options {
    std::uint64_t seed = 1;
    long events = 10000;
};

Options read_options(int argc, char** argv) {
    Options options;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--seed") == 0)
            options.seed = std::strtoull(argv[i + 1], nullptr, 10);
        else if (std::strcmp(argv[i], "--events") == 0)
            options.events = std::strtol(argv[i + 1], nullptr, 10);
        else {
            std::fprintf(stderr, "usage: monkey [--seed N] [--events N]\n");
            std::exit(2);
        }
    }
    return options;
}

} // namespace

int main(int argc, char** argv) {
    const Options options = read_options(argc, argv);
    seed = options.seed;
    // Frames are shown at 60 a second of the virtual clock, which the monkey moves on.
    panel::use_virtual_clock();
    kivo::testing::ddraw::set_display_refresh_rate(60);
    panel::hold_message_boxes(true);

    MonkeyApp program(options.seed * 2654435761u);
    app = &program;
    std::atomic<bool> run_over{false};
    double seconds = 0;
    std::thread driver([&] {
        wait_for("the game does not start", [] {
            const HWND window = CSystem::GetHwnd();
            return window && IsWindow(window) && app->frames >= 30;
        });
        const auto pictures_before = app->sprite_pictures();
        Monkey monkey(options.seed);
        const auto start = Clock::now();
        for (event_index = 0; event_index < options.events; ++event_index) {
            monkey.play_one();
            program_answers();
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        app->opening_boxes = false;
        tidy_up();
        check_the_end(pictures_before);
        event_name = "closing the window";
        if (!panel::click_close_box(CSystem::GetHwnd())) fail("the main window has no close box");
        wait_for("closing the window does not end the run", [&] { return run_over.load(); });
    });

    char command_line[] = "";
    const int exit_code = WinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
    run_over = true;
    driver.join();
    if (exit_code != 0) fail("the run ended with exit code " + std::to_string(exit_code));
    std::printf("monkey: seed %llu, %ld events in %.1f s (%.0f events/s), %ld frames, "
                "%d boxes opened by the program; all checks passed\n",
                static_cast<unsigned long long>(options.seed), options.events, seconds,
                seconds > 0 ? static_cast<double>(options.events) / seconds : 0.0,
                program.frames.load(), program.boxes_opened.load());
    return 0;
}
