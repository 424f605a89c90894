// DirectDrawCreateEx and IDirectDraw7.
#include "api/ddraw/objects.h"
#include "core/ddraw/faults.h"
#include "core/ddraw/surface_pixels.h"
#include "core/kernel/threads.h"
#include "core/wm/window_manager.h"

using namespace kivo;
using namespace kivo::ddraw_api;

// Accepts only a null device GUID, no outer object and IID_IDirectDraw7. The caller's pointer is
// cleared before those checks, so every failure after the first one leaves it null.
HRESULT WINAPI DirectDrawCreateEx(GUID* guid, LPVOID* object, REFIID iid, IUnknown* outer) {
    kernel::checkpoint();
    if (!object) return DDERR_INVALIDPARAMS;
    *object = nullptr;
    if (guid || outer || !(iid == IID_IDirectDraw7)) return DDERR_INVALIDPARAMS;
    // Consulted once the arguments have passed, so a bad call reports its own error first. Zero
    // means that no failure is planned, and creation goes on.
    if (HRESULT planned = planned_failure(ddraw::FailingCall::create_object)) return planned;
    *object = static_cast<IDirectDraw7*>(new DirectDrawObject);
    return DD_OK;
}

namespace kivo::ddraw_api {
namespace {

bool is_live_window(HWND window) {
    return wm::find_window(from_handle(window)) != nullptr;
}

// SetCooperativeLevel refuses a call with any bit outside this mask, so a newly supported flag has
// to be added here first.
constexpr DWORD known_cooperative_flags = DDSCL_FULLSCREEN | DDSCL_ALLOWREBOOT |
                                          DDSCL_NOWINDOWCHANGES | DDSCL_NORMAL | DDSCL_EXCLUSIVE |
                                          DDSCL_ALLOWMODEX | DDSCL_MULTITHREADED;

// Returns nothing when the structure size is wrong, DDPF_RGB is missing or the format is not one
// that surfaces can have; read_request turns that into DDERR_INVALIDPIXELFORMAT.
std::optional<PixelFormat> requested_format(const DDPIXELFORMAT& pf) {
    if (pf.dwSize != sizeof(DDPIXELFORMAT) || !(pf.dwFlags & DDPF_RGB)) return std::nullopt;
    PixelFormat format{static_cast<int>(pf.dwRGBBitCount), pf.dwRBitMask, pf.dwGBitMask,
                       pf.dwBBitMask, 0};
    // The palette flag overrides the bit count and masks read above, but DDPF_RGB must still
    // accompany it to get this far.
    if (pf.dwFlags & DDPF_PALETTEINDEXED8) format = formats::indexed8;
    if (!ddraw::is_surface_format(format)) return std::nullopt;
    return format;
}

// What a surface description asks for, or the result that refuses it.
HRESULT read_request(const DDSURFACEDESC2& desc, ddraw::SurfaceRequest& request) {
    // The caps field counts only when its flag is set; without it the request is handled as an
    // offscreen surface.
    const DWORD caps = (desc.dwFlags & DDSD_CAPS) ? desc.ddsCaps.dwCaps : 0;
    if (desc.dwFlags & DDSD_LPSURFACE) return DDERR_UNSUPPORTED;
    if (caps & DDSCAPS_PRIMARYSURFACE) {
        // A primary surface may not state a size or format, not even one equal to the screen's.
        if (desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT))
            return DDERR_INVALIDPARAMS;
        if (!(caps & DDSCAPS_FLIP)) {
            request.kind = ddraw::SurfaceRequest::Kind::primary;
            return DD_OK;
        }
        // A flipping primary needs FLIP and COMPLEX together and exactly one back buffer: a count
        // of 2, or a count given without its flag, is refused.
        if (!(caps & DDSCAPS_COMPLEX)) return DDERR_INVALIDCAPS;
        if (!(desc.dwFlags & DDSD_BACKBUFFERCOUNT) || desc.dwBackBufferCount != 1)
            return DDERR_INVALIDPARAMS;
        request.kind = ddraw::SurfaceRequest::Kind::flipping_primary;
        return DD_OK;
    }
    // Outside the primary branch these caps are errors, so a back buffer is only ever made along
    // with its primary.
    if (caps & (DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_BACKBUFFER | DDSCAPS_FRONTBUFFER))
        return DDERR_INVALIDCAPS;
    if ((desc.dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT))
        return DDERR_INVALIDPARAMS;
    // The limits are tested while the values are still unsigned; a width of 0xFFFFFFFF is refused
    // here instead of becoming -1 in the cast below.
    if (desc.dwWidth == 0 || desc.dwHeight == 0 ||
        desc.dwWidth > static_cast<DWORD>(ddraw::max_surface_side) ||
        desc.dwHeight > static_cast<DWORD>(ddraw::max_surface_side))
        return DDERR_INVALIDPARAMS;
    request.kind = ddraw::SurfaceRequest::Kind::offscreen;
    request.size = {static_cast<int>(desc.dwWidth), static_cast<int>(desc.dwHeight)};
    if (desc.dwFlags & DDSD_PIXELFORMAT) {
        request.format = requested_format(desc.ddpfPixelFormat);
        if (!request.format) return DDERR_INVALIDPIXELFORMAT;
    }
    return DD_OK;
}

ddraw::FailingCall failing_call_for(ddraw::SurfaceRequest::Kind kind) {
    switch (kind) {
    case ddraw::SurfaceRequest::Kind::primary:
        return ddraw::FailingCall::primary_surface;
    case ddraw::SurfaceRequest::Kind::flipping_primary:
        return ddraw::FailingCall::flipping_primary_surface;
    case ddraw::SurfaceRequest::Kind::offscreen:
        break;
    }
    return ddraw::FailingCall::offscreen_surface;
}

} // namespace

