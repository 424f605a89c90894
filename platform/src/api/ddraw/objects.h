// The objects behind the DirectDraw interfaces: each counts its references (CountedObject)
// and holds its core object. A surface holds a reference to its clipper, and the front buffer of a
// flipping chain one to its back buffer.
#pragma once

#include <atomic>
#include <memory>
#include <typeinfo>

#include "core/ddraw/clipper.h"
#include "core/ddraw/device.h"
#include "core/ddraw/faults.h"
#include "core/ddraw/surface.h"
#include "platform/ddraw.h"

namespace kivo::ddraw_api {

// How many objects of each interface are alive now, for the test panel's leak checks.
struct LiveObjects {
    std::atomic<int> directdraw{0};
    std::atomic<int> surfaces{0}; // a flipping chain counts its front and its back buffer
    std::atomic<int> clippers{0};
};
LiveObjects& live_objects();

HRESULT result_code(ddraw::Result result);
// Inline for the answer of nearly every call, so that a blit does not pay a call for it.
inline HRESULT to_hresult(ddraw::Result result) {
    return result == ddraw::Result::ok ? DD_OK : result_code(result);
}
// The result a planned failure of the test panel makes the call answer, or DD_OK.
inline HRESULT planned_failure(ddraw::FailingCall call) {
    return static_cast<HRESULT>(ddraw::take_planned_failure(call));
}
void describe_format(const PixelFormat& format, DDPIXELFORMAT& out);

// The one interface besides IUnknown that each object answers to.
template <typename Interface> struct InterfaceId;
template <> struct InterfaceId<IDirectDraw7> { static constexpr IID value = IID_IDirectDraw7; };
template <> struct InterfaceId<IDirectDrawSurface7> {
    static constexpr IID value = IID_IDirectDrawSurface7;
};
template <> struct InterfaceId<IDirectDrawClipper> {
    static constexpr IID value = IID_IDirectDrawClipper;
};

// What every object behind an interface shares: a reference count that starts at one and
// deletes the object when the last reference is released, and QueryInterface for its own
// interface and IUnknown.
template <typename Interface> class CountedObject : public Interface {
  public:
    HRESULT QueryInterface(REFIID iid, LPVOID* object) final {
        if (!object) return E_POINTER;
        if (!(iid == InterfaceId<Interface>::value) && !(iid == IID_IUnknown)) {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        *object = static_cast<Interface*>(this);
        return S_OK;
    }
    ULONG AddRef() final { return ++m_references; }
    ULONG Release() final {
        const ULONG left = --m_references;
        if (left == 0) delete this;
        return left;
    }

  private:
    std::atomic<ULONG> m_references{1};
};

class ClipperObject final : public CountedObject<IDirectDrawClipper> {
  public:
    ClipperObject() : m_core(std::make_shared<ddraw::Clipper>()) { ++live_objects().clippers; }
    ~ClipperObject() override { --live_objects().clippers; }
    HRESULT SetHWnd(DWORD flags, HWND window) override;
    HRESULT GetHWnd(HWND* window) override;

    const std::shared_ptr<ddraw::Clipper>& core() const { return m_core; }

  private:
    std::shared_ptr<ddraw::Clipper> m_core;
};

class SurfaceObject final : public CountedObject<IDirectDrawSurface7> {
  public:
    SurfaceObject(std::shared_ptr<ddraw::Surface> core, DWORD caps);
    ~SurfaceObject() override;

    HRESULT Blt(LPRECT dest_rect, LPDIRECTDRAWSURFACE7 source, LPRECT source_rect, DWORD flags,
                LPDDBLTFX fx) override;
    HRESULT BltFast(DWORD x, DWORD y, LPDIRECTDRAWSURFACE7 source, LPRECT source_rect,
                    DWORD flags) override;
    HRESULT Flip(LPDIRECTDRAWSURFACE7 target, DWORD flags) override;
    HRESULT GetAttachedSurface(LPDDSCAPS2 caps, LPDIRECTDRAWSURFACE7* surface) override;
    HRESULT GetCaps(LPDDSCAPS2 caps) override;
    HRESULT GetClipper(LPDIRECTDRAWCLIPPER* clipper) override;
    HRESULT GetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT GetDC(HDC* dc) override;
    HRESULT GetPixelFormat(LPDDPIXELFORMAT format) override;
    HRESULT GetSurfaceDesc(LPDDSURFACEDESC2 desc) override;
    HRESULT IsLost() override;
    HRESULT Lock(LPRECT rect, LPDDSURFACEDESC2 desc, DWORD flags, HANDLE event) override;
    HRESULT ReleaseDC(HDC dc) override;
    HRESULT Restore() override;
    HRESULT SetClipper(LPDIRECTDRAWCLIPPER clipper) override;
    HRESULT SetColorKey(DWORD flags, LPDDCOLORKEY key) override;
    HRESULT Unlock(LPRECT rect) override;

    const std::shared_ptr<ddraw::Surface>& core() const { return m_core; }
    // The chain's back buffer, made with the front; the front holds its one reference.
    void attach_back_buffer(SurfaceObject* back) { m_back = back; }

  private:
    void describe(DDSURFACEDESC2& desc) const;

    std::shared_ptr<ddraw::Surface> m_core;
    const DWORD m_caps;
    SurfaceObject* m_back = nullptr;
    ClipperObject* m_clipper = nullptr;
    HDC m_dc = nullptr;
};

class DirectDrawObject final : public CountedObject<IDirectDraw7> {
  public:
    DirectDrawObject() { ++live_objects().directdraw; }
    ~DirectDrawObject() override { --live_objects().directdraw; }
    HRESULT CreateClipper(DWORD flags, LPDIRECTDRAWCLIPPER* clipper, IUnknown* outer) override;
    HRESULT CreateSurface(LPDDSURFACEDESC2 desc, LPDIRECTDRAWSURFACE7* surface,
                          IUnknown* outer) override;
    HRESULT GetDisplayMode(LPDDSURFACEDESC2 desc) override;
    HRESULT RestoreDisplayMode() override;
    HRESULT SetCooperativeLevel(HWND window, DWORD flags) override;
    HRESULT SetDisplayMode(DWORD width, DWORD height, DWORD bits_per_pixel, DWORD refresh_rate,
                           DWORD flags) override;

  private:
    ddraw::Device m_device;
};

// The object behind an interface pointer, or null for one that is not ours. SurfaceObject
// is final, so comparing the dynamic type is enough (and cheaper than a dynamic_cast on
// every blit); inline, since every blit asks.
inline SurfaceObject* surface_object(IDirectDrawSurface7* surface) {
    if (!surface || typeid(*surface) != typeid(SurfaceObject)) return nullptr;
    return static_cast<SurfaceObject*>(surface);
}

} // namespace kivo::ddraw_api
