/*
 * Holds each window's pixels in memory and lets device contexts draw on them. A WindowImage owns a
 * shared Buffer that is replaced, not altered, on a resize, so whoever still holds the old one
 * keeps valid memory. Drawing goes through a DrawTarget, which fetches the current buffer and
 * afterwards reports the changed rectangle to the backend. A registry records which window each
 * context belongs to, from creation until release.
 */
#include "core/wm/window_image.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "core/backend.h"
#include "core/base/display.h"
#include "core/wm/window_manager.h"

namespace kivo::wm {

WindowImage::WindowImage(std::uintptr_t window, Size size, PixelFormat format)
    : m_window(window), m_format(format) {
    resize(size);
}

// Always makes a fresh buffer filled with 0xFF when the size changes; old pixels are not carried
// over. Negative sizes count as 0, and the constructor relies on this call to create the first
// buffer.
void WindowImage::resize(Size size) {
    size.width = std::max(size.width, 0);
    size.height = std::max(size.height, 0);
    std::lock_guard lock(m_pixels);
    if (m_buffer && m_buffer->view.width == size.width && m_buffer->view.height == size.height)
        return;
    auto buffer = std::make_shared<Buffer>();
    // Rounds each row up to a multiple of 4 bytes: 5 pixels of 3 bytes take 15, giving a pitch of
    // 16.
    const std::ptrdiff_t pitch = ((size.width * m_format.bytes_per_pixel() + 3) / 4) * 4;
    buffer->bytes.assign(static_cast<std::size_t>(pitch * size.height), 0xFF);
    buffer->view = PixelView{buffer->bytes.data(), size.width, size.height, pitch, m_format};
    m_buffer = std::move(buffer);
}

// Switches the image to memory supplied by the caller, keeping its present contents. Size and
// format must match exactly and the pitch must hold a full row; otherwise nothing changes. The new
// buffer holds owner, which keeps the lent memory alive as long as anyone uses that buffer.
bool WindowImage::move_into(const PixelView& memory, std::shared_ptr<void> owner) {
    std::lock_guard lock(m_pixels);
    const PixelView& now = m_buffer->view;
    const auto row_bytes = static_cast<std::ptrdiff_t>(now.width) * now.format.bytes_per_pixel();
    if (!memory.bits || memory.width != now.width || memory.height != now.height ||
        !(memory.format == now.format) || memory.pitch < row_bytes)
        return false;
    if (memory.bits == now.bits) return true;
    // Copied row by row because the two pitches may differ.
    for (int y = 0; y < now.height; ++y)
        std::memcpy(memory.row(y), now.row(y), static_cast<std::size_t>(row_bytes));
    auto buffer = std::make_shared<Buffer>();
    buffer->view = memory;
    buffer->lent = std::move(owner);
    m_buffer = std::move(buffer);
    return true;
}

namespace {

// The target of a window's device context. It keeps the buffer it handed out last, so the
// memory stays valid until the next drawing call even if the window is resized meanwhile.
class WindowTarget final : public gdi::DrawTarget {
  public:
    explicit WindowTarget(std::shared_ptr<WindowImage> image) : m_image(std::move(image)) {}

    std::mutex* pixel_mutex() override { return &m_image->pixel_mutex(); }

    PixelView pixels() override {
        std::lock_guard lock(m_mutex);
        m_current = m_image->held_buffer();
        return m_current->view;
    }

    void changed(Rect dirty) override {
        std::shared_ptr<WindowImage::Buffer> buffer;
        {
            // Only the pointer is copied under the lock, so m_mutex is not held during the backend
            // call below.
            std::lock_guard lock(m_mutex);
            buffer = m_current;
        }
        // Drawing into memory a resize has since replaced shows nowhere.
        const bool current = ImagePixels(*m_image).buffer() == buffer;
        if (buffer && current)
            backend().window_image_changed(m_image->window(), buffer->view, dirty);
    }

  private:
    std::shared_ptr<WindowImage> m_image;
    std::mutex m_mutex;
    std::shared_ptr<WindowImage::Buffer> m_current;
};

// The screen that GetDC(NULL) draws on: desktop-sized, made on first use. Every thread's
// screen context draws on it, so its mutex is held over each drawing call.
class ScreenTarget final : public gdi::DrawTarget {
  public:
    std::mutex* pixel_mutex() override { return &m_mutex; }

