// A top-level window's image: its whole outer rectangle in the desktop's pixel format,
// owned by the window manager. Device contexts of the window draw into it (GetDC at the
// client area, GetWindowDC over all of it, BeginPaint clipped to the invalid part), and
// DirectDraw blits onto the primary surface land in it through with_client_pixels.
//
// A resize gives the image new memory, cleared, and the window is painted again; a device
// context made before keeps the memory it last drew into until its next drawing call, so
// drawing on one thread while another resizes never touches freed memory.
//
// The backend may lend the image memory of the display's own (move_into), where the display
// reads what is drawn with no copy of its own; the image keeps that memory alive and draws
// there until its next resize gives it memory of its own again.
//
// The window's thread paints the image while another thread may blit onto it, so the
// image has one pixel mutex: every writer holds it for the whole of its write (a drawing
// call on a context, a blit, a repaint of the frame), a reader that needs a whole picture
// holds it while it copies, and a resize takes it before it replaces the memory. Lock
// order: the window manager's lock, then an image's pixel mutex. Nothing that calls a
// window procedure or the backend runs while the pixel mutex is held, but the backend's show
// of lent memory (backend_calls::show_lent_window_memory), which only waits for the display.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/base/geometry.h"
#include "core/gdi/draw_target.h"
#include "core/pixels/pixel_format.h"
#include "platform/win_types.h"

namespace kivo::wm {

class WindowImage {
  public:
    WindowImage(std::uintptr_t window, Size size, PixelFormat format);

    // New memory of the new size (cleared to white) when the size changes.
    void resize(Size size);

    struct Buffer {
        std::vector<std::uint8_t> bytes; // the image's own memory; empty in lent memory
        PixelView view;
        std::shared_ptr<void> lent; // keeps memory lent by the backend alive
    };
    // Moves the pixels into `memory`, which `owner` keeps alive, copying what the image
    // holds. False, with nothing changed, when the memory is not of the image's size and
    // format. Memory the image is in already is taken as it is.
    bool move_into(const PixelView& memory, std::shared_ptr<void> owner);
    std::uintptr_t window() const { return m_window; }

    // Guards the pixels and which memory holds them; ImagePixels holds it.
    std::mutex& pixel_mutex() const { return m_pixels; }
    // The memory now; needs pixel_mutex() held.
    const std::shared_ptr<Buffer>& held_buffer() const { return m_buffer; }

  private:
    const std::uintptr_t m_window;
    const PixelFormat m_format;
    mutable std::mutex m_pixels;
    std::shared_ptr<Buffer> m_buffer;
};

// An image's pixels held for one write, or for one read that needs a whole picture. The
// buffer stays alive past the hold, to be named to the backend once it is let go.
class ImagePixels {
  public:
    explicit ImagePixels(const WindowImage& image)
        : m_lock(image.pixel_mutex()), m_buffer(image.held_buffer()) {}

    const std::shared_ptr<WindowImage::Buffer>& buffer() const { return m_buffer; }
    const PixelView& view() const { return m_buffer->view; }

  private:
    std::unique_lock<std::mutex> m_lock;
    std::shared_ptr<WindowImage::Buffer> m_buffer;
};

// A change to an image's pixels, to be reported to the backend once every lock is let go;
// the buffer it names stays alive until then.
class ImageChange {
  public:
    ImageChange() = default;
    ImageChange(std::uintptr_t window, std::shared_ptr<WindowImage::Buffer> buffer, Rect dirty)
        : m_window(window), m_buffer(std::move(buffer)), m_dirty(dirty) {}
    // Tells the backend, when anything changed. Call it with no core lock held.
    void report() const;

  private:
    std::uintptr_t m_window = 0;
    std::shared_ptr<WindowImage::Buffer> m_buffer;
    Rect m_dirty;
};

// Calls `paint` with the image's pixels held; `paint` returns the part it changed (image
// coordinates). A caller that holds no other lock reports the change at once:
// `paint_held(image, paint).report()`.
ImageChange paint_held(const WindowImage& image,
                       const std::function<Rect(const PixelView&)>& paint);

// Device contexts over windows and the screen; null when the window is gone.
enum class DcArea { client, whole_window };
HDC make_window_dc(std::uintptr_t window, DcArea area, std::optional<Rect> clip_client = {});
HDC make_screen_dc();
// Ends a context made above; false for a context that is not one of them.
bool release_window_dc(HDC dc);
// The window a context made above draws into (0 for the screen), or nullopt.
std::optional<std::uintptr_t> window_of_dc(HDC dc);

// What a blit onto the primary surface needs of a window: its image, where its client area
// sits in the image and on the screen, and the parts of the client area (screen
// coordinates) that no other window covers.
struct ClientPixels {
    PixelView image;
    Rect client_in_image;
    Rect client_on_screen;
    std::vector<Rect> visible_parts;
};

// Calls `blit` with the window's client pixels while the window manager's lock and the
// image's pixel mutex are held, so the image can be neither resized nor freed meanwhile
// and no other writer runs; `blit` returns the rectangle it changed (image coordinates),
// which the backend is then told about after both are let go. `blit` must not call into
// the window system. False when the window is gone or hidden. DirectDraw's blits onto the
// primary surface of a windowed program use this.
bool with_client_pixels(std::uintptr_t window, const std::function<Rect(ClientPixels&)>& blit);

} // namespace kivo::wm
