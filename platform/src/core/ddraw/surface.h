// A DirectDraw surface in the core: its pixels, its color key, whether it is locked or
// has a device context out, whether it is lost, and its place in a flipping chain.
//
// Surfaces are drawn on by one thread at a time (the one that composes frames); the lost
// state alone may be set from any thread (the test panel, a display mode change).
#pragma once

#include <atomic>
#include <memory>
#include <optional>

#include "core/base/geometry.h"
#include "core/ddraw/clipper.h"
#include "core/ddraw/key_runs.h"
#include "core/ddraw/keyed_block.h"
#include "core/ddraw/result.h"
#include "core/ddraw/source_key.h"
#include "core/ddraw/sprite_runs.h"
#include "core/ddraw/surface_pixels.h"

namespace kivo::ddraw {

enum class SurfaceRole {
    offscreen,
    desktop_primary, // the desktop in normal mode: blits land in windows
    screen_primary,  // the whole screen in exclusive mode; the front of a flipping chain
    back_buffer,     // the back of a flipping chain
};

struct LockedPixels {
    PixelView pixels;    // the whole surface
    std::uint8_t* start; // the locked rectangle's first pixel
};

// (Aligned to a cache line, so that the state every blit reads shares one; see the members.)
class alignas(64) Surface {
  public:
    // Null when the size is out of range or the memory cannot be had.
    static std::shared_ptr<Surface> create(SurfaceRole role, Size size, PixelFormat format);
    // The desktop in normal mode has no pixels of its own.
    static std::shared_ptr<Surface> create_desktop(Size size, PixelFormat format);

    SurfaceRole role() const { return m_role; }
    Size size() const { return m_size; }
    const PixelFormat& format() const { return m_format; }
    Rect bounds() const { return {0, 0, m_size.width, m_size.height}; }
    bool has_pixels() const { return m_has_pixels; }
    const PixelView& pixels() const { return m_has_pixels ? m_pixels->view() : no_pixels; }

    bool is_lost() const { return m_lost.load(); }
    void make_lost() { m_lost.store(true); }
    // Clears the lost state (with the back buffer's, for the front of a chain). Refused
    // when the display now has another format (or, for the screen, another size) than the
    // surface was made for. The pixels stay as they were.
    Result restore();
    // Surfaces made in the display's format follow it: they cannot be restored into
    // another one.
    void follow_display(bool follows) { m_follows_display = follows; }
    // Locked by Lock or by an outstanding device context.
    bool is_busy() const { return m_locked || m_dc_out; }

    Result lock(const std::optional<Rect>& rect, bool read_only, LockedPixels& out);
    Result unlock();
    Result begin_device_context();
    Result end_device_context();
    bool has_device_context() const { return m_dc_out; }

    const std::optional<SourceKey>& source_key() const { return m_key; }
    // The keyed copy under the source key, its kernel chosen when the key was set; null
    // without a key.
    const KeyedBlock* keyed_block() const { return m_keyed_block ? &*m_keyed_block : nullptr; }
    void set_source_key(std::optional<SourceKey> key);
    // The description of this surface's opaque runs under its key, made once the surface
    // has been the source of keyed blits twice since it was last written (a surface drawn
    // on before every use would pay for the scan and gain nothing); null before.
    const KeyRuns* key_runs_for_keyed_blit();
    // The opaque runs of the rectangle `from` under this surface's key, made on the
    // rectangle's second keyed use since the surface was last written; null before, and
    // when they would not pay (see SpriteRunCache).
    // (Inline: every keyed sprite asks.)
    const SpriteRuns* sprite_runs_for_keyed_blit(const Rect& from) {
        if (!m_key || !m_pixels) return nullptr;
        m_described = true;
        return m_sprite_runs.find(m_pixels->view(), from, *m_key);
    }
    // The runs of the whole surface under its key, when sprite_runs_for_keyed_blit has
    // made them and they pay; null otherwise. (Inline, and in the surface's first cache
    // line with the state every blit checks: a fast blit of a whole sprite reads this
    // before anything else of its source.)
    const SpriteRuns* whole_sprite_runs() const { return m_sprite_runs.whole_that_pays(); }

    // Every write into the pixels ends here: it drops the key-run descriptions and, for
    // the screen itself, shows the new picture. (Inline: every blit ends here.)
    void note_written() {
        if (m_described) drop_runs();
        if (m_role == SurfaceRole::screen_primary && !m_back) show();
    }

    const std::shared_ptr<Clipper>& clipper() const { return m_clipper; }
    void set_clipper(std::shared_ptr<Clipper> clipper) { m_clipper = std::move(clipper); }

    // Flipping chain: the front holds its back buffer.
    const std::shared_ptr<Surface>& back_buffer() const { return m_back; }
    void attach_back_buffer(std::shared_ptr<Surface> back) { m_back = std::move(back); }
    // Exchanges the pixels of front and back (the objects stay) and shows the new front,
    // at the display's pace (core/base/display_pace.h): while the last frame handed is not
    // on the display yet, waits with `wait` and answers "still drawing" without.
    Result flip(bool wait);

    // Shows the pixels full screen (exclusive-mode primary surfaces only).
    void show() const;

  private:
    Surface(SurfaceRole role, Size size, PixelFormat format, std::optional<SurfacePixels> pixels);
    // Drops every description of the pixels under the key.
    void drop_runs();

    static inline const PixelView no_pixels{};

    // What every blit checks comes first, in the first cache line with the whole
    // surface's runs (SpriteRunCache begins with them): a frame blits from many small
    // surfaces, and each line of theirs a blit reads may have left the cache since.
    const SurfaceRole m_role;
    const Size m_size;
    const PixelFormat m_format;
    std::atomic<bool> m_lost{false};
    bool m_locked = false;
    bool m_locked_read_only = false;
    bool m_dc_out = false;
    bool m_described = false; // descriptions or keyed uses since the last write to drop
    bool m_follows_display = true;
    const bool m_has_pixels; // fixed when made: a flip exchanges pixels, never takes them
    std::shared_ptr<Clipper> m_clipper;
    SpriteRunCache m_sprite_runs;
    std::optional<SurfacePixels> m_pixels;
    std::optional<SourceKey> m_key;
    std::optional<KeyedBlock> m_keyed_block;
    std::optional<KeyRuns> m_runs;
    int m_keyed_uses_since_write = 0;
    std::shared_ptr<Surface> m_back;
};

} // namespace kivo::ddraw