    PixelView pixels() override {
        // Takes no lock itself: the caller must hold pixel_mutex. A change of screen size or
        // format replaces the memory with zeroed bytes, and views returned before then are no
        // longer valid.
        Size size = Display::instance().screen_size();
        PixelFormat format = Display::instance().screen_format();
        if (m_view.width != size.width || m_view.height != size.height ||
            !(m_view.format == format)) {
            const std::ptrdiff_t pitch = ((size.width * format.bytes_per_pixel() + 3) / 4) * 4;
            m_bytes.assign(static_cast<std::size_t>(pitch * size.height), 0);
            m_view = PixelView{m_bytes.data(), size.width, size.height, pitch, format};
        }
        return m_view;
    }

  private:
    std::mutex m_mutex;
    std::vector<std::uint8_t> m_bytes;
    PixelView m_view;
};

struct DcRegistry {
    std::mutex mutex;
    std::map<std::uintptr_t, std::uintptr_t> windows; // dc → window (0: the screen)
};

DcRegistry& dcs() {
    static DcRegistry* const registry = new DcRegistry;
    return *registry;
}

} // namespace

HDC make_window_dc(std::uintptr_t handle, DcArea area, std::optional<Rect> clip_client) {
    std::shared_ptr<WindowImage> image;
    Point origin;
    Rect clip;
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        if (!window || !window->image) return nullptr;
        image = window->image;
        // Moves the client area from screen to image coordinates: with the frame at (100, 50) and
        // the client area at (104, 80), drawing starts at (4, 30) in the image.
        const Rect client = window->client().translated(-window->frame.x, -window->frame.y);
        if (area == DcArea::client) {
            origin = {client.x, client.y};
            clip = client;
            if (clip_client) clip = clip.intersected(clip_client->translated(client.x, client.y));
        } else {
            clip = Rect{0, 0, window->frame.width, window->frame.height};
        }
    }
    // Created after the state lock is released; the shared image stays alive even if the window
    // goes away in between.
    HDC dc = gdi::create_target_dc(std::make_shared<WindowTarget>(image), origin, clip);
    if (dc) {
        std::lock_guard lock(dcs().mutex);
        dcs().windows[from_handle(dc)] = handle;
    }
    return dc;
}

HDC make_screen_dc() {
    // One target serves every screen context, so they all draw on the same pixels.
    static const std::shared_ptr<ScreenTarget> screen = std::make_shared<ScreenTarget>();
    const Size size = Display::instance().screen_size();
    HDC dc = gdi::create_target_dc(screen, {0, 0}, Rect{0, 0, size.width, size.height},
                                   gdi::TargetKind::screen);
    if (dc) {
        std::lock_guard lock(dcs().mutex);
        dcs().windows[from_handle(dc)] = 0;
    }
    return dc;
}

bool release_window_dc(HDC dc) {
    {
        std::lock_guard lock(dcs().mutex);
        // Erasing first lets just one caller go on to destroy the context; a second release, or a
        // context not made here, gets false.
        if (dcs().windows.erase(from_handle(dc)) == 0) return false;
    }
    return gdi::destroy_target_dc(dc);
}

// Tells three cases apart: nullopt for an unregistered context, 0 for the screen, otherwise the
// window's handle.
std::optional<std::uintptr_t> window_of_dc(HDC dc) {
    std::lock_guard lock(dcs().mutex);
    auto it = dcs().windows.find(from_handle(dc));
    if (it == dcs().windows.end()) return std::nullopt;
    return it->second;
}

// Kept apart from painting so that callers can release their locks before the backend is told. A
// default ImageChange reports nothing.
void ImageChange::report() const {
    if (m_buffer && !m_dirty.is_empty())
        backend().window_image_changed(m_window, m_buffer->view, m_dirty);
}

ImageChange paint_held(const WindowImage& image,
                       const std::function<Rect(const PixelView&)>& paint) {
    const ImagePixels held(image);
    const Rect dirty = paint(held.view());
    // Carries a share of the buffer, so the view is still valid when report runs after held is
    // gone, even if a resize came in between.
    return {image.window(), held.buffer(), dirty};
}

bool with_client_pixels(std::uintptr_t handle, const std::function<Rect(ClientPixels&)>& blit) {
    // Declared outside the block so that the report comes after the state lock is released.
    ImageChange change;
    {
        std::lock_guard lock(state().mutex);
        auto window = find_window(handle);
        if (!window || !window->image || !window->visible) return false;
        // The blit runs with the state lock and the pixels held, so the window's geometry and
        // visible parts stay true while it draws.
        change = paint_held(*window->image, [&](const PixelView& image) {
            ClientPixels pixels;
            pixels.image = image;
            pixels.client_on_screen = window->client();
            pixels.client_in_image =
                pixels.client_on_screen.translated(-window->frame.x, -window->frame.y);
            pixels.visible_parts = uncovered_parts(handle, pixels.client_on_screen);
            return blit(pixels);
        });
    }
    change.report();
    return true;
}

} // namespace kivo::wm
