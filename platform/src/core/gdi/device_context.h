// Device contexts: a drawing state (selected pen, brush, font and bitmap; text and
// background colors, background mode, current position; a stack of saved states) over
// the pixels drawn on: a bitmap selected into a memory context, or a target owned by
// another part of the platform (draw_target.h).
//
// A context is used by one call at a time: every GDI call that reads or changes a context
// holds its mutex for the call. Other areas (the text renderer) do the same through
// DcAccess, which finds the context behind an HDC and holds it, and reach its pixels
// through a PixelHold (pixel_hold.h), which holds them against other threads' writers:
//
//     gdi::DcAccess dc(hdc);
//     if (!dc) return FALSE;
//     gdi::PixelHold hold(*dc);
//     ... draw into hold.canvas().pixels inside hold.canvas().clip, then hold.changed(touched) ...
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "core/base/geometry.h"
#include "core/gdi/bitmap.h"
#include "core/gdi/canvas.h"
#include "core/gdi/draw_target.h"
#include "core/gdi/objects.h"
#include "platform/win_types.h"

namespace kivo::gdi {

enum class BackgroundMode { transparent = 1, opaque = 2 };

template <typename T> struct Selected {
    std::uintptr_t handle = 0;
    std::shared_ptr<T> object;
};

struct DcState {
    Selected<Pen> pen;
    Selected<Brush> brush;
    Selected<Font> font;
    Selected<Bitmap> bitmap;                   // memory contexts only
    std::uint32_t text_color = 0x000000;       // COLORREF
    std::uint32_t background_color = 0xFFFFFF; // COLORREF
    BackgroundMode background_mode = BackgroundMode::opaque;
    Point position;
};

// The device a context answers for in GetDeviceCaps and CreateCompatibleBitmap.
struct DeviceInfo {
    PixelFormat format;
    Size size;
    bool follows_display = true; // the screen: format and size read from kivo::Display now
};

class DeviceContext {
  public:
    enum class Kind { memory, target };

    // A memory context: starts with the 1 × 1 monochrome default bitmap selected.
    static std::shared_ptr<DeviceContext> make_memory(DeviceInfo device);
    static std::shared_ptr<DeviceContext> make_target(std::shared_ptr<DrawTarget> target,
                                                      Point origin, Rect clip, DeviceInfo device);
    ~DeviceContext();

    Kind kind() const { return m_kind; }
    std::uintptr_t handle() const { return m_handle; }
    std::mutex& mutex() { return m_mutex; }

    DcState& state() { return m_state; }
    const DcState& state() const { return m_state; }

    // The device's format and size, read now for the screen.
    PixelFormat device_format() const;
    Size device_size() const;
    // The format a bitmap compatible with this context gets: a memory context's bitmap's
    // (monochrome while it holds the default bitmap), else the device's.
    PixelFormat compatible_format(bool* monochrome) const;
    // The DIB section selected into a memory context, if any.
    std::shared_ptr<Bitmap> selected_dib() const;

    // Selects the object behind `handle` and returns the handle it replaced, or 0 when
    // the handle is not an object this context can hold (or a bitmap held elsewhere).
    std::uintptr_t select(std::uintptr_t handle);

    int save();              // the new depth of the saved-state stack
    bool restore(int saved); // saved > 0: that state; < 0: that many states back

    // Called once before the context leaves the table: lets go of every selected object.
    void release_all();

  private:
    friend class DcTable;
    friend class PixelHold;
    // The mutex a drawing call holds over the target's pixels; null for memory contexts
    // and targets that one thread at a time draws on.
    std::mutex* pixel_mutex() const;
    // The pixels to draw on now, clipped to the target or bitmap; with pixel_mutex() held.
    Canvas canvas();
    // Tells the target that pixels inside `dirty` (pixel coordinates) changed; without it.
    void changed(Rect dirty);
    DeviceContext(Kind kind, DeviceInfo device) : m_kind(kind), m_device(device) {}
    template <typename T> void replace(Selected<T>& slot, Selected<T> next);
    bool replace_bitmap(Selected<Bitmap> next);

    const Kind m_kind;
    DeviceInfo m_device;
    std::uintptr_t m_handle = 0;
    std::mutex m_mutex;
    DcState m_state;
    std::vector<DcState> m_saved;
    // Target contexts.
    std::shared_ptr<DrawTarget> m_target;
    Point m_origin;
    Rect m_clip;
    bool m_released = false;
};

class DcTable {
  public:
    static DcTable& instance();
    HDC add(std::shared_ptr<DeviceContext> dc);
    std::shared_ptr<DeviceContext> get(HDC dc) const;
    // Takes the context out of the table and lets go of its objects.
    bool remove(HDC dc, DeviceContext::Kind kind);
    // How many contexts are out (made or got, and not yet deleted or released).
    std::size_t size() const { return m_table.size(); }

  private:
    HandleTable<DeviceContext> m_table{HandleTag::device_context};
};

// Holds a context for the length of one call; false when the handle is no live context.
class DcAccess {
  public:
    explicit DcAccess(HDC dc);
    explicit operator bool() const { return m_dc != nullptr; }
    DeviceContext* operator->() const { return m_dc.get(); }
    DeviceContext& operator*() const { return *m_dc; }
    const std::shared_ptr<DeviceContext>& shared() const { return m_dc; }

  private:
    std::shared_ptr<DeviceContext> m_dc;
    std::unique_lock<std::mutex> m_lock;
};

// The device info of the screen, for contexts made for no window.
DeviceInfo screen_device();

} // namespace kivo::gdi
