// The SDL2 backend's event loop and its reports to the core. First display only, no mouse
// wheel or text composition; see sdl_backend.h for all it cannot do.
#include "backends/sdl2/sdl_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include <platform/user.h>

#include "backends/sdl2/desktop_move.h"
#include "core/backend_calls.h"

namespace kivo {

std::unique_ptr<Backend> create_backend() {
    auto backend = std::make_unique<sdl2::SdlBackend>();
    if (!backend->opened()) {
        // Running unseen helps nobody: say why in one line and stop. _Exit, because the
        // platform is being made right now, and static destructors that reach it again
        // would find it half made.
        std::fprintf(stderr, "kivo: no display to show the program's windows on (%s)\n",
                     SDL_GetError());
        std::fflush(nullptr);
        std::_Exit(1);
    }
    return backend;
}

namespace sdl2 {
namespace {

constexpr int default_refresh_rate = 60;

bool is_minimized(std::uintptr_t window) {
    const auto facts = backend_calls::window_facts(window);
    return facts && (facts->style & WS_MINIMIZE);
}

// A tool window (drop-down menus are) never takes the activation from the window it
// serves, whoever gives it the keyboard.
ShownWindow::Kind kind_of(std::uintptr_t window) {
    const auto facts = backend_calls::window_facts(window);
    return facts && (facts->ex_style & WS_EX_TOOLWINDOW) ? ShownWindow::Kind::pop_up
                                                         : ShownWindow::Kind::ordinary;
}

// SDL falls back to drivers that draw into memory when no display can be opened; a player
// would see nothing, so for us that is no display at all.
bool shows_pictures(const char* driver) {
    if (!driver) return false;
    const std::string_view name{driver};
    return name != "offscreen" && name != "dummy" && name != "evdev";
}

} // namespace

SdlBackend::SdlBackend() : m_start(std::chrono::steady_clock::now()) {
    // Ctrl+C ends the program as usual instead of becoming an SDL quit event; a window
    // full screen stays so when another program takes the focus; the click that focuses
    // a window is also a click in it, as on the platform's own desktop; the program decides
    // when it ends, not the closing of its last window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
    // A window's own surface is the display's shared memory, never a texture of a
    // renderer that SDL would make for it (output.h chooses a renderer where that pays).
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
    if (!shows_pictures(SDL_GetCurrentVideoDriver())) {
        SDL_Quit();
        SDL_SetError("SDL could only draw off screen");
        return;
    }
    m_opened = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) m_gamepads = std::make_unique<Gamepads>();
    SDL_StopTextInput();
    SDL_EventState(SDL_TEXTINPUT, SDL_IGNORE);
    SDL_EventState(SDL_TEXTEDITING, SDL_IGNORE);
    // The queue is emptied with one pump a pass (handle_pending_events); the marks SDL
    // leaves to end a polling loop would only pile up in it.
    SDL_EventState(SDL_POLLSENTINEL, SDL_IGNORE);
    m_wake_event = SDL_RegisterEvents(1);

