// IDirectDrawSurface7.
#include <limits>

#include "api/ddraw/objects.h"
#include "core/base/geometry.h"
#include "core/ddraw/blit_ops.h"
#include "core/ddraw/surface_dc.h"
#include "core/kernel/threads.h"

namespace kivo::ddraw_api {
namespace {

// Carries IDirectDrawSurface7 calls over to the core surface. Each method passes
// kernel::checkpoint, checks flags and pointers, turns the DirectDraw structures into core values
// and hands back the core's result as an HRESULT. The object itself keeps only what the interface
// needs: the caps, the open device context, and counted references to the clipper and the back
// buffer. Lock and GetSurfaceDesc share describe, while Blt and SetColorKey share key_of.
constexpr DWORD blt_flags_served = DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRC |
                                   DDBLT_KEYSRCOVERRIDE | DDBLT_WAIT | DDBLT_DONOTWAIT;
constexpr DWORD blt_fx_served = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN | DDBLTFX_ROTATE180 |
                                DDBLTFX_NOTEARING | DDBLTFX_ARITHSTRETCHY;
// Known is wider than served: BltFast answers DDERR_INVALIDPARAMS for a flag outside this set, but
// DDERR_UNSUPPORTED for the destination key, which is in it.
constexpr DWORD blt_fast_flags_known =
    DDBLTFAST_SRCCOLORKEY | DDBLTFAST_DESTCOLORKEY | DDBLTFAST_WAIT | DDBLTFAST_DONOTWAIT;
constexpr DWORD flip_flags_known = DDFLIP_WAIT | DDFLIP_NOVSYNC | DDFLIP_DONOTWAIT;

// A null rectangle becomes an empty optional, so the core can tell "none given" from a rectangle
// of no size.
std::optional<Rect> rect_of(const RECT* r) {
    if (!r) return std::nullopt;
    return to_rect(*r);
}

// Bits outside the format's pixel value are dropped from the key: with a value mask of 0xFFFF,
// 0xFF00F81F becomes 0xF81F. Without range the high value repeats the low one, so the key covers a
// single color and the caller's high value is ignored.
ddraw::SourceKey key_of(const DDCOLORKEY& key, const PixelFormat& format, bool range) {
    const std::uint32_t values = ddraw::pixel_value_mask(format);
    const std::uint32_t low = key.dwColorSpaceLowValue & values;
    return {low, range ? key.dwColorSpaceHighValue & values : low, ddraw::color_bits_mask(format)};
}

} // namespace

SurfaceObject::SurfaceObject(std::shared_ptr<ddraw::Surface> core, DWORD caps)
    : m_core(std::move(core)), m_caps(caps) {
    ++live_objects().surfaces;
}

SurfaceObject::~SurfaceObject() {
    --live_objects().surfaces;
    // The context has to be closed here in the body, while m_core is still alive; members are
    // destroyed only after it.
    if (m_dc) ddraw::close_surface_dc(*m_core, m_dc);
    if (m_clipper) m_clipper->Release();
    // Gives up the front's one reference to the back buffer. The back lives on if the program
    // still holds a reference from GetAttachedSurface.
    if (m_back) m_back->Release();
}

HRESULT SurfaceObject::Blt(LPRECT dest_rect, LPDIRECTDRAWSURFACE7 source, LPRECT source_rect,
                           DWORD flags, LPDDBLTFX fx) {
    kernel::checkpoint();
    if (flags & ~blt_flags_served) return DDERR_UNSUPPORTED;
    const bool needs_fx = flags & (DDBLT_COLORFILL | DDBLT_DDFX | DDBLT_KEYSRCOVERRIDE);
    // The size is checked for any fx passed, even when no flag makes use of it.
    if ((needs_fx && !fx) || (fx && fx->dwSize != sizeof(DDBLTFX))) return DDERR_INVALIDPARAMS;
    if ((flags & DDBLT_KEYSRC) && (flags & DDBLT_KEYSRCOVERRIDE)) return DDERR_INVALIDPARAMS;
    ddraw::BlitRequest request;
    request.dest = rect_of(dest_rect);
    // DDBLT_DONOTWAIT wins when both flags are given.
    request.wait = (flags & DDBLT_WAIT) && !(flags & DDBLT_DONOTWAIT);
    // A fill returns before the source is looked at, so it works with a null source and ignores a
    // given one.
    if (flags & DDBLT_COLORFILL) {
        request.color_fill = true;
        request.fill_value = fx->dwFillColor;
        return to_hresult(ddraw::blit(*m_core, request));
    }
    if (!source) return DDERR_INVALIDPARAMS;
    SurfaceObject* from = surface_object(source);
    if (!from) return DDERR_INVALIDOBJECT;
    if ((flags & DDBLT_DDFX) && (fx->dwDDFX & ~blt_fx_served)) return DDERR_UNSUPPORTED;
    // The request borrows a plain pointer; the caller's reference to the source keeps the core
    // surface alive during the call.
    request.source = from->m_core.get();
    request.source_rect = rect_of(source_rect);
    request.keyed = flags & DDBLT_KEYSRC;
    // The override is always read as a range, low to high, and in the source's format, since
    // source pixels are compared with it.
    if (flags & DDBLT_KEYSRCOVERRIDE)
        request.key_override = key_of(fx->ddckSrcColorkey, from->m_core->format(), true);
    if (flags & DDBLT_DDFX) {
        // A half turn equals mirroring both ways, so it inverts each mirror flag. ROTATE180 with
        // MIRRORLEFTRIGHT gives mirror_x false and mirror_y true: the two horizontal mirrors
        // cancel out.
        const bool turn = fx->dwDDFX & DDBLTFX_ROTATE180;
        request.mirror_x = turn != static_cast<bool>(fx->dwDDFX & DDBLTFX_MIRRORLEFTRIGHT);
        request.mirror_y = turn != static_cast<bool>(fx->dwDDFX & DDBLTFX_MIRRORUPDOWN);
    }
    return to_hresult(ddraw::blit(*m_core, request));
}

HRESULT SurfaceObject::BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT source_rect,
                               DWORD flags) {
    kernel::checkpoint();
    if (flags & ~blt_fast_flags_known) return DDERR_INVALIDPARAMS;
    if (flags & DDBLTFAST_DESTCOLORKEY) return DDERR_UNSUPPORTED;
    if (!source) return DDERR_INVALIDPARAMS;
    SurfaceObject* from = surface_object(source);
    if (!from) return DDERR_INVALIDOBJECT;
    // Coordinates arrive unsigned, and a program passing -1 sends 4294967295. Anything above
    // 2147483647 is refused here, before the cast to int would turn it negative.
    constexpr DWORD largest = static_cast<DWORD>(std::numeric_limits<std::int32_t>::max());
    if (x > largest || y > largest) return DDERR_INVALIDRECT;
    const Rect piece = source_rect ? to_rect(*source_rect) : Rect{};
    return to_hresult(ddraw::blit_fast(*m_core, {static_cast<int>(x), static_cast<int>(y)},
                                       *from->m_core, source_rect ? &piece : nullptr,
                                       flags & DDBLTFAST_SRCCOLORKEY,
                                       (flags & DDBLTFAST_WAIT) && !(flags & DDBLTFAST_DONOTWAIT)));
}

