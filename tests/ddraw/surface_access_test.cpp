// Locks, device contexts, lost surfaces and Restore: what each allows and refuses.
#include "ddraw_fixture.h"
#include "platform/gdi.h"
#include "testing/ddraw_panel.h"

namespace {

using SurfaceAccess = DirectDrawTest;

// Follows the states that a surface can be in: free, locked, lent out as a device context, or
// lost. The tests bring a surface into one of them, check which error the other calls give, then
// undo the state and check that access is back. Locking and a device context exclude each other
// and block blits from and to the surface, while a lost surface refuses until Restore. The last
// test covers descriptions and color keys.
TEST_F(SurfaceAccess, LockGivesTheRectanglesMemoryAndRefusesASecondLock) {
    IDirectDrawSurface7* s = offscreen(16, 8);
    DDSURFACEDESC2 whole = blank_desc(), part = blank_desc();
    ASSERT_EQ(s->Lock(nullptr, &whole, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(s->Lock(nullptr, &part, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);

    RECT r{3, 2, 5, 4};
    ASSERT_EQ(s->Lock(&r, &part, 0, nullptr), DD_OK);
    // The rectangle's corner is 2 rows down and 3 pixels of 4 bytes in. With 64 bytes per row that
    // is 2 × 64 + 12 = 140 bytes past the start. The comparison also needs the memory to stay in
    // place between the two locks.
    EXPECT_EQ(static_cast<std::uint8_t*>(part.lpSurface),
              static_cast<std::uint8_t*>(whole.lpSurface) + 2 * whole.lPitch + 3 * 4);
    ASSERT_EQ(s->Unlock(nullptr), DD_OK);
}

TEST_F(SurfaceAccess, LockRefusesBadArguments) {
    IDirectDrawSurface7* s = offscreen(16, 8);
    DDSURFACEDESC2 desc = blank_desc();
    // The first reaches x = 17 on a surface 16 wide, and the second has its left edge right of its
    // right edge.
    RECT outside{10, 0, 17, 8}, inverted{5, 5, 2, 6};
    EXPECT_EQ(s->Lock(&outside, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s->Lock(&inverted, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
    desc.dwSize = 100;
    EXPECT_EQ(s->Lock(nullptr, &desc, 0, nullptr), DDERR_INVALIDPARAMS);
    EXPECT_EQ(s->Lock(nullptr, nullptr, 0, nullptr), DDERR_INVALIDPARAMS);
}

TEST_F(SurfaceAccess, ALockedSurfaceRefusesBlitsBothWays) {
    IDirectDrawSurface7* a = offscreen(8, 8);
    IDirectDrawSurface7* b = offscreen(8, 8);
    DDSURFACEDESC2 desc = blank_desc();
    // Only one of the two is locked, yet it must block the blit both as target and as source.
    ASSERT_EQ(a->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(b->Blt(nullptr, a, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(a->BltFast(0, 0, b, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    EXPECT_EQ(fill(a, 0), DDERR_SURFACEBUSY);
    HDC dc = nullptr;
    EXPECT_EQ(a->GetDC(&dc), DDERR_SURFACEBUSY);
    ASSERT_EQ(a->Unlock(nullptr), DD_OK);
    EXPECT_EQ(a->Blt(nullptr, b, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_F(SurfaceAccess, DeviceContextDrawsIntoTheSurfaceAndLocksItMeanwhile) {
    IDirectDrawSurface7* s = offscreen(8, 4);
    IDirectDrawSurface7* other = offscreen(8, 4);
    HDC dc = nullptr;
    // From here until ReleaseDC the surface counts as busy.
    ASSERT_EQ(s->GetDC(&dc), DD_OK);
    ASSERT_NE(dc, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    // FillRect leaves out the right and bottom edges, so this paints only x = 1 and 2 in row 1, as
    // the rows read at the end confirm.
    RECT box{1, 1, 3, 2};
    FillRect(dc, &box, red);
    DeleteObject(red);

    HDC again = nullptr;
    EXPECT_EQ(s->GetDC(&again), DDERR_DCALREADYCREATED);
    DDSURFACEDESC2 desc = blank_desc();
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(s->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACEBUSY);
    EXPECT_EQ(other->BltFast(0, 0, s, nullptr, DDBLTFAST_WAIT), DDERR_SURFACEBUSY);
    // A device context is not a lock, so Unlock finds nothing to undo and must leave the context
    // in place.
    EXPECT_EQ(s->Unlock(nullptr), DDERR_NOTLOCKED);
    // A foreign handle is refused and the real context stays out, which is why the next release
    // still succeeds.
    EXPECT_EQ(s->ReleaseDC(reinterpret_cast<HDC>(0x1234)), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s->ReleaseDC(dc), DD_OK);
    EXPECT_EQ(s->ReleaseDC(dc), DDERR_NODC);

    // RGB() keeps red in the low byte while the surface keeps it in bits 16 to 23, so drawing has
    // to convert the color. The zeros rely on a new surface starting out cleared.
    EXPECT_EQ(row(s, 1, 4), (std::vector<std::uint32_t>{0, 0xFF0000, 0xFF0000, 0}));
    EXPECT_EQ(row(s, 2, 2), (std::vector<std::uint32_t>{0, 0}));
}

TEST_F(SurfaceAccess, LostSurfacesRefuseUntilRestored) {
    IDirectDrawSurface7* s = offscreen(8, 8);
    IDirectDrawSurface7* other = offscreen(8, 8);
    // A marker to find again after the loss and Restore.
    set_pixel(s, 0, 0, 0x123456);
    kivo::testing::ddraw::lose_all_surfaces();
    EXPECT_EQ(s->IsLost(), DDERR_SURFACELOST);
    DDSURFACEDESC2 desc = blank_desc();
    HDC dc = nullptr;
    EXPECT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(s->GetDC(&dc), DDERR_SURFACELOST);
    EXPECT_EQ(s->Blt(nullptr, other, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);
    EXPECT_EQ(s->BltFast(0, 0, other, nullptr, DDBLTFAST_WAIT), DDERR_SURFACELOST);
    EXPECT_EQ(fill(s, 0), DDERR_SURFACELOST);

    // The target is restored first, so the error that follows can come only from the lost source.
    ASSERT_EQ(other->Restore(), DD_OK);
    // A lost source refuses too.
    EXPECT_EQ(other->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DDERR_SURFACELOST);

    ASSERT_EQ(s->Restore(), DD_OK);
    EXPECT_EQ(s->IsLost(), DD_OK);
    // Restoring a surface that is not lost succeeds.
    EXPECT_EQ(s->Restore(), DD_OK);
    EXPECT_EQ(pixel(s, 0, 0), 0x123456u); // memory kept; programs redraw it anyway
    EXPECT_EQ(other->Blt(nullptr, s, nullptr, DDBLT_WAIT, nullptr), DD_OK);
}

TEST_F(SurfaceAccess, DescriptionsAndColorKeys) {
    IDirectDrawSurface7* s = offscreen(5, 3);
    DDSURFACEDESC2 desc = blank_desc();
    ASSERT_EQ(s->GetSurfaceDesc(&desc), DD_OK);
    EXPECT_EQ(desc.dwWidth, 5u);
    EXPECT_EQ(desc.dwHeight, 3u);
    EXPECT_EQ(desc.lPitch, 20);
    EXPECT_TRUE(desc.ddsCaps.dwCaps & DDSCAPS_OFFSCREENPLAIN);
    EXPECT_FALSE(desc.dwFlags & DDSD_CKSRCBLT);

    DDCOLORKEY key{};
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
    DDCOLORKEY magenta{0xFF00FF, 0xFF00FF};
    // Only source keys are supported, and flags that name no key at all are a bad argument.
    EXPECT_EQ(s->SetColorKey(DDCKEY_DESTBLT, &magenta), DDERR_UNSUPPORTED);
    EXPECT_EQ(s->SetColorKey(0, &magenta), DDERR_INVALIDPARAMS);
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, &magenta), DD_OK);
    ASSERT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DD_OK);
    EXPECT_EQ(key.dwColorSpaceLowValue, 0xFF00FFu);
    // A range whose low value, 0x20, is above its high value, 0x10.
    DDCOLORKEY backwards{0x20, 0x10};
    EXPECT_EQ(s->SetColorKey(DDCKEY_SRCBLT | DDCKEY_COLORSPACE, &backwards), DDERR_INVALIDPARAMS);
    // A null key removes the one that was set.
    ASSERT_EQ(s->SetColorKey(DDCKEY_SRCBLT, nullptr), DD_OK);
    EXPECT_EQ(s->GetColorKey(DDCKEY_SRCBLT, &key), DDERR_NOCOLORKEY);
}

} // namespace
