// Helpers for tests that run a program derived from CSystem and XDRAW, as the sample is
// built: OnInit attaches the graphics object to the main window and configures it, Main
// runs the test's script on the script thread and then closes the window.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <framework/system.h>
#include <graphics/xdraw.h>
#include <testing/wm_panel.h>

namespace gfxtest {

inline int RunProgram() {
    char commandLine[] = "";
    return WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}

class GraphicsApp : public CSystem, public XDRAW {
  public:
    int depth = 16;
    int spriteCount = 10;
    std::function<void(GraphicsApp&)> init; // after the display is configured
    std::function<void(GraphicsApp&)> main; // on the script thread; the window closes after

    void OnInit() override {
        AttachWindow(GetHwnd());
        SetDisplayConfig(640, 480, depth, spriteCount);
        SetClientSize(640, 480);
        if (init) init(*this);
        // The window's first paint erases the client area to the class's white; it is done
        // here, before Main starts, so that it cannot come after a frame a test reads.
        UpdateWindow(GetHwnd());
    }
    void Main() override {
        if (main) main(*this);
        Close();
    }

    using XDRAW::m_bgFlag;
    using XDRAW::m_brightness;
    using XDRAW::m_fontIndex;
    using XDRAW::m_fontNames;
    using XDRAW::m_penWidth;
    using XDRAW::m_unattached;
};

inline DDSURFACEDESC2 BlankDesc() {
    DDSURFACEDESC2 desc;
    std::memset(&desc, 0, sizeof desc);
    desc.dwSize = sizeof desc;
    return desc;
}

// A surface's raw pixel at (x, y), read through Lock.
inline uint32_t Pixel(IDirectDrawSurface7* surface, int x, int y) {
    DDSURFACEDESC2 desc = BlankDesc();
    if (surface == nullptr || surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr) != DD_OK) {
        ADD_FAILURE() << "surface cannot be locked";
        return 0xDEADBEEF;
    }
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
    uint32_t value = 0;
    std::memcpy(&value, static_cast<unsigned char*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                static_cast<size_t>(bytes));
    surface->Unlock(nullptr);
    return value;
}

inline void SetPixelRaw(IDirectDrawSurface7* surface, int x, int y, uint32_t value) {
    DDSURFACEDESC2 desc = BlankDesc();
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    const int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
    std::memcpy(static_cast<unsigned char*>(desc.lpSurface) + y * desc.lPitch + x * bytes, &value,
                static_cast<size_t>(bytes));
    surface->Unlock(nullptr);
}

// Fills a whole surface with one raw pixel value.
inline void Fill(IDirectDrawSurface7* surface, uint32_t value) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(surface->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
}

inline void FillRectRaw(IDirectDrawSurface7* surface, RECT area, uint32_t value) {
    DDBLTFX fx{};
    fx.dwSize = sizeof fx;
    fx.dwFillColor = value;
    ASSERT_EQ(surface->Blt(&area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx), DD_OK);
}

inline DDPIXELFORMAT FormatOf(IDirectDrawSurface7* surface) {
    DDPIXELFORMAT format{};
    format.dwSize = sizeof format;
    surface->GetPixelFormat(&format);
    return format;
}

inline bool HasLine(const std::string& line) {
    for (const std::string& shown : kivo::panel::debug_output()) {
        if (shown == line) return true;
    }
    return false;
}

// The debugger lines written since `from` lines had been written.
inline std::vector<std::string> LinesSince(size_t from) {
    std::vector<std::string> lines = kivo::panel::debug_output();
    if (from >= lines.size()) return {};
    return std::vector<std::string>(lines.begin() + static_cast<long>(from), lines.end());
}

} // namespace gfxtest