    SDL_DisplayMode mode{};
    int refresh = default_refresh_rate;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        m_desktop = {mode.w, mode.h};
        if (mode.refresh_rate > 0) refresh = mode.refresh_rate;
    } else {
        m_desktop = {1280, 960};
    }
    m_refresh_interval = std::chrono::nanoseconds(1'000'000'000 / refresh);
    m_hit_tester = [this](std::uintptr_t window, Point screen) { return hit_test(window, screen); };
}

SdlBackend::~SdlBackend() {
    if (!m_opened) return;
    m_windows.clear();
    m_full_screen.reset();
    m_gamepads.reset();
    SDL_Quit();
}

BackendCapabilities SdlBackend::capabilities() const {
    return {.shows_windows = true, .virtual_clock_allowed = false, .reports_shown_frames = true};
}

Size SdlBackend::desktop_size() const {
    return m_desktop;
}

std::uint32_t SdlBackend::now_ms() {
    auto elapsed = std::chrono::steady_clock::now() - m_start;
    return static_cast<std::uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

void SdlBackend::wake() {
    if (!m_opened || m_wake_pending.exchange(true)) return;
    m_display_wait.wake();
    SDL_Event event{};
    event.type = m_wake_event;
    SDL_PushEvent(&event);
}

void SdlBackend::window_image_changed(std::uintptr_t window, const PixelView&, Rect dirty) {
    m_staged.window_image_changed(window, dirty);
    wake();
}

void SdlBackend::window_changed(std::uintptr_t window, Rect frame, bool visible) {
    m_staged.window_changed(window, frame, visible);
    wake();
}

void SdlBackend::window_destroyed(std::uintptr_t window) {
    m_staged.window_destroyed(window);
    wake();
}

void SdlBackend::show_full_screen(const PixelView& frame) {
    m_staged.full_screen_frame(frame);
    if (!frame.bits || frame.width <= 0 || frame.height <= 0) uncover_program_screen();
    wake();
}

bool SdlBackend::hand_move_to_desktop(std::uintptr_t handle, Point press) {
    // SDL and the display are the first thread's; other threads' windows move themselves.
    if (!backend_calls::on_first_thread() || m_full_screen) return false;
    ShownWindow* window = shown(handle);
    return window && window->visible() && sdl2::hand_move_to_desktop(window->sdl_window(), press);
}

void SdlBackend::wait_for_events(int timeout_ms) {
    using Look = DisplayWait::Look;
    auto one_pass = [this](Look look) {
        // Cleared before looking, so that anything handed over from now on wakes us again.
        m_wake_pending.store(false);
        follow_full_screen();
        follow_window_updates();
        const bool handled = handle_pending_events(look);
        follow_refused_minimizes();
        follow_focus();
        if (m_gamepads) m_gamepads->report_changes();
        return std::pair{handled, show_pictures()};
    };
    // The display wait returns at once for input SDL has not pumped yet, so the pass before
    // it leaves the pumping to the pass after it, which pumps when the wait says so.
    const bool own_wait = timeout_ms != 0 && m_display_wait.serves();
    auto [handled, due] = one_pass(own_wait ? Look::none : Look::display);
    if (handled || timeout_ms == 0) return;
    int wait = timeout_ms;
    if (due) wait = wait < 0 ? *due : std::min(wait, *due);
    if (own_wait) {
        one_pass(m_display_wait.wait(wait));
        return;
    }
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, wait)) handle(event);
    one_pass(Look::display);
}

bool SdlBackend::handle_pending_events(DisplayWait::Look look) {
    // One look at the display a pass: SDL_PollEvent would ask it again before every event,
    // and once more to find none left, each time a round of system calls. Where only the
    // joysticks are due, only they are read.
    if (look == DisplayWait::Look::display) SDL_PumpEvents();
    if (look == DisplayWait::Look::joysticks) SDL_JoystickUpdate();
    bool handled = false;
    SDL_Event event;
    while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
        handle(event);
        handled = true;
    }
    return handled;
}