HRESULT SurfaceObject::Flip(LPDIRECTDRAWSURFACE7 target, DWORD flags) {
    kernel::checkpoint();
    if (flags & ~flip_flags_known) return DDERR_INVALIDPARAMS;
    if (!m_back) return DDERR_NOTFLIPPABLE;
    // Null means the chain's own back buffer. A pointer to a foreign object gives null from
    // surface_object, which differs from m_back and is refused too.
    if (target && surface_object(target) != m_back) return DDERR_INVALIDPARAMS;
    return to_hresult(m_core->flip((flags & DDFLIP_WAIT) && !(flags & DDFLIP_DONOTWAIT)));
}

HRESULT SurfaceObject::GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) {
    kernel::checkpoint();
    if (!caps || !surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    // Every cap asked for must be among the back buffer's. If it has bits 0101, asking for 0100
    // leaves nothing over and matches, while 0110 leaves 0010 and finds nothing.
    if (!m_back || caps->dwCaps == 0 || (caps->dwCaps & ~m_back->m_caps)) return DDERR_NOTFOUND;
    if (HRESULT planned = planned_failure(ddraw::FailingCall::back_buffer)) return planned;
    // The caller gets a reference of its own and must release it; the front keeps the one it
    // holds.
    m_back->AddRef();
    *surface = m_back;
    return DD_OK;
}

HRESULT SurfaceObject::GetCaps(LPDDSCAPS2 caps) {
    kernel::checkpoint();
    if (!caps) return DDERR_INVALIDPARAMS;
    *caps = {};
    caps->dwCaps = m_caps;
    return DD_OK;
}

HRESULT SurfaceObject::GetClipper(LPDIRECTDRAWCLIPPER* clipper) {
    kernel::checkpoint();
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = m_clipper;
    if (!m_clipper) return DDERR_NOCLIPPERATTACHED;
    // The returned pointer carries its own reference, so it stays valid after SetClipper replaces
    // the clipper here.
    m_clipper->AddRef();
    return DD_OK;
}

HRESULT SurfaceObject::GetColorKey(DWORD flags, LPDDCOLORKEY key) {
    kernel::checkpoint();
    if (!key || flags != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
    const auto& held = m_core->source_key();
    if (!held) return DDERR_NOCOLORKEY;
    *key = {held->low, held->high};
    return DD_OK;
}

HRESULT SurfaceObject::GetDC(HDC* dc) {
    kernel::checkpoint();
    if (!dc) return DDERR_INVALIDPARAMS;
    *dc = nullptr;
    // Asked before the context is opened, so a planned failure leaves nothing to close.
    if (HRESULT planned = planned_failure(ddraw::FailingCall::device_context)) return planned;
    HDC made = nullptr;
    // A failure returns before m_dc is touched, so a context handed out earlier stays recorded for
    // ReleaseDC and the destructor.
    if (ddraw::Result r = ddraw::open_surface_dc(m_core, made); r != ddraw::Result::ok)
        return to_hresult(r);
    m_dc = *dc = made;
    return DD_OK;
}

HRESULT SurfaceObject::GetPixelFormat(LPDDPIXELFORMAT format) {
    kernel::checkpoint();
    if (!format) return DDERR_INVALIDPARAMS;
    describe_format(m_core->format(), *format);
    return DD_OK;
}

// Overwrites the whole structure, including the caller's dwSize, so callers check that first.
// Pitch, back buffer count and color key are flagged only when the surface has them.
void SurfaceObject::describe(DDSURFACEDESC2& desc) const {
    desc = {};
    desc.dwSize = sizeof(DDSURFACEDESC2);
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = static_cast<DWORD>(m_core->size().width);
    desc.dwHeight = static_cast<DWORD>(m_core->size().height);
    if (m_core->has_pixels()) {
        desc.dwFlags |= DDSD_PITCH;
        desc.lPitch = static_cast<LONG>(m_core->pixels().pitch);
    }
    if (m_back) {
        desc.dwFlags |= DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
    }
    if (const auto& key = m_core->source_key()) {
        desc.dwFlags |= DDSD_CKSRCBLT;
        desc.ddckCKSrcBlt = {key->low, key->high};
    }
    describe_format(m_core->format(), desc.ddpfPixelFormat);
    desc.ddsCaps.dwCaps = m_caps;
}

HRESULT SurfaceObject::GetSurfaceDesc(LPDDSURFACEDESC2 desc) {
    kernel::checkpoint();
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    describe(*desc);
    return DD_OK;
}

HRESULT SurfaceObject::IsLost() {
    kernel::checkpoint();
    return m_core->is_lost() ? DDERR_SURFACELOST : DD_OK;
}

HRESULT SurfaceObject::Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE /*event*/) {
    kernel::checkpoint();
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    if (HRESULT planned = planned_failure(ddraw::FailingCall::lock)) return planned;
    ddraw::LockedPixels locked{};
    // On failure the caller's description is left as it was.
    if (ddraw::Result r = m_core->lock(rect_of(rect), flags & DDLOCK_READONLY, locked);
        r != ddraw::Result::ok)
        return to_hresult(r);
    // Must come before the two lines below: describe clears the structure and would wipe the pixel
    // pointer and its flag.
    describe(*desc);
    desc->dwFlags |= DDSD_LPSURFACE;
    desc->lpSurface = locked.start;
    return DD_OK;
}

HRESULT SurfaceObject::ReleaseDC(HDC dc) {
    kernel::checkpoint();
    if (!m_dc) return DDERR_NODC;
    if (dc != m_dc) return DDERR_INVALIDPARAMS;
    ddraw::Result r = ddraw::close_surface_dc(*m_core, m_dc);
    // Forgotten whatever the close answered, so a second ReleaseDC gives DDERR_NODC and the
    // destructor does not close it again.
    m_dc = nullptr;
    return to_hresult(r);
}

HRESULT SurfaceObject::Restore() {
    kernel::checkpoint();
    return to_hresult(m_core->restore());
}

HRESULT SurfaceObject::SetClipper(LPDIRECTDRAWCLIPPER clipper) {
    kernel::checkpoint();
    auto* object = dynamic_cast<ClipperObject*>(clipper);
    // A null clipper is valid and detaches the current one; only a non-null pointer that fails the
    // cast is an error.
    if (clipper && !object) return DDERR_INVALIDOBJECT;
    // Taken before the old reference is released. If the same clipper is set again and the surface
    // holds its last reference, the count goes 1, 2, 1; the other order would reach 0 and delete
    // it.
    if (object) object->AddRef();
    if (m_clipper) m_clipper->Release();
    m_clipper = object;
    m_core->set_clipper(object ? object->core() : nullptr);
    return DD_OK;
}

HRESULT SurfaceObject::SetColorKey(DWORD flags, LPDDCOLORKEY key) {
    kernel::checkpoint();
    if (flags & DDCKEY_DESTBLT) return DDERR_UNSUPPORTED;
    // Exactly the source key must be named; DDCKEY_COLORSPACE may accompany it and makes the key a
    // range.
    if ((flags & ~DDCKEY_COLORSPACE) != DDCKEY_SRCBLT) return DDERR_INVALIDPARAMS;
    // A null key removes the source key.
    if (!key) {
        m_core->set_source_key(std::nullopt);
        return DD_OK;
    }
    ddraw::SourceKey value = key_of(*key, m_core->format(), flags & DDCKEY_COLORSPACE);
    // Only the color bits decide whether a range is reversed. Without DDCKEY_COLORSPACE both ends
    // are equal, so this cannot fail.
    if ((value.low & value.mask) > (value.high & value.mask)) return DDERR_INVALIDPARAMS;
    m_core->set_source_key(value);
    return DD_OK;
}

HRESULT SurfaceObject::Unlock(LPRECT /*rect*/) {
    kernel::checkpoint();
    return to_hresult(m_core->unlock());
}

} // namespace kivo::ddraw_api
