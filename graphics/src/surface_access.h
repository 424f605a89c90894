// Scoped holds on what XDRAW borrows within one call: a surface's device context, a
// surface's memory, and a memory device context with a bitmap selected into it.
#pragma once

#include <cstring>

#include <platform/windows.h>

namespace kivo::graphics {

// The surface's GDI context for the length of the hold; none when GetDC fails.
class SurfaceDC {
  public:
    explicit SurfaceDC(IDirectDrawSurface7* surface) : surface_(surface) {
        if (surface_ == nullptr || surface_->GetDC(&dc_) != DD_OK) dc_ = nullptr;
    }
    ~SurfaceDC() {
        if (dc_ != nullptr) surface_->ReleaseDC(dc_);
    }
    SurfaceDC(const SurfaceDC&) = delete;
    SurfaceDC& operator=(const SurfaceDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    IDirectDrawSurface7* surface_;
    HDC dc_ = nullptr;
};

inline DDSURFACEDESC2 BlankSurfaceDesc() {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    return desc;
}

// The whole surface locked; Unlock gives its result, and the hold unlocks at its end if
// that has not been done. A lock fills in the whole description, so only its size is set
// before it (the half blend locks two surfaces per sprite); a failed one leaves it blank.
class SurfaceLock {
  public:
    SurfaceLock(IDirectDrawSurface7* surface, DWORD flags) : surface_(surface) {
        desc_.dwSize = sizeof desc_;
        result_ = surface_ == nullptr ? DDERR_INVALIDOBJECT
                                      : surface_->Lock(nullptr, &desc_, flags, nullptr);
        if (result_ != DD_OK) desc_ = BlankSurfaceDesc();
    }
    ~SurfaceLock() { Unlock(); }
    SurfaceLock(const SurfaceLock&) = delete;
    SurfaceLock& operator=(const SurfaceLock&) = delete;

    HRESULT result() const { return result_; }
    bool locked() const { return result_ == DD_OK && !unlocked_; }
    const DDSURFACEDESC2& desc() const { return desc_; }
    unsigned char* bits() const { return static_cast<unsigned char*>(desc_.lpSurface); }
    long pitch() const { return desc_.lPitch; }
    int width() const { return static_cast<int>(desc_.dwWidth); }
    int height() const { return static_cast<int>(desc_.dwHeight); }
    int bitsPerPixel() const { return static_cast<int>(desc_.ddpfPixelFormat.dwRGBBitCount); }
    DWORD colorMask() const {
        return desc_.ddpfPixelFormat.dwRBitMask | desc_.ddpfPixelFormat.dwGBitMask |
               desc_.ddpfPixelFormat.dwBBitMask;
    }

    HRESULT Unlock() {
        if (!locked()) return DD_OK;
        unlocked_ = true;
        return surface_->Unlock(nullptr);
    }

  private:
    IDirectDrawSurface7* surface_;
    DDSURFACEDESC2 desc_;
    HRESULT result_;
    bool unlocked_ = false;
};

// A memory context compatible with the screen (or with `like`), holding `bitmap` until
// the end of the hold.
class MemoryDC {
  public:
    explicit MemoryDC(HBITMAP bitmap, HDC like = nullptr) {
        screen_ = like == nullptr ? GetDC(nullptr) : nullptr;
        dc_ = CreateCompatibleDC(like != nullptr ? like : screen_);
        if (dc_ != nullptr && bitmap != nullptr) old_ = SelectObject(dc_, bitmap);
    }
    ~MemoryDC() {
        if (dc_ != nullptr) {
            if (old_ != nullptr) SelectObject(dc_, old_);
            DeleteDC(dc_);
        }
        if (screen_ != nullptr) ReleaseDC(nullptr, screen_);
    }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

  private:
    HDC screen_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// The size GetObject reports for a bitmap; 0 × 0 for anything else.
inline SIZE BitmapSize(HBITMAP bitmap) {
    BITMAP info{};
    if (bitmap == nullptr || GetObjectA(bitmap, sizeof info, &info) == 0) return SIZE{0, 0};
    return SIZE{info.bmWidth, info.bmHeight};
}

} // namespace kivo::graphics
