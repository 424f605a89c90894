// One top-level window of the window manager, shown as a borderless SDL window that shows
// the window's whole image (frame, caption, menu bar and client area, all drawn by the
// window manager). First thread only.
//
// LIMITATIONS: the desktop's window manager decides where a window finally goes: a
// position it refuses (Wayland lets no program place its windows) is reported back to the
// window manager as a move. Owned windows (dialogs, message boxes) are separate desktop
// windows without the desktop knowing whom they belong to. Z-order between our windows
// follows activation only (the window made active is raised).
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "backends/sdl2/output.h"
#include "backends/sdl2/staged_images.h"
#include "core/backend_calls.h"

namespace kivo::sdl2 {

// SDL's answer for a window point (window units): normal, draggable or a resize edge.
using HitTester = std::function<SDL_HitTestResult(std::uintptr_t window, Point screen)>;

class ShownWindow {
  public:
    // What the desktop is told the window is: an ordinary window, or a pop-up (a drop-down
    // menu) that the desktop neither decorates, moves nor gives the keyboard to.
    enum class Kind { ordinary, pop_up };

    // Makes the SDL window (hidden) at `frame`; check ok() afterwards.
    ShownWindow(std::uintptr_t window, Rect frame, Kind kind, HitTester* hit_tester);
    ~ShownWindow();
    ShownWindow(const ShownWindow&) = delete;
    ShownWindow& operator=(const ShownWindow&) = delete;

    bool ok() const { return m_window && m_output && m_output->ok(); }
    std::uintptr_t handle() const { return m_handle; }
    std::uint32_t sdl_id() const { return SDL_GetWindowID(m_window); }
    SDL_Window* sdl_window() const { return m_window; }

    // Follows the window manager: place, size and visibility. A minimised window is
    // minimised on the desktop too, and keeps its desktop place meanwhile (the window
    // manager parks it far off the screen).
    void place(Rect frame, bool visible, bool minimized);
    // Whether the desktop has left a minimise undone for `limit` (no desktop window
    // manager, or one that does not minimise): true once per minimise. The desktop saying
    // it minimised the window ends the question.
    bool minimize_refused(std::chrono::steady_clock::time_point now,
                          std::chrono::milliseconds limit);
    void desktop_minimized() { m_minimize_asked.reset(); }
    void set_title(const std::string& utf8);
    // Whether the desktop lets the person resize it (the window has a sizing frame).
    void set_resizable(bool resizable);
    // The desktop moved or resized the SDL window; returns the frame to report to the
    // window manager, or an empty rectangle when it is only the echo of our own request.
    // While minimised too: the window manager keeps it as the place to come back to.
    Rect desktop_moved(Point position);
    Rect desktop_resized(Size size);

    // Shows the picture: `fresh` when its unshown part is new since the last call, else
    // the window only needs showing again; all of it when `again` (the display lost what
    // it showed). What a hidden window was given is shown once it is visible.
    void show(const StagedImage& image, bool fresh, bool again);
    // Where a new part of a picture of `image` pixels can be copied straight into the
    // display's memory (see Output::own_pixels): only while the window is shown, its last
    // picture was of that size and nothing it was given waits to be shown.
    std::optional<PixelView> own_pixels(Size image);
    // Shows `part` of the picture copied into own_pixels(), or everything again when
    // `again` is set (the window was uncovered).
    void show_written(Rect part, bool again);

    // The display's memory lent to the core for the window's image, which is then shown
    // from where it is drawn (see Output::lendable_pixels). lend_memory() offers it for an
    // image of `image` pixels and says whether the core took it; lent_bits() is where it
    // is while the core draws there, else null.
    bool lend_memory(Size image);
    const std::uint8_t* lent_bits() const { return m_lent; }
    // The core drew elsewhere since (its image was resized): the picture goes through
    // show() again.
    void stop_lending() { m_lent = nullptr; }
    // Shows `part` of the lent memory, or all of it when `again` is set; the core holds it
    // still meanwhile. What a hidden window was given is shown once it is visible. False
    // when the window cannot show it one to one any more (the caller then stops lending).
    bool show_lent(Rect part, bool again);

    // The screen point under a pointer at `point` (window units).
    Point screen_point(Point point) const;
    Rect frame() const { return m_frame; }
    bool visible() const { return m_visible; }
    bool minimized() const { return m_minimized; }
    Kind kind() const { return m_kind; }

  private:
    static SDL_HitTestResult hit_test(SDL_Window* window, const SDL_Point* area, void* data);
    const std::uintptr_t m_handle;
    const Kind m_kind;
    HitTester* const m_hit_tester;
    SDL_Window* m_window = nullptr;
    std::unique_ptr<Output> m_output;
    Size m_image_size; // of the last picture shown
    Rect m_unshown;    // new in the picture and not shown yet (while hidden)
    Rect m_frame;      // the window manager's frame, screen coordinates
    const std::uint8_t* m_lent = nullptr;
    bool m_lent_unshown = false; // the lent memory is not shown whole yet
    Size m_lend_refused;         // the image size the core took no lent memory for
    bool m_visible = false;
    bool m_minimized = false;
    std::optional<std::chrono::steady_clock::time_point> m_minimize_asked;
    bool m_resizable = false;
    std::string m_title;
};

} // namespace kivo::sdl2
