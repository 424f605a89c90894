// Cooperative levels, display modes and their refusals, and the full-screen flipping chain.
#include <gtest/gtest.h>

#include <cstring>

#include "test_support/plain_window.h"
#include "testing/ddraw_panel.h"

namespace {

namespace panel = kivo::testing::ddraw;

// Checks which cooperative levels and display modes DirectDraw accepts, and how primary surfaces
// behave once the screen is taken over. SetUp makes only a window and an object with no level set,
// so each test picks its own level, often through go_full_screen() and then make_chain(). Results
// are read in two ways: from the surfaces by locking them, and from the panel, which tells the
// current mode and the last frame shown. The panel also plans refusals, busy answers and lost
// surfaces.
class FullScreen : public ::testing::Test {
  protected:
    void SetUp() override {
        window = kivo::test::make_plain_window({0, 0, 640, 480});
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(
            DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
            DD_OK);
    }
    void TearDown() override {
        if (dd) dd->Release();
    }

    HRESULT go_full_screen(DWORD bpp) {
        // The exclusive level has to come first, since SetDisplayMode answers
        // DDERR_NOEXCLUSIVEMODE without it. If this step fails, its own error is returned and the
        // mode is not touched.
        HRESULT r = dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
        return r != DD_OK ? r : dd->SetDisplayMode(640, 480, bpp, 0, 0);
    }

    IDirectDrawSurface7* make_chain() {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        // No width or height is given: a primary surface takes its size and format from the
        // current display mode.
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
        desc.dwBackBufferCount = 1;
        IDirectDrawSurface7* front = nullptr;
        EXPECT_EQ(dd->CreateSurface(&desc, &front, nullptr), DD_OK);
        return front;
    }

    static HRESULT fill(IDirectDrawSurface7* s, DWORD value) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = value;
        return s->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx);
    }

    static std::uint32_t first_pixel(IDirectDrawSurface7* s) {
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT | DDLOCK_READONLY, nullptr), DD_OK);
        std::uint32_t value = 0;
        // Copies only as many bytes as a pixel has, 2 at 16 bits, so the upper bytes of value stay
        // zero.
        std::memcpy(&value, desc.lpSurface, (desc.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
        s->Unlock(nullptr);
        return value;
    }

    HWND window = nullptr;
    IDirectDraw7* dd = nullptr;
};

TEST_F(FullScreen, CooperativeLevelFlagsAndWindow) {
    struct Case {
        const char* name;
        bool with_window;
        DWORD flags;
        HRESULT expected;
    };
    // The rows run in order on one object. The refused ones come first, and the accepted ones show
    // that a normal level can be set again and can then give way to the exclusive one.
    const Case cases[] = {
        {"no level", true, 0, DDERR_INVALIDPARAMS},
        {"exclusive alone", true, DDSCL_EXCLUSIVE, DDERR_INVALIDPARAMS},
        {"full screen alone", true, DDSCL_FULLSCREEN, DDERR_INVALIDPARAMS},
        {"normal and exclusive", true, DDSCL_NORMAL | DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN,
         DDERR_INVALIDPARAMS},
        {"unknown flag", true, DDSCL_NORMAL | 0x80000000u, DDERR_INVALIDPARAMS},
        {"exclusive without a window", false, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN,
         DDERR_INVALIDPARAMS},
        {"normal without a window", false, DDSCL_NORMAL, DD_OK},
        {"normal", true, DDSCL_NORMAL, DD_OK},
        {"exclusive", true, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN, DD_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(dd->SetCooperativeLevel(c.with_window ? window : nullptr, c.flags), c.expected);
    }
    DestroyWindow(window);
    // The handle is not null but no longer names a window, which is refused, whereas a null window
    // was accepted for the normal level above.
    EXPECT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DDERR_INVALIDPARAMS);
}

TEST_F(FullScreen, ModesNeedExclusiveModeAndLeavingItRestoresTheDesktop) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DDERR_NOEXCLUSIVEMODE);
    ASSERT_EQ(go_full_screen(16), DD_OK);
    EXPECT_EQ(panel::current_display_mode(), (kivo::DisplayMode{640, 480, 16}));
    // A non-zero last argument is a bad parameter, while a zero width is a bad mode, so the two
    // refusals have different results.
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 1), DDERR_INVALIDPARAMS);
    EXPECT_EQ(dd->SetDisplayMode(0, 480, 16, 0, 0), DDERR_INVALIDMODE);
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    // No value means that no mode set by the program is in force and the desktop is back.
    EXPECT_EQ(panel::current_display_mode(), std::nullopt);

    ASSERT_EQ(go_full_screen(32), DD_OK);
    dd->Release(); // releasing the object leaves exclusive mode too
    dd = nullptr;
    EXPECT_EQ(panel::current_display_mode(), std::nullopt);
}

// Every branch of a program's depth fallback: each refused depth answers with a real
// error, and the depths left work.
TEST_F(FullScreen, RefusedModesAndDepthsAnswerUnsupportedMode) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    // Refusing a depth covers it at every size, while refusing a mode covers that one size and
    // depth. So 640x480 at 24 bits fails below, but 800x600 at 24 bits still works.
    panel::refuse_display_depth(32);
    panel::refuse_display_mode(640, 480, 24);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 32, 0, 0), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 24, 0, 0), DDERR_UNSUPPORTEDMODE);
    EXPECT_EQ(dd->SetDisplayMode(800, 600, 24, 0, 0), DD_OK);
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
    // No plan names 12 bits: this depth is refused by itself.
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 12, 0, 0), DDERR_UNSUPPORTEDMODE);
    // 16 bits worked two calls earlier, so a depth can be withdrawn while the program is running.
    panel::refuse_display_depth(16);
    EXPECT_EQ(dd->SetDisplayMode(320, 240, 16, 0, 0), DDERR_UNSUPPORTEDMODE);
    panel::accept_all_display_modes();
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
}

