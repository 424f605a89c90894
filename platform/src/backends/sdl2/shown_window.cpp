// One top-level window as an SDL window. It cannot place a window where the desktop refuses
// to (see shown_window.h).
#include "backends/sdl2/shown_window.h"

#include "backends/sdl2/presentation.h"

namespace kivo::sdl2 {

// The starting state matches the SDL window made here: hidden, at `frame`. A first place() with
// that same frame therefore asks SDL only for what differs, such as showing it.
ShownWindow::ShownWindow(std::uintptr_t window, Rect frame, Kind kind, HitTester* hit_tester)
    : m_handle(window), m_kind(kind), m_hit_tester(hit_tester), m_frame(frame) {
    // With high DPI allowed, the output can have more pixels than the window has units, which is
    // why screen_point() takes both sizes.
    Uint32 flags = SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (kind == Kind::pop_up)
        flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_ALWAYS_ON_TOP | SDL_WINDOW_SKIP_TASKBAR;
    // SDL gets at least 1 by 1, while m_frame keeps the real size: a frame 0 wide makes a window 1
    // wide.
    m_window = SDL_CreateWindow("", frame.x, frame.y, std::max(frame.width, 1),
                                std::max(frame.height, 1), flags);
    if (!m_window) return;
    m_output = Output::create(m_window);
    // SDL keeps `this` for the callback, so the object must stay at its address for as long as the
    // window exists.
    SDL_SetWindowHitTest(m_window, &ShownWindow::hit_test, this);
}

ShownWindow::~ShownWindow() {
    // The output was made for this window, so it goes before the window does.
    m_output.reset();
    if (m_window) SDL_DestroyWindow(m_window);
}

void ShownWindow::place(Rect frame, bool visible, bool minimized) {
    if (minimized != m_minimized) {
        if (minimized)
            SDL_MinimizeWindow(m_window);
        else
            SDL_RestoreWindow(m_window);
        m_minimized = minimized;
        if (minimized)
            m_minimize_asked = std::chrono::steady_clock::now();
        else
            m_minimize_asked.reset();
    }
    // The parked frame is dropped here, so m_frame still holds the desktop place. On restoring,
    // the code below compares with that place and moves the window only if it changed.
    if (minimized) {
        if (visible != m_visible) {
            if (visible) SDL_ShowWindow(m_window);
            m_visible = visible;
        }
        return;
    }
    if (frame.x != m_frame.x || frame.y != m_frame.y)
        SDL_SetWindowPosition(m_window, frame.x, frame.y);
    if (frame.width != m_frame.width || frame.height != m_frame.height)
        SDL_SetWindowSize(m_window, std::max(frame.width, 1), std::max(frame.height, 1));
    // Recorded without waiting for SDL's event, so that desktop_moved() and desktop_resized()
    // recognise the echo. Asked for (100, 50), an event with (100, 50) returns an empty rectangle;
    // one with (100, 80) is returned as a move.
    m_frame = frame;
    if (visible != m_visible) {
        if (visible)
            SDL_ShowWindow(m_window);
        else
            SDL_HideWindow(m_window);
        m_visible = visible;
    }
}

bool ShownWindow::minimize_refused(std::chrono::steady_clock::time_point now,
                                   std::chrono::milliseconds limit) {
    if (!m_minimize_asked || now - *m_minimize_asked < limit) return false;
    // Cleared before the answer, so one minimise is judged once. With a limit of 1000 ms, a call
    // after 999 ms leaves the question open and one after 1000 ms settles it.
    m_minimize_asked.reset();
    // A hidden window counts as not refused, since it is not left on the screen.
    return (SDL_GetWindowFlags(m_window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) == 0;
}

void ShownWindow::set_title(const std::string& utf8) {
    if (utf8 == m_title) return;
    m_title = utf8;
    SDL_SetWindowTitle(m_window, utf8.c_str());
}

void ShownWindow::set_resizable(bool resizable) {
    if (resizable == m_resizable) return;
    m_resizable = resizable;
    SDL_SetWindowResizable(m_window, resizable ? SDL_TRUE : SDL_FALSE);
    // No smaller than the window manager itself lets a window be tracked.
    if (resizable) {
        const Size smallest = backend_calls::smallest_tracked_window();
        SDL_SetWindowMinimumSize(m_window, smallest.width, smallest.height);
    }
}

Rect ShownWindow::desktop_moved(Point position) {
    if (position.x == m_frame.x && position.y == m_frame.y) return {};
    m_frame.x = position.x;
    m_frame.y = position.y;
    return m_frame;
}

Rect ShownWindow::desktop_resized(Size size) {
    if (size.width == m_frame.width && size.height == m_frame.height) return {};
    m_frame.width = size.width;
    m_frame.height = size.height;
    return m_frame;
}

void ShownWindow::show(const StagedImage& image, bool fresh, bool again) {
    if (!m_output || image.size.width <= 0 || image.size.height <= 0) return;
    // A part gathered for the old size means nothing in the new picture, so the whole picture
    // replaces it, whatever `fresh` says.
    if (image.size != m_image_size) {
        m_image_size = image.size;
        m_unshown = {0, 0, image.size.width, image.size.height};
    } else if (fresh) {
        // Parts add up while the window is hidden: {0, 0, 10, 10} and then {20, 0, 10, 10} wait as
        // {0, 0, 30, 10}.
        m_unshown = m_unshown.united(image.unshown);
    }
    // An empty part shows the last picture again whole; a new one must not be all that is.
    if (again && !m_unshown.is_empty()) m_unshown = {0, 0, image.size.width, image.size.height};
    // Leaves m_unshown as it is, for the first call after the window becomes visible.
    if (!m_visible) return;
    m_output->show(image.view(), m_unshown, window_placement(image.size, m_output->size()));
    m_unshown = {};
}

std::optional<PixelView> ShownWindow::own_pixels(Size image) {
    if (!m_output || !m_visible || m_minimized || image.width <= 0 || image.height <= 0 ||
        image != m_image_size || !m_unshown.is_empty())
        return std::nullopt;
    return m_output->own_pixels(image, window_placement(image, m_output->size()));
}

void ShownWindow::show_written(Rect part, bool again) {
    if (!m_output || !m_visible) return;
    m_output->show_written(part, window_placement(m_image_size, m_output->size()), again);
}

bool ShownWindow::lend_memory(Size image) {
    // Only the last refused size is remembered, so the core is not asked again for it, but a
    // resized image gets a new try.
    if (m_lent || !m_output || image.width <= 0 || image.height <= 0 || image == m_lend_refused)
        return false;
    const auto lendable =
        m_output->lendable_pixels(image, window_placement(image, m_output->size()));
    if (!lendable) return false;
    if (!backend_calls::lend_window_memory(m_handle, lendable->pixels, lendable->owner)) {
        m_lend_refused = image; // not of the image's pixel format
        return false;
    }
    m_lent = lendable->pixels.bits;
    // No show() runs for lent memory, so the size that screen_point() and the placement rely on is
    // set here.
    m_image_size = image;
    m_lent_unshown = true;
    return true;
}

bool ShownWindow::show_lent(Rect part, bool again) {
    if (!m_lent) return false;
    if (!m_visible || m_minimized) {
        // `part` itself is not kept: the flag makes the next visible call show everything. The
        // result is still true because lending can go on.
        m_lent_unshown = true;
        return true;
    }
    if (!m_output->show_lent(part, again || m_lent_unshown)) return false;
    m_lent_unshown = false;
    return true;
}

Point ShownWindow::screen_point(Point point) const {
    int width = 0, height = 0;
    SDL_GetWindowSize(m_window, &width, &height);
    // Before the first picture there is no image size, and the frame's size stands in for it.
    const Size image = m_image_size.width > 0 ? m_image_size : Size{m_frame.width, m_frame.height};
    const Size output = m_output ? m_output->size() : Size{width, height};
    const Point in_image =
        image_point(point, {width, height}, output, window_placement(image, output), image);
    // Image pixels count from the frame's corner: (10, 20) in a window at (100, 50) is (110, 70)
    // on the screen.
    return {m_frame.x + in_image.x, m_frame.y + in_image.y};
}

SDL_HitTestResult ShownWindow::hit_test(SDL_Window*, const SDL_Point* area, void* data) {
    auto* self = static_cast<ShownWindow*>(data);
    // The tester is reached through a pointer and may still be empty; calling an empty
    // std::function would throw through SDL's C code.
    if (!self->m_hit_tester || !*self->m_hit_tester) return SDL_HITTEST_NORMAL;
    return (*self->m_hit_tester)(self->m_handle, self->screen_point({area->x, area->y}));
}

} // namespace kivo::sdl2
