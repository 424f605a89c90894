#include "backends/sdl2/shared_image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstring>
#include <optional>

namespace kivo::sdl2 {
namespace {

// The extension shares this machine's memory: only a server on it can attach.
bool is_local(Display* display) {
    const char* name = DisplayString(display);
    return name && (name[0] == ':' || std::strncmp(name, "unix:", 5) == 0);
}

// Our pixel format for the image's layout, when it is one of ours.
std::optional<PixelFormat> format_of(const XImage& image) {
    if (image.byte_order != LSBFirst || std::endian::native != std::endian::little)
        return std::nullopt;
    for (const PixelFormat& format : {formats::xrgb8888, formats::rgb565})
        if (image.bits_per_pixel == format.bits_per_pixel && image.red_mask == format.red_mask &&
            image.green_mask == format.green_mask && image.blue_mask == format.blue_mask)
            return format;
    return std::nullopt;
}

// The server answers an attach it cannot make with an error, which would otherwise end
// the program; it is caught while the attach is waited for (on the first thread, the only
// one that talks to the server).
bool attach_failed = false;

int note_attach_error(Display*, XErrorEvent*) {
    attach_failed = true;
    return 0;
}

bool attach(Display* display, XShmSegmentInfo& segment) {
    attach_failed = false;
    XSync(display, False);
    const auto previous = XSetErrorHandler(note_attach_error);
    const bool sent = XShmAttach(display, &segment) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    return sent && !attach_failed;
}

} // namespace

std::unique_ptr<SharedImage> SharedImage::create(SDL_Window* sdl_window, Size size) {
    const X11Window window = x11_of(sdl_window);
    if (!window.display || size.width <= 0 || size.height <= 0 || !is_local(window.display) ||
        !XShmQueryExtension(window.display))
        return nullptr;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(window.display, window.window, &attributes)) return nullptr;
    XShmSegmentInfo segment{};
    XImage* image = XShmCreateImage(
        window.display, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
        nullptr, &segment, static_cast<unsigned>(size.width), static_cast<unsigned>(size.height));
    if (!image) return nullptr;
    const std::optional<PixelFormat> format = format_of(*image);
    const auto bytes =
        static_cast<std::size_t>(image->bytes_per_line) * static_cast<std::size_t>(size.height);
    // Readable and writable by this user alone: the server checks a client's own rights.
    segment.shmid = format ? shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600) : -1;
    if (segment.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    void* address = shmat(segment.shmid, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    segment.shmaddr = image->data = static_cast<char*>(address);
    segment.readOnly = True; // the server only reads it
    const bool attached = attach(window.display, segment);
    // Gone from the system once the server and we have let it go, even if we crash.
    shmctl(segment.shmid, IPC_RMID, nullptr);
    std::shared_ptr<void> memory(address, [](void* mapped) { shmdt(mapped); });
    if (!attached) {
        XDestroyImage(image);
        return nullptr;
    }
    return std::unique_ptr<SharedImage>(
        new SharedImage(window, image, segment, std::move(memory), *format));
}

SharedImage::SharedImage(X11Window window, XImage* image, const XShmSegmentInfo& segment,
                         std::shared_ptr<void> memory, PixelFormat format)
    : m_window(window), m_image(image), m_segment(segment),
      m_gc(XCreateGC(window.display, window.window, 0, nullptr)),
      m_memory(std::move(memory)), m_pixels{static_cast<std::uint8_t*>(m_memory.get()),
                                            image->width, image->height, image->bytes_per_line,
                                            format} {
    // The image names its segment for every put: this copy, not the one it was made with.
    m_image->obdata = reinterpret_cast<char*>(&m_segment);
}

SharedImage::~SharedImage() {
    XShmDetach(m_window.display, &m_segment);
    XFreeGC(m_window.display, m_gc);
    XDestroyImage(m_image); // the structure alone: the mapping goes with memory()'s last holder
    XFlush(m_window.display);
}

void SharedImage::put(Rect part) {
    part = part.intersected({0, 0, m_pixels.width, m_pixels.height});
    if (part.is_empty()) return;
    XShmPutImage(m_window.display, m_window.window, m_gc, m_image, part.x, part.y, part.x, part.y,
                 static_cast<unsigned>(part.width), static_cast<unsigned>(part.height), False);
    XSync(m_window.display, False);
}

} // namespace kivo::sdl2
