// The caption drag handed to an X11 window manager (see desktop_move.h).
#include "backends/sdl2/desktop_move.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include "backends/sdl2/x11_window.h"

namespace kivo::sdl2 {
namespace {

constexpr long move_resize_move = 8; // the direction that moves the window
constexpr long left_button = 1;
constexpr long source_application = 1; // asked for by an ordinary program

// Whether the window manager says it offers the atom, in _NET_SUPPORTED on the root.
bool window_manager_offers(Display* display, Atom wanted) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM,
                           &type, &format, &count, &after, &data) != Success ||
        !data)
        return false;
    bool found = false;
    if (type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const Atom*>(data);
        for (unsigned long i = 0; i < count && !found; ++i)
            found = atoms[i] == wanted;
    }
    XFree(data);
    return found;
}

} // namespace

bool can_hand_over_moves(SDL_Window* window) {
    const X11Window x = x11_of(window);
    return x.display &&
           window_manager_offers(x.display, XInternAtom(x.display, "_NET_WM_MOVERESIZE", False));
}

bool hand_move_to_desktop(SDL_Window* sdl_window, Point press) {
    const X11Window x = x11_of(sdl_window);
    if (!x.display) return false;
    const Atom move_resize = XInternAtom(x.display, "_NET_WM_MOVERESIZE", False);
    if (!window_manager_offers(x.display, move_resize)) return false;
    const Window root = DefaultRootWindow(x.display);
    Window child = 0, pointer_root = 0;
    int root_x = 0, root_y = 0, window_x = 0, window_y = 0;
    unsigned int buttons = 0;
    if (!XQueryPointer(x.display, x.window, &pointer_root, &child, &root_x, &root_y, &window_x,
                       &window_y, &buttons) ||
        !(buttons & Button1Mask))
        return false; // the button came up meanwhile: nothing to drag

    // The desktop takes the pointer and will see the release; SDL, which saw the press,
    // is told of a release now, so that its next press is a press again.
    XEvent release{};
    release.xbutton.type = ButtonRelease;
    release.xbutton.display = x.display;
    release.xbutton.window = x.window;
    release.xbutton.root = root;
    release.xbutton.time = CurrentTime;
    release.xbutton.x = window_x;
    release.xbutton.y = window_y;
    release.xbutton.x_root = root_x;
    release.xbutton.y_root = root_y;
    release.xbutton.state = buttons;
    release.xbutton.button = Button1;
    release.xbutton.same_screen = True;
    XSendEvent(x.display, x.window, False, ButtonReleaseMask, &release);
    XUngrabPointer(x.display, CurrentTime);

    XEvent ask{};
    ask.xclient.type = ClientMessage;
    ask.xclient.window = x.window;
    ask.xclient.message_type = move_resize;
    ask.xclient.format = 32;
    // From the press: the desktop moves the window by the way the pointer has come already.
    ask.xclient.data.l[0] = press.x;
    ask.xclient.data.l[1] = press.y;
    ask.xclient.data.l[2] = move_resize_move;
    ask.xclient.data.l[3] = left_button;
    ask.xclient.data.l[4] = source_application;
    XSendEvent(x.display, root, False, SubstructureRedirectMask | SubstructureNotifyMask, &ask);
    XFlush(x.display);
    return true;
}

} // namespace kivo::sdl2
