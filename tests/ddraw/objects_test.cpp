// Creating the DirectDraw object and surfaces: what is accepted, what is refused, and the
// formats surfaces get.
#include "ddraw_fixture.h"
#include "testing/ddraw_panel.h"

namespace {

// Each case departs in one argument from the call the next test shows to succeed (no GUID,
// IID_IDirectDraw7, no outer object), so a refusal can be traced to that argument.
TEST(DirectDrawCreate, RefusesEverythingButTheDisplayWithIDirectDraw7) {
    struct Case {
        const char* name;
        GUID* guid;
        const IID* iid;
        bool outer;
    };
    // The device case reuses the interface id as its GUID value; what makes it differ from an
    // accepted call is that the pointer is not null.
    GUID some_device = IID_IDirectDraw7;
    const Case cases[] = {
        {"device guid", &some_device, &IID_IDirectDraw7, false},
        {"surface interface", nullptr, &IID_IDirectDrawSurface7, false},
        {"unknown interface", nullptr, &IID_IUnknown, false},
        {"outer object", nullptr, &IID_IDirectDraw7, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts non-null so that the check below proves the refused call wrote null, and did not
        // merely leave the pointer alone.
        void* object = reinterpret_cast<void*>(1);
        // Its address serves as a non-null outer pointer. An int is no COM object, so the call has
        // to refuse it without calling through it.
        int outer = 0;
        EXPECT_EQ(DirectDrawCreateEx(c.guid, &object, *c.iid, c.outer ? &outer : nullptr),
                  DDERR_INVALIDPARAMS);
        EXPECT_EQ(object, nullptr);
    }
    // With no place for the result there is no pointer to check afterwards, so this case stands
    // outside the loop.
    EXPECT_EQ(DirectDrawCreateEx(nullptr, nullptr, IID_IDirectDraw7, nullptr), DDERR_INVALIDPARAMS);
}

TEST(DirectDrawCreate, ReferencesAndInterfaces) {
    IDirectDraw7* dd = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
    void* same = nullptr;
    // A successful query adds a reference, so the count is now 2; that is why the releases at the
    // end answer 1 and then 0.
    EXPECT_EQ(dd->QueryInterface(IID_IUnknown, &same), S_OK);
    EXPECT_EQ(same, dd);
    void* other = reinterpret_cast<void*>(1);
    // A refused query must clear the pointer and add no reference; a leaked one would make the
    // first Release below answer 2.
    EXPECT_EQ(dd->QueryInterface(IID_IDirectDrawSurface7, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(dd->Release(), 1u);
    EXPECT_EQ(dd->Release(), 0u);
}

TEST(DirectDrawCreate, SurfacesNeedACooperativeLevel) {
    IDirectDraw7* dd = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // The same 8 × 8 off-screen description that RefusesBadDescriptions starts from, so the
    // missing SetCooperativeLevel call is what the error reports.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = desc.dwHeight = 8;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    IDirectDrawSurface7* surface = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DDERR_NOCOOPERATIVELEVELSET);
    EXPECT_EQ(surface, nullptr);
    dd->Release();
}

using CreateSurface = DirectDrawTest;

TEST_F(CreateSurface, RefusesBadDescriptions) {
    struct Case {
        const char* name;
        // Changes a valid description in place. The lambdas in the table capture nothing, so they
        // convert to this plain function pointer.
        void (*edit)(DDSURFACEDESC2&);
        HRESULT expected;
    };
    const Case cases[] = {
        {"size of the old description", [](DDSURFACEDESC2& d) { d.dwSize = 108; },
         DDERR_INVALIDPARAMS},
        {"size zero", [](DDSURFACEDESC2& d) { d.dwSize = 0; }, DDERR_INVALIDPARAMS},
        {"size too large", [](DDSURFACEDESC2& d) { d.dwSize = 136; }, DDERR_INVALIDPARAMS},
        {"no height", [](DDSURFACEDESC2& d) { d.dwFlags &= ~DDSD_HEIGHT; }, DDERR_INVALIDPARAMS},
        {"width zero", [](DDSURFACEDESC2& d) { d.dwWidth = 0; }, DDERR_INVALIDPARAMS},
        {"width too large", [](DDSURFACEDESC2& d) { d.dwWidth = 1u << 20; }, DDERR_INVALIDPARAMS},
        {"height huge", [](DDSURFACEDESC2& d) { d.dwHeight = 0xFFFFFFFFu; }, DDERR_INVALIDPARAMS},
        {"flip caps off screen", [](DDSURFACEDESC2& d) { d.ddsCaps.dwCaps |= DDSCAPS_FLIP; },
         DDERR_INVALIDCAPS},
        {"client memory", [](DDSURFACEDESC2& d) { d.dwFlags |= DDSD_LPSURFACE; },
         DDERR_UNSUPPORTED},
        {"odd pixel format",
         [](DDSURFACEDESC2& d) {
             // Only the red mask is wrong on purpose: 0xF000 has four bits, where the 16-bit
             // layouts in depth_cases use 0xF800 or 0x7C00.
             d.dwFlags |= DDSD_PIXELFORMAT;
             d.ddpfPixelFormat.dwSize = sizeof(DDPIXELFORMAT);
             d.ddpfPixelFormat.dwFlags = DDPF_RGB;
             d.ddpfPixelFormat.dwRGBBitCount = 16;
             d.ddpfPixelFormat.dwRBitMask = 0xF000;
         },
         DDERR_INVALIDPIXELFORMAT},
        {"primary with a size",
         [](DDSURFACEDESC2& d) { d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE; }, DDERR_INVALIDPARAMS},
        {"flipping chain in normal mode",
         [](DDSURFACEDESC2& d) {
             // Assigned, not or-ed, to drop the width and height flags: a primary surface with a
             // size is refused with DDERR_INVALIDPARAMS, which would hide the error wanted here.
             d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
             d.dwBackBufferCount = 1;
             d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
         },
         DDERR_NOEXCLUSIVEMODE},
        {"flip without complex",
         [](DDSURFACEDESC2& d) {
             // The previous chain without DDSCAPS_COMPLEX. The mode is still not exclusive, yet
             // the caps error is expected, so the caps must be checked before the mode.
             d.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
             d.dwBackBufferCount = 1;
             d.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP;
         },
         DDERR_INVALIDCAPS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built afresh for every case, and edited only after the defaults are set, so no case
        // inherits another's change and each edit has the last word.
        DDSURFACEDESC2 desc = blank_desc();
        desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        desc.dwWidth = desc.dwHeight = 8;
        desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        c.edit(desc);
        IDirectDrawSurface7* surface = reinterpret_cast<IDirectDrawSurface7*>(1);
        EXPECT_EQ(dd->CreateSurface(&desc, &surface, nullptr), c.expected);
        EXPECT_EQ(surface, nullptr);
    }
}

TEST_F(CreateSurface, OnePrimaryAtATime) {
    DDSURFACEDESC2 desc = blank_desc();
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    IDirectDrawSurface7* primary = nullptr;
    ASSERT_EQ(dd->CreateSurface(&desc, &primary, nullptr), DD_OK);
    IDirectDrawSurface7* second = nullptr;
    EXPECT_EQ(dd->CreateSurface(&desc, &second, nullptr), DDERR_PRIMARYSURFACEALREADYEXISTS);
    // Releasing the only reference gives up the primary's place, so the same description that was
    // just refused succeeds on the next line.
    primary->Release();
    ASSERT_EQ(dd->CreateSurface(&desc, &second, nullptr), DD_OK);
    second->Release();
}

// One desktop depth and what a surface created under it must report. `rgb555` tells the two 16-bit
// layouts apart.
struct DepthCase {
    int depth;
    bool rgb555;
    DWORD bits, red, green, blue;
    // Bytes from one row to the next for a width of 3, rounded up to a multiple of four: at 16
    // bits 3 × 2 = 6 becomes 8, at 24 bits 3 × 3 = 9 becomes 12.
    LONG pitch_of_3;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the one DirectDrawTest already has.
class SurfaceFormat : public DirectDrawTest, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(SurfaceFormat, FollowsTheDesktopAtCreation) {
    const DepthCase& c = GetParam();
    // Has to come before the surface is created, because that is when the surface takes its
    // format.
    kivo::testing::ddraw::set_desktop_depth(c.depth, c.rgb555);
    IDirectDrawSurface7* s = offscreen(3, 2);
    ASSERT_NE(s, nullptr);
    DDSURFACEDESC2 desc = blank_desc();
    // The null rectangle locks the whole surface, and the call fills `desc` with the size, pitch
    // and format checked below. The lock is held until the Unlock at the end.
    ASSERT_EQ(s->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_NE(desc.lpSurface, nullptr);
    EXPECT_EQ(desc.dwWidth, 3u);
    EXPECT_EQ(desc.dwHeight, 2u);
    EXPECT_EQ(desc.lPitch, c.pitch_of_3);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRGBBitCount, c.bits);
    EXPECT_EQ(desc.ddpfPixelFormat.dwRBitMask, c.red);
    EXPECT_EQ(desc.ddpfPixelFormat.dwGBitMask, c.green);
    EXPECT_EQ(desc.ddpfPixelFormat.dwBBitMask, c.blue);
    // Holds at 8 bits too, where the three colour masks are expected to be zero.
    EXPECT_TRUE(desc.ddpfPixelFormat.dwFlags & DDPF_RGB);
    EXPECT_EQ(s->Unlock(nullptr), DD_OK);
}

// The 32-bit and 24-bit rows share their masks and, at width 3, their pitch of 12, so only the bit
// count tells them apart.
const DepthCase depth_cases[] = {
    {32, false, 32, 0xFF0000, 0x00FF00, 0x0000FF, 12},
    {24, false, 24, 0xFF0000, 0x00FF00, 0x0000FF, 12},
    {16, false, 16, 0xF800, 0x07E0, 0x001F, 8},
    {16, true, 16, 0x7C00, 0x03E0, 0x001F, 8},
    {8, false, 8, 0, 0, 0, 4},
};
INSTANTIATE_TEST_SUITE_P(Depths, SurfaceFormat, ::testing::ValuesIn(depth_cases));

} // namespace