HRESULT DirectDrawObject::CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper,
                                        IUnknown* outer) {
    kernel::checkpoint();
    if (!clipper) return DDERR_INVALIDPARAMS;
    *clipper = nullptr;
    if (flags != 0 || outer) return DDERR_INVALIDPARAMS;
    if (HRESULT planned = planned_failure(ddraw::FailingCall::clipper)) return planned;
    *clipper = new ClipperObject;
    return DD_OK;
}

// Validates and translates the description, lets a planned failure for that kind of surface step
// in, and only then asks the device for the core surface. The API objects are built last, so no
// refusal leaves one behind.
HRESULT DirectDrawObject::CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                                        IUnknown* outer) {
    kernel::checkpoint();
    if (!surface) return DDERR_INVALIDPARAMS;
    *surface = nullptr;
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2) || outer) return DDERR_INVALIDPARAMS;
    ddraw::SurfaceRequest request;
    if (HRESULT refused = read_request(*desc, request); refused != DD_OK) return refused;
    if (HRESULT planned = planned_failure(failing_call_for(request.kind))) return planned;

    std::shared_ptr<ddraw::Surface> core;
    if (ddraw::Result r = m_device.create_surface(request, core); r != ddraw::Result::ok)
        return to_hresult(r);
    DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    // The chain's caps differ by role. A request for PRIMARYSURFACE, FLIP and COMPLEX gives a
    // front object with FRONTBUFFER added, and a back object with FLIP, COMPLEX and BACKBUFFER but
    // no PRIMARYSURFACE.
    auto* object = new SurfaceObject(core, caps | (core->back_buffer() ? DDSCAPS_FRONTBUFFER : 0));
    if (core->back_buffer())
        object->attach_back_buffer(new SurfaceObject(
            core->back_buffer(), (caps & ~(DDSCAPS_PRIMARYSURFACE)) | DDSCAPS_BACKBUFFER));
    if (desc->dwFlags & DDSD_CKSRCBLT) object->SetColorKey(DDCKEY_SRCBLT, &desc->ddckCKSrcBlt);
    *surface = object;
    return DD_OK;
}

HRESULT DirectDrawObject::GetDisplayMode(LPDDSURFACEDESC2 desc) {
    kernel::checkpoint();
    if (!desc || desc->dwSize != sizeof(DDSURFACEDESC2)) return DDERR_INVALIDPARAMS;
    Display& display = Display::instance();
    const Size size = display.screen_size();
    const PixelFormat format = display.screen_format();
    *desc = {};
    // Clearing the structure also wiped the size the caller had filled in, so it is written again.
    desc->dwSize = sizeof(DDSURFACEDESC2);
    desc->dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PITCH | DDSD_PIXELFORMAT | DDSD_REFRESHRATE;
    desc->dwWidth = static_cast<DWORD>(size.width);
    desc->dwHeight = static_cast<DWORD>(size.height);
    // Rounds the row up to a multiple of four bytes: 639 pixels of 2 bytes are 1278, plus 3 is
    // 1281, and masking gives 1280.
    desc->lPitch = static_cast<LONG>((size.width * format.bytes_per_pixel() + 3) & ~3);
    desc->dwRefreshRate = 60;
    describe_format(format, desc->ddpfPixelFormat);
    return DD_OK;
}

HRESULT DirectDrawObject::RestoreDisplayMode() {
    kernel::checkpoint();
    return to_hresult(m_device.restore_display_mode());
}

HRESULT DirectDrawObject::SetCooperativeLevel(HWND window, DWORD flags) {
    kernel::checkpoint();
    if (flags & ~known_cooperative_flags) return DDERR_INVALIDPARAMS;
    const bool normal = flags & DDSCL_NORMAL;
    const bool exclusive = flags & DDSCL_EXCLUSIVE;
    const bool full_screen = flags & DDSCL_FULLSCREEN;
    // Exactly one of NORMAL and EXCLUSIVE must be given, and FULLSCREEN must come with EXCLUSIVE
    // and never without it. Flags of 0, or NORMAL with FULLSCREEN, are refused.
    if (normal == exclusive || exclusive != full_screen) return DDERR_INVALIDPARAMS;
    // Exclusive mode puts even a null window through the lookup, whereas normal mode, checked
    // next, accepts null and looks up only a window that was given.
    if (exclusive && !is_live_window(window)) return DDERR_INVALIDPARAMS;
    if (window && !is_live_window(window)) return DDERR_INVALIDPARAMS;
    if (HRESULT planned =
            planned_failure(exclusive ? ddraw::FailingCall::exclusive_cooperative_level
                                      : ddraw::FailingCall::normal_cooperative_level))
        return planned;
    return to_hresult(m_device.set_cooperative_level(exclusive ? ddraw::CooperativeLevel::exclusive
                                                               : ddraw::CooperativeLevel::normal));
}

// The refresh rate is ignored, and GetDisplayMode reports 60 whatever was asked for. Sides are
// bounded before they are narrowed to int; the bit depth is passed on unchecked for the device to
// judge.
HRESULT DirectDrawObject::SetDisplayMode(DWORD width, DWORD height, DWORD bits_per_pixel,
                                         DWORD /*refresh_rate*/, DWORD flags) {
    kernel::checkpoint();
    if (flags != 0) return DDERR_INVALIDPARAMS;
    if (width == 0 || height == 0 || width > static_cast<DWORD>(ddraw::max_surface_side) ||
        height > static_cast<DWORD>(ddraw::max_surface_side))
        return DDERR_INVALIDMODE;
    return to_hresult(m_device.set_display_mode(
        {static_cast<int>(width), static_cast<int>(height), static_cast<int>(bits_per_pixel)}));
}

} // namespace kivo::ddraw_api
