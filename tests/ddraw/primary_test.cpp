// The primary surface in normal mode: blits land in the windows below, cut by a clipper
// to its window's visible client area.
#include <gtest/gtest.h>

#include <cstring>

#include "core/base/handle_table.h"
#include "core/wm/window_image.h"
#include "test_support/plain_window.h"
#include "testing/ddraw_panel.h"

namespace {

// The pixel of a window's image at a client point.
std::uint32_t client_pixel(HWND window, int x, int y) {
    // Comes back unchanged if the callback never runs. A pixel of fewer than four bytes replaces
    // only part of it, so comparing with a whole 0x00RRGGBB value relies on a four-byte image.
    std::uint32_t value = 0xDEADBEEF;
    kivo::wm::with_client_pixels(kivo::from_handle(window), [&](kivo::wm::ClientPixels& c) {
        const auto& image = c.image;
        const int bytes = image.format.bytes_per_pixel();
        // The client area need not start at the image's corner, so its offset is added to the
        // point before the column is turned into bytes.
        std::memcpy(&value, image.row(c.client_in_image.y + y) + (c.client_in_image.x + x) * bytes,
                    static_cast<std::size_t>(bytes));
        return kivo::Rect{};
    });
    return value;
}

// A window at screen (100, 50), a primary surface and an off-screen picture of one colour. Blits
// take screen coordinates while client_pixel takes client ones, so screen (x, y) is read back at
// (x - 100, y - 50).
class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        window = kivo::test::make_plain_window({100, 50, 164, 82});
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(
            DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
            DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
        ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
        // The description is reused: dwSize stays valid, while the flags and caps are replaced so
        // nothing of the primary's request remains.
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = 640;
        desc.dwHeight = 480;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        ASSERT_EQ(dd->CreateSurface(&desc, &picture, nullptr), DD_OK);
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwFillColor = 0x00336699;
        // A null destination fills the whole picture, so any pixel of this colour found in a
        // window came from a blit.
        ASSERT_EQ(picture->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
    }
    // Runs even when an ASSERT in SetUp has returned early, hence the null checks. The surfaces go
    // before the object that created them.
    void TearDown() override {
        if (picture) picture->Release();
        if (primary) primary->Release();
        if (dd) dd->Release();
    }

    void clip_to(HWND w) {
        IDirectDrawClipper* clipper = nullptr;
        ASSERT_EQ(dd->CreateClipper(0, &clipper, nullptr), DD_OK);
        ASSERT_EQ(clipper->SetHWnd(0, w), DD_OK);
        ASSERT_EQ(primary->SetClipper(clipper), DD_OK);
        clipper->Release(); // the primary surface holds it now
    }

    HWND window = nullptr;
    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* primary = nullptr;
    IDirectDrawSurface7* picture = nullptr;
};

TEST_F(Desktop, TheClipperCutsABlitToItsWindowsClientArea) {
    clip_to(window);
    // GetClipper hands out a reference of its own, released below. Finding the clipper here also
    // shows that the surface kept it after clip_to let go.
    IDirectDrawClipper* held = nullptr;
    ASSERT_EQ(primary->GetClipper(&held), DD_OK);
    HWND bound = nullptr;
    EXPECT_EQ(held->GetHWnd(&bound), DD_OK);
    EXPECT_EQ(bound, window);
    held->Release();

    // The whole 640 × 480 frame aimed at a client area of only 64 × 32: the clipper cuts it
    // to the client area instead of refusing it.
    RECT on_screen{100, 50, 740, 530};
    // Source and destination are both 640 × 480, so nothing is scaled, and the last client pixel,
    // (63, 31), must be painted too.
    ASSERT_EQ(primary->Blt(&on_screen, picture, nullptr, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(client_pixel(window, 0, 0), 0x00336699u);
    EXPECT_EQ(client_pixel(window, 63, 31), 0x00336699u);

    // BltFast does not cut to a clipper: with one attached it refuses the call.
    EXPECT_EQ(primary->BltFast(100, 50, picture, nullptr, DDBLTFAST_WAIT), DDERR_BLTFASTCANTCLIP);
}

TEST_F(Desktop, ACoveredPartOfTheWindowIsLeftAlone) {
    clip_to(window);
    HWND cover =
        kivo::test::make_plain_window({132, 50, 196, 66}); // over the right half of the top rows
    ASSERT_NE(cover, nullptr);
    // Read once the cover is in place and before the blit. The cover hides client columns 32 to 63
    // of rows 0 to 15: (40, 5) is under it, (10, 5) is left of it and (40, 20) is below it.
    std::uint32_t before = client_pixel(window, 40, 5);
    RECT on_screen{100, 50, 164, 82};
    RECT from{0, 0, 64, 32};
    ASSERT_EQ(primary->Blt(&on_screen, picture, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(client_pixel(window, 10, 5), 0x00336699u);
    EXPECT_EQ(client_pixel(window, 40, 5), before);
    EXPECT_EQ(client_pixel(window, 40, 20), 0x00336699u);
    EXPECT_NE(client_pixel(cover, 0, 0), 0x00336699u); // the clipper's window only
}

TEST_F(Desktop, WithoutAClipperBlitsLandInTheWindowsBelowAndStayOnTheDesktop) {
    // Without a clipper, a rectangle that leaves the desktop is refused whole and not trimmed.
    RECT past_the_desktop{1200, 0, 1300, 10};
    EXPECT_EQ(primary->Blt(&past_the_desktop, picture, nullptr, DDBLT_WAIT, nullptr),
              DDERR_INVALIDRECT);
    // Starts 10 pixels left of and above the window. Inside it, 130 - 100 = 30 columns and 60 - 50
    // = 10 rows are painted, so (29, 9) is the last painted pixel and (30, 10) is untouched.
    RECT over_the_window{90, 40, 130, 60};
    RECT from{0, 0, 40, 20};
    ASSERT_EQ(primary->Blt(&over_the_window, picture, &from, DDBLT_WAIT, nullptr), DD_OK);
    EXPECT_EQ(client_pixel(window, 0, 0), 0x00336699u);
    EXPECT_EQ(client_pixel(window, 29, 9), 0x00336699u);
    EXPECT_NE(client_pixel(window, 30, 10), 0x00336699u);
}

TEST_F(Desktop, AShowCanAnswerStillDrawingAndLost) {
    clip_to(window);
    RECT on_screen{100, 50, 164, 82};
    RECT from{0, 0, 64, 32};
    // Arms a single answer: the next blit reports it despite DDBLT_WAIT, and the one after goes
    // through.
    kivo::testing::ddraw::answer_still_drawing(1);
    EXPECT_EQ(primary->Blt(&on_screen, picture, &from, DDBLT_WAIT, nullptr), DDERR_WASSTILLDRAWING);
    EXPECT_EQ(primary->Blt(&on_screen, picture, &from, DDBLT_WAIT, nullptr), DD_OK);
    kivo::testing::ddraw::lose_all_surfaces();
    EXPECT_EQ(primary->Blt(&on_screen, picture, &from, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    // Both surfaces were lost, so both are restored before the next blit. Only its result is
    // checked, not the picture's pixels.
    ASSERT_EQ(primary->Restore(), DD_OK);
    ASSERT_EQ(picture->Restore(), DD_OK);
    EXPECT_EQ(primary->Blt(&on_screen, picture, &from, DDBLT_WAIT, nullptr), DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // dwSize is filled in, so the refusal concerns locking the primary surface and not a malformed
    // description.
    EXPECT_EQ(primary->Lock(nullptr, &desc, 0, nullptr), DDERR_UNSUPPORTED);
}

} // namespace