void SdlBackend::handle(const SDL_Event& event) {
    switch (event.type) {
    case SDL_WINDOWEVENT:
        handle_window_event(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        handle_key(event.key);
        break;
    case SDL_MOUSEMOTION:
        if (auto point = screen_point(event.motion.windowID, {event.motion.x, event.motion.y}))
            backend_calls::report_mouse_move(*point);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        handle_mouse_button(event.button);
        break;
    case SDL_JOYDEVICEADDED:
        if (m_gamepads) m_gamepads->added(event.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        if (m_gamepads) m_gamepads->removed(event.jdevice.which);
        break;
    default:
        break; // our wake event, and what the platform has no use for
    }
}

void SdlBackend::handle_window_event(const SDL_WindowEvent& event) {
    if (m_full_screen && event.windowID == m_full_screen->sdl_id()) {
        if (event.event == SDL_WINDOWEVENT_EXPOSED || event.event == SDL_WINDOWEVENT_SIZE_CHANGED)
            m_needs_present = true;
        if (event.event == SDL_WINDOWEVENT_CLOSE) backend_calls::report_close_request(0);
        return;
    }
    ShownWindow* window = shown_by_sdl_id(event.windowID);
    if (!window) return;
    switch (event.event) {
    case SDL_WINDOWEVENT_MOVED:
        // While full screen is on, the desktop's windows stay where they were.
        if (m_full_screen) break;
        if (Rect frame = window->desktop_moved({event.data1, event.data2}); !frame.is_empty())
            backend_calls::report_window_frame(window->handle(), frame);
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        m_needs_present = true;
        if (m_full_screen) break;
        if (Rect frame = window->desktop_resized({event.data1, event.data2}); !frame.is_empty())
            backend_calls::report_window_frame(window->handle(), frame);
        break;
    case SDL_WINDOWEVENT_EXPOSED:
        m_needs_present = true;
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        window->desktop_minimized();
        backend_calls::report_window_minimized(window->handle(), true);
        break;
    case SDL_WINDOWEVENT_RESTORED:
        backend_calls::report_window_minimized(window->handle(), false);
        break;
    case SDL_WINDOWEVENT_CLOSE:
        backend_calls::report_close_request(window->handle());
        break;
    default:
        break;
    }
}

void SdlBackend::handle_key(const SDL_KeyboardEvent& event) {
    const bool down = event.type == SDL_KEYDOWN;
    const auto key = virtual_key_for(event.keysym.sym, event.keysym.scancode);
    if (!key || !m_modifiers.changes(event.keysym.scancode, down)) return;
    backend_calls::report_key(*key, down);
}

void SdlBackend::handle_mouse_button(const SDL_MouseButtonEvent& event) {
    backend_calls::MouseButton button;
    switch (event.button) {
    case SDL_BUTTON_LEFT:
        button = backend_calls::MouseButton::left;
        break;
    case SDL_BUTTON_RIGHT:
        button = backend_calls::MouseButton::right;
        break;
    case SDL_BUTTON_MIDDLE:
        button = backend_calls::MouseButton::middle;
        break;
    default:
        return;
    }
    const auto point = screen_point(event.windowID, {event.x, event.y});
    if (!point) return;
    backend_calls::report_mouse_button(button, event.state == SDL_PRESSED, *point);
}

std::optional<Point> SdlBackend::screen_point(std::uint32_t sdl_window, Point point) const {
    if (m_full_screen && sdl_window == m_full_screen->sdl_id())
        return m_full_screen->frame_point(point);
    for (const auto& [handle, window] : m_windows)
        if (window->sdl_id() == sdl_window) return window->screen_point(point);
    return std::nullopt;
}

void SdlBackend::follow_window_updates() {
    for (const WindowUpdate& update : m_staged.take_window_updates()) {
        if (update.destroyed) {
            m_windows.erase(update.window);
            m_pictures.erase(update.window);
            m_held_while_full_screen.erase(update.window);
            continue;
        }
        ShownWindow* window = shown(update.window);
        if (window && m_full_screen) {
            m_held_while_full_screen[update.window] = update;
            continue;
        }
        if (!window) {
            auto made = std::make_unique<ShownWindow>(update.window, update.frame,
                                                      kind_of(update.window), &m_hit_tester);
            if (!made->ok()) {
                std::fprintf(stderr, "kivo: a window could not be shown (%s)\n", SDL_GetError());
                continue;
            }
            window = made.get();
            m_windows.emplace(update.window, std::move(made));
            m_display_wait.attach(window->sdl_window());
        }
        const auto facts = backend_calls::window_facts(update.window);
        window->place(update.frame, update.visible, facts && (facts->style & WS_MINIMIZE));
        if (facts) {
            window->set_title(facts->title);
            window->set_resizable((facts->style & WS_THICKFRAME) != 0);
        }
        m_needs_present = true;
    }
}

// In full screen the program's window covers the program's whole screen, as where the
// display mode really changes: the window the full-screen picture stands for (the active
// one) is told it lies at 0, 0 at the mode's size, so that positions the program measures
// from its window's rectangle match the pointer over the picture. First thread. Returns
// whether the window was told now (the picture is new or of a new size).
bool SdlBackend::cover_program_screen(Size screen) {
    if (screen.width <= 0 || screen.height <= 0) return false;
    const Rect cover{0, 0, screen.width, screen.height};
    std::uintptr_t window = 0;
    {
        std::lock_guard lock(m_covering_lock);
        if (m_covering && m_covering->cover == cover) return false;
        window = m_covering ? m_covering->window : backend_calls::active_window();
        if (window == 0) return false;
        if (!m_covering) {
            const auto facts = backend_calls::window_facts(window);
            if (!facts) return false;
            m_covering = CoveringWindow{window, facts->frame, cover};
        }
        m_covering->cover = cover;
    }
    backend_calls::report_window_frame(window, cover);
    return true;
}

// Leaving full screen, a window still where full screen put it goes back to its frame from
// before, on the leaving thread, so that the program finds it there when it next looks;
// one the program placed meanwhile stays where the program wants it.
void SdlBackend::uncover_program_screen() {
    std::optional<CoveringWindow> covering;
    {
        std::lock_guard lock(m_covering_lock);
        covering.swap(m_covering);
    }
    if (!covering) return;
    const auto facts = backend_calls::window_facts(covering->window);
    if (facts && facts->frame == covering->cover)
        backend_calls::report_window_frame(covering->window, covering->before);
}

void SdlBackend::follow_full_screen() {
    const auto state = m_staged.take_full_screen_state();
    if (!state.changed) return;
    if (state.on) {
        m_full_screen = std::make_unique<FullScreenWindow>();
        if (!m_full_screen->ok())
            std::fprintf(stderr, "kivo: full screen could not be shown (%s)\n", SDL_GetError());
        else
            m_display_wait.attach(SDL_GetWindowFromID(m_full_screen->sdl_id()));
    } else {
        m_full_screen.reset();
        // Back on the desktop: the windows take the places the program gave them meanwhile.
        for (const auto& [handle, update] : m_held_while_full_screen)
            if (ShownWindow* window = shown(handle))
                window->place(update.frame, update.visible, is_minimized(handle));
        m_held_while_full_screen.clear();
        // The keyboard went with the full-screen window; that is no other program taking
        // it. The active window gets it back.
        m_had_focus = false;
        m_desktop_focus = 0;
        if (ShownWindow* window = shown(backend_calls::active_window());
            window && window->visible()) {
            SDL_RaiseWindow(window->sdl_window());
            SDL_SetWindowInputFocus(window->sdl_window());
        }
    }
    m_needs_present = true;
}

void SdlBackend::follow_refused_minimizes() {
    // A desktop without a window manager cannot minimise a window: it would stay on the
    // screen, no longer drawn, with nothing to bring it back. It is restored instead.
    constexpr std::chrono::milliseconds limit{1000};
    const auto now = std::chrono::steady_clock::now();
    for (auto& [handle, window] : m_windows)
        if (window->minimize_refused(now, limit))
            backend_calls::report_window_minimized(handle, false);
}

void SdlBackend::follow_focus() {
    SDL_Window* keyboard = SDL_GetKeyboardFocus();
    const ShownWindow* window = keyboard ? shown_by_sdl_id(SDL_GetWindowID(keyboard)) : nullptr;
    // The full-screen picture and pop-ups have the keyboard on behalf of the active window.
    const bool serving_active =
        (m_full_screen && keyboard && SDL_GetWindowID(keyboard) == m_full_screen->sdl_id()) ||
        (window && window->kind() == ShownWindow::Kind::pop_up);
    if (!serving_active) {
        const std::uintptr_t focused = window ? window->handle() : 0;
        if (focused != m_desktop_focus) {
            m_desktop_focus = focused;
            if (focused != 0) {
                m_had_focus = true;
                // Refused by a disabled window: its modal box comes to the front again.
                if (!backend_calls::report_desktop_focus(focused)) m_core_active = 0;
            } else if (m_had_focus) {
                m_had_focus = false;
                backend_calls::report_focus_lost();
            }
        }
    }
    const std::uintptr_t active = backend_calls::active_window();
    if (active == m_core_active) return;
    m_core_active = active;
    if (active == 0 || m_full_screen || active == m_desktop_focus) return;
    if (ShownWindow* raised = shown(active); raised && raised->visible())
        SDL_RaiseWindow(raised->sdl_window());
}

std::chrono::milliseconds
SdlBackend::until_next_refresh(std::chrono::steady_clock::time_point now) const {
    if (now >= m_next_refresh) return std::chrono::milliseconds(0);
    return std::chrono::ceil<std::chrono::milliseconds>(m_next_refresh - now);
}

std::optional<int> SdlBackend::show_pictures() {
    const auto now = std::chrono::steady_clock::now();
    // Read before the pictures are taken: every frame counted here has handed its pixels.
    const std::uint64_t handed = backend_calls::frames_handed();
    if (handed == m_frames_reported && !m_needs_present && !m_staged.anything_unshown())
        return std::nullopt;
    if (now < m_next_refresh) return static_cast<int>(until_next_refresh(now).count());
    m_next_refresh += m_refresh_interval;
    if (m_next_refresh <= now) m_next_refresh = now + m_refresh_interval; // idle meanwhile
    present_pictures(handed);
    return std::nullopt;
}

void SdlBackend::present_pictures(std::uint64_t handed) {
    // The frames are reported as soon as this refresh holds their pixels (copied out of the
    // windows' images, or the full-screen frame, copied when it was flipped, held by the
    // hand-over's lock until it is shown), so that the program draws its next frame while
    // this one goes to the display.
    auto report = [&] {
        m_frames_reported = handed;
        backend_calls::report_frames_shown(handed);
    };
    if (m_full_screen) {
        const bool shown = m_staged.show_full_screen_frame(
            m_needs_present,
            [&](const PixelView& frame, Rect part, std::span<const RowSpan> changed_rows) {
                report();
                m_full_screen->show(frame, part, changed_rows);
            });
        if (!shown) report();
        // Outside the hand-over's lock: the core answers a move by handing over the place.
        if (cover_program_screen(m_full_screen->frame_size()))
            backend_calls::report_mouse_move(m_full_screen->pointer_point());
    } else {
        std::vector<std::pair<ShownWindow*, NewPart>> to_show;
        std::vector<ShownWindow*> lent;
        for (auto& [handle, window] : m_windows) {
            if (window->lent_bits()) {
                lent.push_back(window.get());
                continue;
            }
            const NewPart part = read_window_image(handle, *window);
            if (part.in_picture || part.written || m_needs_present)
                to_show.emplace_back(window.get(), part);
        }
        // Lent images are shown while the core holds them, and the frames are reported in
        // the first hold: the program's next frame then waits until this one has been read.
        bool reported = false;
        for (ShownWindow* window : lent) {
            if (show_lent_image(*window, [&] {
                    if (!reported) report();
                    reported = true;
                }))
                continue;
            // Drawn elsewhere now, or shown otherwise: copied whole, as a new picture.
            window->stop_lending();
            to_show.emplace_back(window, read_window_image(window->handle(), *window, true));
        }
        if (!reported) report();
        for (const auto& [window, part] : to_show) {
            if (part.written)
                window->show_written(*part.written, m_needs_present);
            else
                window->show(m_pictures[window->handle()].image, part.in_picture, m_needs_present);
        }
        // From the next refresh on, what can live in the display's memory is drawn there.
        for (const auto& [window, part] : to_show)
            window->lend_memory(m_pictures[window->handle()].image.size);
    }
    m_needs_present = false;
}

bool SdlBackend::show_lent_image(ShownWindow& window, const std::function<void()>& first) {
    const Rect part = m_staged.take_changed_part(window.handle()).value_or(Rect{});
    bool shown = false;
    const bool held =
        backend_calls::show_lent_window_memory(window.handle(), window.lent_bits(), [&] {
            first();
            shown = window.show_lent(part, m_needs_present);
        });
    return held && shown;
}

void SdlBackend::show_frames_while_waiting(int most_ms) {
    const auto left = until_next_refresh(std::chrono::steady_clock::now());
    if (left.count() > most_ms) {
        if (most_ms == 0) return;
        SDL_Delay(static_cast<Uint32>(most_ms));
    } else if (left.count() > 0) {
        SDL_Delay(static_cast<Uint32>(left.count()));
    }
    follow_full_screen();
    follow_window_updates();
    show_pictures();
}

SdlBackend::NewPart SdlBackend::read_window_image(std::uintptr_t handle, ShownWindow& window,
                                                  bool anew) {
    WindowPicture& picture = m_pictures[handle];
    StagedImage& image = picture.image;
    std::optional<Rect> part = m_staged.take_changed_part(handle);
    if (anew) {
        image.size = {}; // a picture of a new size is copied whole
        part = part.value_or(Rect{});
    }
    const std::optional<PixelView> direct = window.own_pixels(image.size);
    // Through the picture, what went straight to the display before must be taken too.
    if (!direct && !picture.written_past.is_empty())
        part = part.value_or(Rect{}).united(picture.written_past);
    if (!part) return {};
    bool wrote_direct = false;
    // The core copies under its locks, so the copy shows no writer's drawing halfway.
    const auto copied = backend_calls::copy_window_image(handle, *part, [&](Size size) {
        const bool new_size = image.size != size;
        wrote_direct = direct && !new_size;
        if (wrote_direct) return backend_calls::PictureTarget{*direct, false};
        if (new_size) {
            image.size = size;
            image.pixels.assign(
                static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), 0);
        }
        return backend_calls::PictureTarget{image.view(), new_size};
    });
    if (!copied) return {};
    if (wrote_direct) {
        picture.written_past = picture.written_past.united(*copied);
        return {false, *copied};
    }
    picture.written_past = {};
    image.unshown = *copied;
    return {!copied->is_empty(), std::nullopt};
}

ShownWindow* SdlBackend::shown(std::uintptr_t window) {
    auto it = m_windows.find(window);
    return it == m_windows.end() ? nullptr : it->second.get();
}

ShownWindow* SdlBackend::shown_by_sdl_id(std::uint32_t id) {
    for (auto& [handle, window] : m_windows)
        if (window->sdl_id() == id) return window.get();
    return nullptr;
}

SDL_HitTestResult SdlBackend::hit_test(std::uintptr_t window, Point screen) {
    // A program may make its client area a caption: the window's own answer counts.
    switch (backend_calls::hit_test(window, screen)) {
    case HTCAPTION: {
        // Where the drag can be handed to the desktop once the pointer moves, the press is
        // the window system's own first (see desktop_move.h).
        ShownWindow* shown_window = shown(window);
        if (shown_window && can_hand_over_moves(shown_window->sdl_window()))
            return SDL_HITTEST_NORMAL;
        return SDL_HITTEST_DRAGGABLE;
    }
    case HTLEFT:
        return SDL_HITTEST_RESIZE_LEFT;
    case HTRIGHT:
        return SDL_HITTEST_RESIZE_RIGHT;
    case HTTOP:
        return SDL_HITTEST_RESIZE_TOP;
    case HTTOPLEFT:
        return SDL_HITTEST_RESIZE_TOPLEFT;
    case HTTOPRIGHT:
        return SDL_HITTEST_RESIZE_TOPRIGHT;
    case HTBOTTOM:
        return SDL_HITTEST_RESIZE_BOTTOM;
    case HTBOTTOMLEFT:
        return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    case HTBOTTOMRIGHT:
        return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    default:
        return SDL_HITTEST_NORMAL; // client, close box, menu bar: the core's own input
    }
}

} // namespace sdl2
} // namespace kivo
