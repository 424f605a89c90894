// A DirectDraw object in normal mode with helpers to make surfaces and to read and write
// their pixels through Lock.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw.h"
#include "testing/ddraw_panel.h"

// Gives each test its own DirectDraw object and releases the surfaces made through it. offscreen()
// records what it makes in owned, and TearDown releases that list before the object itself. The
// pixel helpers lock a surface, find the address from the pitch and pixel size that the lock
// reports, and unlock again, so they follow the surface's own depth and no successful lock
// outlasts the call.
class DirectDrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each test starts on the default 32-bit desktop, whichever test ran before it in
        // this process.
        kivo::testing::ddraw::set_desktop_depth(32);
        ASSERT_EQ(
            DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
            DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL), DD_OK);
    }
    void TearDown() override {
        // Surfaces go in the reverse order of their making, and before dd, which made them.
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            (*it)->Release();
        if (dd) dd->Release();
    }

    static DDSURFACEDESC2 blank_desc() {
        DDSURFACEDESC2 desc;
        std::memset(&desc, 0, sizeof desc);
        desc.dwSize = sizeof desc;
        return desc;
    }

    IDirectDrawSurface7* offscreen(int width, int height) {
        DDSURFACEDESC2 desc = blank_desc();
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = static_cast<DWORD>(width);
        desc.dwHeight = static_cast<DWORD>(height);
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        IDirectDrawSurface7* surface = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
        // The list keeps the reference that CreateSurface gave, so a test must not release it as
        // well: TearDown still calls Release on this pointer. A failed creation is not recorded
        // and returns null.
        if (surface) owned.push_back(surface);
        return surface;
    }

    static int bytes_per_pixel(IDirectDrawSurface7* s) {
        DDPIXELFORMAT pf{};
        pf.dwSize = sizeof pf;
        s->GetPixelFormat(&pf);
        // Rounds up to whole bytes: 15 bits give 22 / 8 = 2, and 24 bits give 31 / 8 = 3.
        return static_cast<int>(pf.dwRGBBitCount + 7) / 8;
    }

    static std::uint32_t pixel(IDirectDrawSurface7* s, int x, int y) {
        DDSURFACEDESC2 desc = blank_desc();
        EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
        // Starts at zero because the copy fills only the low bytes: a 16-bit pixel 0x1234 comes
        // back as 0x00001234.
        std::uint32_t value = 0;
        std::memcpy(&value,
                    static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                    static_cast<std::size_t>(bytes));
        s->Unlock(nullptr);
        return value;
    }

    static void set_pixel(IDirectDrawSurface7* s, int x, int y, std::uint32_t value) {
        DDSURFACEDESC2 desc = blank_desc();
        ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
        int bytes = static_cast<int>(desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8;
        // Rows lie lPitch bytes apart, which can be more than the width times the pixel size.
        std::memcpy(static_cast<std::uint8_t*>(desc.lpSurface) + y * desc.lPitch + x * bytes,
                    &value, static_cast<std::size_t>(bytes));
        ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    }

    static std::vector<std::uint32_t> row(IDirectDrawSurface7* s, int y, int width) {
        std::vector<std::uint32_t> values;
        for (int x = 0; x < width; ++x)
            values.push_back(pixel(s, x, y));
        return values;
    }

    static void set_row(IDirectDrawSurface7* s, int y, const std::vector<std::uint32_t>& values) {
        for (std::size_t x = 0; x < values.size(); ++x)
            set_pixel(s, static_cast<int>(x), y, values[x]);
    }

    static HRESULT fill(IDirectDrawSurface7* s, std::uint32_t value, RECT* area = nullptr) {
        DDBLTFX fx;
        std::memset(&fx, 0, sizeof fx);
        fx.dwSize = sizeof fx;
        fx.dwFillColor = value;
        // A null area fills the whole surface.
        return s->Blt(area, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }

    static HRESULT set_key(IDirectDrawSurface7* s, std::uint32_t key) {
        // The low and high ends of the key are equal, so exactly one colour is transparent.
        DDCOLORKEY ck{key, key};
        return s->SetColorKey(DDCKEY_SRCBLT, &ck);
    }

    IDirectDraw7* dd = nullptr;
    std::vector<IDirectDrawSurface7*> owned;
};