TEST_F(FullScreen, FlipExchangesTheBuffersAndShowsTheFrontFullScreen) {
    ASSERT_EQ(go_full_screen(16), DD_OK);
    IDirectDrawSurface7* front = make_chain();
    ASSERT_NE(front, nullptr);
    DDSCAPS2 caps{};
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    IDirectDrawSurface7* back = nullptr;
    ASSERT_EQ(front->GetAttachedSurface(&caps, &back), DD_OK);
    // An off-screen plain surface is not part of the chain, so asking for one finds nothing.
    caps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* none = nullptr;
    EXPECT_EQ(front->GetAttachedSurface(&caps, &none), DDERR_NOTFOUND);

    ASSERT_EQ(fill(back, 0x1111), DD_OK);
    EXPECT_EQ(panel::last_full_screen_frame()->pixel(0, 0), 0u); // the back buffer is not shown
    ASSERT_EQ(front->Flip(nullptr, 0), DD_OK);
    auto frame = panel::last_full_screen_frame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->width, 640);
    EXPECT_EQ(frame->height, 480);
    EXPECT_EQ(frame->format.bits_per_pixel, 16);
    EXPECT_EQ(frame->pixel(639, 479), 0x1111u);
    EXPECT_EQ(first_pixel(front), 0x1111u);
    // The two pointers keep their roles and the pixels change places: back now holds the zeros
    // that front had before the flip.
    EXPECT_EQ(first_pixel(back), 0u); // the former front

    ASSERT_EQ(fill(back, 0x2222), DD_OK);
    // Naming the back buffer as the target does the same as passing null when the chain has only
    // one. Afterwards back holds 0x1111, the frame shown before.
    ASSERT_EQ(front->Flip(back, DDFLIP_WAIT), DD_OK);
    EXPECT_EQ(panel::last_full_screen_frame()->pixel(5, 5), 0x2222u);
    EXPECT_EQ(first_pixel(back), 0x1111u);

    EXPECT_EQ(back->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // A lock on either buffer stops the exchange, so the flip asked of front is refused until back
    // is unlocked.
    ASSERT_EQ(back->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, 0), DDERR_SURFACEBUSY);
    ASSERT_EQ(back->Unlock(nullptr), DD_OK);

    // The next two flips use up the two planned answers, even the one with DDFLIP_WAIT, and the
    // third goes through.
    panel::answer_still_drawing(2);
    EXPECT_EQ(front->Flip(nullptr, 0), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(front->Flip(nullptr, DDFLIP_WAIT), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(front->Flip(nullptr, 0), DD_OK);

    panel::lose_all_surfaces();
    EXPECT_EQ(front->Flip(nullptr, 0), DDERR_SURFACELOST);
    // The back buffer was made along with front and cannot be restored alone. Restoring front
    // brings back the whole chain.
    EXPECT_EQ(back->Restore(), DDERR_IMPLICITLYCREATED);
    ASSERT_EQ(front->Restore(), DD_OK);
    EXPECT_EQ(back->IsLost(), DD_OK);
    EXPECT_EQ(front->Flip(nullptr, 0), DD_OK);

    back->Release(); // the program's reference; the chain keeps its own
    EXPECT_EQ(fill(back, 0x3333), DD_OK);
    // A count of zero ends the chain with its back buffer, so back must not be used after this.
    EXPECT_EQ(front->Release(), 0u);
}

TEST_F(FullScreen, ASingleFrontBufferShowsEachBlit) {
    ASSERT_EQ(go_full_screen(32), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    // Without the flip and complex flags there is no back buffer, so Flip has nothing to exchange
    // and a blit reaches the screen directly.
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
    EXPECT_EQ(primary->Flip(nullptr, 0), DDERR_NOTFLIPPABLE);
    ASSERT_EQ(fill(primary, 0x00ABCDEF), DD_OK);
    EXPECT_EQ(panel::last_full_screen_frame()->pixel(10, 10), 0x00ABCDEFu);
    primary->Release();
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    EXPECT_FALSE(panel::last_full_screen_frame()); // full screen was left
}

TEST_F(FullScreen, AModeChangeLosesSurfacesAndRestoreNeedsTheirFormat) {
    ASSERT_EQ(go_full_screen(16), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 16;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* s = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &s, nullptr), DD_OK);
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK); // the same mode: nothing changes
    EXPECT_EQ(s->IsLost(), DD_OK);
    // The depth change from 16 to 32 bits loses the surface, and it cannot be restored while the
    // display format differs from its own.
    ASSERT_EQ(dd->SetDisplayMode(640, 480, 32, 0, 0), DD_OK);
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    EXPECT_EQ(s->Restore(), DDERR_WRONGMODE);
    // Only the format has to match again, not the size: the surface was made at 640x480 and is
    // restored at 800x600, both at 16 bits.
    ASSERT_EQ(dd->SetDisplayMode(800, 600, 16, 0, 0), DD_OK);
    EXPECT_EQ(s->Restore(), DD_OK);
    s->Release();
}

} // namespace
