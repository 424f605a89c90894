// The platform on a Linux desktop: each top-level window of our window manager is a
// borderless SDL window showing the image the window manager draws, exclusive full screen
// is a full-screen SDL window showing the flipping chain, and the keyboard, the mouse and
// game controllers are reported to the core.
//
// PLATFORM: X11, and Wayland through SDL's own driver; any display SDL2 can open.
// THREADS: SDL is called only on the process's first thread, inside wait_for_events (which
// the core calls when the first thread's queue is empty, and with a zero timeout when a
// PeekMessage finds nothing) and show_frames_while_waiting. Other threads only record what
// they hand over (which parts of window images are new, full-screen frames, places) and
// wake the first thread, one wake at a time: through the display wait (display_wait.h),
// and with an SDL user event for where SDL's own wait is in use (SDL_PushEvent is safe
// from any thread). Pictures are shown at the display's refresh, always the newest, and each
// refresh reports the frames handed until then as shown, which paces the program's shows
// (core/base/display_pace.h).
// THE CORE: reached only through core/backend_calls.h; no core lock is taken here.
// MINIMISING: a minimise the desktop has not carried out within a second (no desktop
// window manager, or one that cannot minimise) is undone: the window is restored and
// stays on the screen, in use.
// LIMITATIONS: the first display only; no mouse wheel, no text composition (the window
// manager works characters out from the keys on a US layout), no window minimum or maximum
// sizes for the desktop's resizing (the window manager's WM_GETMINMAXINFO is not asked when
// the desktop resizes a window). Windows shown while full screen is on appear on the
// desktop at their place on the program's screen, which may be behind the full-screen
// picture. What Wayland refuses (placing windows, raising them) does not happen there.
// If no display can be opened, the program says so on standard error and ends with exit
// code 1 the first time it uses the platform.
#pragma once

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "backends/sdl2/display_wait.h"
#include "backends/sdl2/full_screen_window.h"
#include "backends/sdl2/gamepads.h"
#include "backends/sdl2/key_map.h"
#include "backends/sdl2/shown_window.h"
#include "backends/sdl2/staged_images.h"
#include "core/backend.h"

namespace kivo::sdl2 {

class SdlBackend final : public Backend {
  public:
    // Opens the display; check opened() afterwards.
    SdlBackend();
    ~SdlBackend() override;

    bool opened() const { return m_opened; }

    BackendCapabilities capabilities() const override;
    Size desktop_size() const override;
    std::uint32_t now_ms() override;
    void wait_for_events(int timeout_ms) override;
    void wake() override;
    void window_image_changed(std::uintptr_t window, const PixelView& image, Rect dirty) override;
    void window_changed(std::uintptr_t window, Rect frame, bool visible) override;
    void window_destroyed(std::uintptr_t window) override;
    void show_full_screen(const PixelView& frame) override;
    bool hand_move_to_desktop(std::uintptr_t window, Point press) override;
    void show_frames_while_waiting(int most_ms) override;

  private:
    // One pass of the first thread; each returns whether an SDL event was handled. It
    // reads what `look` says (see DisplayWait::wait), then takes what SDL has queued.
    bool handle_pending_events(DisplayWait::Look look);
    void handle(const SDL_Event& event);
    void handle_window_event(const SDL_WindowEvent& event);
    void handle_key(const SDL_KeyboardEvent& event);
    void handle_mouse_button(const SDL_MouseButtonEvent& event);
    std::optional<Point> screen_point(std::uint32_t sdl_window, Point point) const;
    void follow_window_updates();
    void follow_full_screen();
    bool cover_program_screen(Size screen);
    void uncover_program_screen();
    void follow_focus();
    void follow_refused_minimizes();
    // Shows the pictures that changed when the display is due for a refresh, and reports
    // the frames handed until then as shown; the time until the next refresh when
    // something still waits to be shown.
    std::optional<int> show_pictures();
    void present_pictures(std::uint64_t handed);
    std::chrono::milliseconds until_next_refresh(std::chrono::steady_clock::time_point now) const;
    // What a refresh found new in a window's image: a part copied into its picture, or a
    // part copied straight into the display's memory (`written`).
    struct NewPart {
        bool in_picture = false;
        std::optional<Rect> written;
    };
    // Copies the new part of a window's image where the window shows it from, or all of
    // it `anew`.
    NewPart read_window_image(std::uintptr_t handle, ShownWindow& window, bool anew = false);
    // Shows the new part of an image in lent memory, calling `first` in the core's hold
    // before; false when the image is not there any more or the window cannot show it.
    bool show_lent_image(ShownWindow& window, const std::function<void()>& first);
    ShownWindow* shown(std::uintptr_t window);
    ShownWindow* shown_by_sdl_id(std::uint32_t id);
    SDL_HitTestResult hit_test(std::uintptr_t window, Point screen);

    bool m_opened = false;
    Size m_desktop;
    const std::chrono::steady_clock::time_point m_start;
    std::uint32_t m_wake_event = 0;
    std::atomic<bool> m_wake_pending{false};
    DisplayWait m_display_wait;
    StagedImages m_staged;

    // First thread only.
    std::map<std::uintptr_t, std::unique_ptr<ShownWindow>> m_windows;
    // What each window shows, and the part of its image that went straight into the
    // display's memory instead (the picture lacks it until it is needed).
    struct WindowPicture {
        StagedImage image;
        Rect written_past;
    };
    std::map<std::uintptr_t, WindowPicture> m_pictures;
    std::map<std::uintptr_t, WindowUpdate> m_held_while_full_screen;
    std::unique_ptr<FullScreenWindow> m_full_screen;
    // The window told it covers the program's screen while full screen is on, the frame
    // it had before and the one it was given.
    struct CoveringWindow {
        std::uintptr_t window = 0;
        Rect before;
        Rect cover;
    };
    std::optional<CoveringWindow> m_covering; // under m_covering_lock
    std::mutex m_covering_lock;
    std::unique_ptr<Gamepads> m_gamepads;
    ModifierSides m_modifiers;
    HitTester m_hit_tester;
    std::uintptr_t m_desktop_focus = 0; // our window the desktop last gave the keyboard to
    bool m_had_focus = false;
    std::uintptr_t m_core_active = 0; // the core's active window as last followed
    // Refreshes follow a fixed grid, so that late passes do not slow the frame rate.
    std::chrono::steady_clock::time_point m_next_refresh;
    std::chrono::nanoseconds m_refresh_interval;
    std::uint64_t m_frames_reported = 0;
    bool m_needs_present = false; // a window was exposed or resized
};

} // namespace kivo::sdl2
