// Failures caused on demand through the test panel, and the panel's counts of live
// objects: a planned failure answers its result exactly when planned, leaves nothing made
// behind it, and the next call goes through; the counts follow every kind of object.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/ddraw.h"
#include "platform/gdi.h"
#include "test_support/plain_window.h"
#include "testing/ddraw_panel.h"
#include "testing/live_objects.h"

namespace panel = kivo::testing::ddraw;
using panel::FailingCall;

namespace {

// Plans failures in the panel, makes the calls they aim at, and compares results, answer counts
// and live object counts with what is expected. The descriptor helpers feed both the fixture and
// the call table. Each table entry makes one call and undoes its effects, so the main test can run
// it twice, once refused and once let through, and find the same counts after both. Plans are kept
// by the panel, not by the fixture, so TearDown clears them. The last test uses no plans and
// checks the counts themselves.
DDSURFACEDESC2 offscreen_desc(int width, int height) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.dwWidth = static_cast<DWORD>(width);
    desc.dwHeight = static_cast<DWORD>(height);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
    return desc;
}

DDSURFACEDESC2 primary_desc() {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE;
    return desc;
}

// Works only at the exclusive level, so callers set that first. One back buffer makes a chain of
// two surfaces, and the live count rises by 2.
DDSURFACEDESC2 flipping_desc() {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;
    desc.dwBackBufferCount = 1;
    return desc;
}

// A window, a DirectDraw object in normal mode and one off-screen surface, made before
// any failure is planned.
class PlannedFailure : public ::testing::Test {
  protected:
    void SetUp() override {
        window = kivo::test::make_plain_window({0, 0, 64, 48});
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(
            DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
            DD_OK);
        ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
        DDSURFACEDESC2 desc = offscreen_desc(16, 8);
        ASSERT_EQ(dd->CreateSurface(&desc, &surface, nullptr), DD_OK);
    }
    void TearDown() override {
        // A plan outlives the test that made it unless it is cleared, and would then fail calls in
        // the next one.
        panel::clear_failures();
        // The surfaces go before the object that made them, and the window goes last because the
        // object's cooperative level refers to it. The null checks cover a SetUp that stopped
        // early.
        if (chain) chain->Release();
        if (surface) surface->Release();
        if (dd) dd->Release();
        DestroyWindow(window);
    }

    // An assertion that fails in here ends only this function, not the test that called it. Once
    // chain is set, the caller does not come here again.
    void go_full_screen() {
        ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
        ASSERT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
        DDSURFACEDESC2 desc = flipping_desc();
        ASSERT_EQ(dd->CreateSurface(&desc, &chain, nullptr), DD_OK);
        // The mode change lost the surface made on the desktop: make it anew in this mode.
        surface->Release();
        // Cleared before the next call so that, if creation fails, TearDown does not release the
        // old surface a second time.
        surface = nullptr;
        DDSURFACEDESC2 plain = offscreen_desc(16, 8);
        ASSERT_EQ(dd->CreateSurface(&plain, &surface, nullptr), DD_OK);
    }

  public: // the call cases below reach these
    HWND window = nullptr;
    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* surface = nullptr;
    IDirectDrawSurface7* chain = nullptr;
};

// One call of each kind a failure can be planned for: what it needs first, and the call
// itself, which gives back what it made (and releases it) so that nothing stays behind.
// The back buffer comes last: going full screen for it loses the surfaces made before.
struct CallCase {
    std::string name;
    FailingCall call;
    // When set, the test goes full screen before it takes its first count, so the chain is part of
    // the starting state and does not look like something left behind.
    bool needs_full_screen;
    std::function<HRESULT(PlannedFailure&)> make;
};

// Checks that the result and the pointer agree: an object on DD_OK, null on failure. It then gives
// up the reference and clears the caller's pointer, so the entry leaves nothing alive, and passes
// the result on unchanged.
template <typename Object> HRESULT released(HRESULT result, Object*& made) {
    if (result == DD_OK)
        EXPECT_NE(made, nullptr);
    else
        EXPECT_EQ(made, nullptr) << "a failed call gives back no object";
    if (made) made->Release();
    made = nullptr;
    return result;
}

std::vector<CallCase> call_cases() {
    return {
        {"create object", FailingCall::create_object, false,
         [](PlannedFailure&) {
             // Starts from a non-null value so that a failed call has to write null itself. A
             // pointer that began as null would pass the check even if the call never touched it.
             IDirectDraw7* made = reinterpret_cast<IDirectDraw7*>(1);
             HRESULT r = DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&made),
                                            IID_IDirectDraw7, nullptr);
             return released(r, made);
         }},
        {"normal cooperative level", FailingCall::normal_cooperative_level, false,
         [](PlannedFailure& t) { return t.dd->SetCooperativeLevel(t.window, DDSCL_NORMAL); }},
        {"exclusive cooperative level", FailingCall::exclusive_cooperative_level, false,
         [](PlannedFailure& t) {
             HRESULT r = t.dd->SetCooperativeLevel(t.window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
             // Later entries use the same object and expect it at the normal level.
             if (r == DD_OK) t.dd->SetCooperativeLevel(t.window, DDSCL_NORMAL);
             return r;
         }},
        {"primary surface", FailingCall::primary_surface, false,
         [](PlannedFailure& t) {
             DDSURFACEDESC2 desc = primary_desc();
             IDirectDrawSurface7* made = nullptr;
             // made is passed by reference, so released() reads it after CreateSurface has filled
             // it in, whatever order the arguments are evaluated in.
             return released(t.dd->CreateSurface(&desc, &made, nullptr), made);
         }},
        {"flipping primary surface", FailingCall::flipping_primary_surface, false,
         [](PlannedFailure& t) {
             // This step is not the planned failure and must succeed in both runs, otherwise the
             // creation below would be refused for the wrong reason.
             EXPECT_EQ(t.dd->SetCooperativeLevel(t.window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN),
                       DD_OK);
             DDSURFACEDESC2 desc = flipping_desc();
             IDirectDrawSurface7* made = nullptr;
             HRESULT r = released(t.dd->CreateSurface(&desc, &made, nullptr), made);
             // Done after the chain has been released, and on failure too, so that the next entry
             // starts from the normal level.
             t.dd->SetCooperativeLevel(t.window, DDSCL_NORMAL);
             return r;
         }},
        {"off-screen surface", FailingCall::offscreen_surface, false,
         [](PlannedFailure& t) {
             DDSURFACEDESC2 desc = offscreen_desc(640, 480);
             IDirectDrawSurface7* made = nullptr;
             return released(t.dd->CreateSurface(&desc, &made, nullptr), made);
         }},
        {"clipper", FailingCall::clipper, false,
         [](PlannedFailure& t) {
             IDirectDrawClipper* made = nullptr;
             return released(t.dd->CreateClipper(0, &made, nullptr), made);
         }},
        {"lock", FailingCall::lock, false,
         [](PlannedFailure& t) {
             DDSURFACEDESC2 desc{};
             desc.dwSize = sizeof desc;
             HRESULT r = t.surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr);
             // A lock that succeeded is balanced here. After a refused one, DDERR_NOTLOCKED proves
             // that the surface was not left locked.
             if (r == DD_OK)
                 EXPECT_EQ(t.surface->Unlock(nullptr), DD_OK);
             else
                 EXPECT_EQ(t.surface->Unlock(nullptr), DDERR_NOTLOCKED);
             return r;
         }},
        {"device context", FailingCall::device_context, false,
         [](PlannedFailure& t) {
             // Non-null at first, so that the check below sees whether a failed call wrote null.
             HDC dc = reinterpret_cast<HDC>(1);
             HRESULT r = t.surface->GetDC(&dc);
             if (r == DD_OK)
                 EXPECT_EQ(t.surface->ReleaseDC(dc), DD_OK);
             else
                 EXPECT_EQ(dc, nullptr) << "a failed GetDC gives back no context";
             return r;
         }},
        {"attached back buffer", FailingCall::back_buffer, true,
         [](PlannedFailure& t) {
             DDSCAPS2 caps{};
             caps.dwCaps = DDSCAPS_BACKBUFFER;
             IDirectDrawSurface7* made = nullptr;
             // The call adds a reference to a buffer that the chain already owns. Giving it back
             // leaves the buffer alive, so the surface count stays the same.
             return released(t.chain->GetAttachedSurface(&caps, &made), made);
         }},
    };
}

TEST_F(PlannedFailure, EachCallFailsOnceWhenPlannedAndLeavesNothingBehind) {
    for (const CallCase& c : call_cases()) {
        SCOPED_TRACE(c.name);
        // The check on chain makes this happen at most once, and it must come before the count
        // below because it makes two more surfaces.
        if (c.needs_full_screen && !chain) go_full_screen();
        const kivo::panel::LiveObjects before = kivo::panel::live_objects();

        // With no plan given, the default applies: the very next call of this kind fails, once,
        // with DDERR_GENERIC.
        panel::fail(c.call);
        EXPECT_EQ(c.make(*this), DDERR_GENERIC);
        EXPECT_EQ(panel::failures_answered(c.call), 1);
        EXPECT_EQ(kivo::panel::live_objects(), before);
        // The surface is not left locked or with a context out by the refused call.
        DDSURFACEDESC2 desc{};
        desc.dwSize = sizeof desc;
        // A lock left over from the refused call would make this one fail. It is released at once
        // so that the second run finds the surface free.
        ASSERT_EQ(surface->Lock(nullptr, &desc, 0, nullptr), DD_OK);
        surface->Unlock(nullptr);

        EXPECT_EQ(c.make(*this), DD_OK) << "only the planned call fails";
        // The count is of failures answered, not of calls made, so the successful second call
        // leaves it at 1.
        EXPECT_EQ(panel::failures_answered(c.call), 1);
        EXPECT_EQ(kivo::panel::live_objects(), before);
    }
}

TEST_F(PlannedFailure, PassAndTimesChooseWhichCallsFail) {
    struct Case {
        const char* name;
        panel::Failure plan;
        // One entry for each call to make, true where the plan should refuse it. The length also
        // sets how many calls are made.
        std::vector<bool> fails; // call by call
    };
    // pass is the number of calls let through first, and times the number refused after them. With
    // pass 1 and times 2, call 1 works, calls 2 and 3 fail, and calls 4 and 5 work again. A times
    // of -1 has no end, and 0 refuses nothing.
    const Case cases[] = {
        {"the first", {}, {true, false, false}},
        {"the third", {.pass = 2}, {false, false, true, false}},
        {"two after one", {.pass = 1, .times = 2}, {false, true, true, false, false}},
        {"all from the second", {.pass = 1, .times = -1}, {false, true, true, true, true}},
        {"none", {.times = 0}, {false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The new plan replaces the one from the row before, even an endless one, and the answered
        // count restarts too, which is why expected_failures begins at 0 in each row.
        panel::fail(FailingCall::offscreen_surface, c.plan); // a new plan counts from 0
        int expected_failures = 0;
        for (std::size_t i = 0; i < c.fails.size(); ++i) {
            DDSURFACEDESC2 desc = offscreen_desc(8, 8);
            IDirectDrawSurface7* made = nullptr;
            HRESULT r = dd->CreateSurface(&desc, &made, nullptr);
            EXPECT_EQ(r, c.fails[i] ? DDERR_GENERIC : DD_OK) << "call " << i + 1;
            if (made) made->Release();
            expected_failures += c.fails[i] ? 1 : 0;
        }
        EXPECT_EQ(panel::failures_answered(FailingCall::offscreen_surface), expected_failures);
    }
}

TEST_F(PlannedFailure, APlanAnswersItsOwnResultAndClearingEndsIt) {
    // Each kind of call has its own plan and its own result, so both can be in force together.
    // Neither runs out during the three rounds below.
    panel::fail(FailingCall::lock, {.times = -1, .result = DDERR_WASSTILLDRAWING});
    panel::fail(FailingCall::device_context, {.times = -1, .result = DDERR_SURFACELOST});
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    HDC dc = nullptr;
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_WASSTILLDRAWING);
        EXPECT_EQ(surface->GetDC(&dc), DDERR_SURFACELOST);
    }
    // Other calls and other kinds of surface are untouched by the plans.
    DDSURFACEDESC2 other = offscreen_desc(8, 8);
    IDirectDrawSurface7* made = nullptr;
    ASSERT_EQ(dd->CreateSurface(&other, &made, nullptr), DD_OK);
    made->Release();

    panel::clear_failures();
    // Clearing drops the answered counts along with the plans.
    EXPECT_EQ(panel::failures_answered(FailingCall::lock), 0);
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    ASSERT_EQ(surface->GetDC(&dc), DD_OK);
    EXPECT_EQ(surface->ReleaseDC(dc), DD_OK);
}

// Clearing the plans lets every call through; a plan made after that is answered again.
TEST_F(PlannedFailure, APlanMadeAfterTheClearIsAnswered) {
    DDSURFACEDESC2 desc{};
    desc.dwSize = sizeof desc;
    // This plan is used up by the single lock that follows.
    panel::fail(FailingCall::lock, {.times = 1, .result = DDERR_SURFACEBUSY});
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACEBUSY);
    // Replaced by the clear before any call could meet it, so the next lock succeeds although the
    // plan had no end.
    panel::fail(FailingCall::lock, {.times = -1, .result = DDERR_SURFACELOST});
    panel::clear_failures();
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    // pass counts from this plan on, not from the earlier locks: the first lock below goes through
    // and the second is refused.
    panel::fail(FailingCall::lock, {.pass = 1, .times = 1, .result = DDERR_SURFACELOST});
    ASSERT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DD_OK);
    EXPECT_EQ(surface->Unlock(nullptr), DD_OK);
    EXPECT_EQ(surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr), DDERR_SURFACELOST);
    // Only the last refusal counts. The DDERR_SURFACEBUSY answer came before the clear, and the
    // lock that was let through is not a failure.
    EXPECT_EQ(panel::failures_answered(FailingCall::lock), 1);
}

TEST_F(PlannedFailure, EveryDisplayModeCanBeRefused) {
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN), DD_OK);
    panel::refuse_all_display_modes();
    for (DWORD bits : {8u, 16u, 24u, 32u}) {
        SCOPED_TRACE(bits);
        // Checks only that the mode is refused, not with which error.
        EXPECT_NE(dd->SetDisplayMode(640, 480, bits, 0, 0), DD_OK);
        EXPECT_NE(dd->SetDisplayMode(800, 600, bits, 0, 0), DD_OK);
    }
    // The exclusive level alone sets no mode, and none of the refused calls left one behind.
    EXPECT_FALSE(panel::current_display_mode());
    panel::accept_all_display_modes();
    EXPECT_EQ(dd->SetDisplayMode(640, 480, 16, 0, 0), DD_OK);
}

TEST(LiveObjects, EachKindIsCountedWhileItLivesAndNotAfter) {
    HWND window = kivo::test::make_plain_window({0, 0, 32, 32});
    ASSERT_NE(window, nullptr);
    IDirectDraw7* dd = nullptr;
    struct Case {
        const char* name;
        // make stores its object in one of the variables declared below, and release takes it from
        // there. The lambdas capture those variables by reference, so they must be declared before
        // the table and outlive it.
        std::function<void()> make;
        std::function<void()> release;
        kivo::panel::LiveObjects more; // what the made object adds
    };
    IDirectDraw7* other = nullptr;
    IDirectDrawSurface7* offscreen = nullptr;
    IDirectDrawSurface7* chain = nullptr;
    IDirectDrawClipper* clipper = nullptr;
    HWND owned = nullptr;
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HDC memory_dc = nullptr;
    HDC window_dc = nullptr;
    ASSERT_EQ(DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr),
              DD_OK);
    ASSERT_EQ(dd->SetCooperativeLevel(window, DDSCL_NORMAL), DD_OK);
    const Case cases[] = {
        {"DirectDraw object",
         [&] {
             DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&other), IID_IDirectDraw7,
                                nullptr);
         },
         [&] { other->Release(); },
         {.directdraw_objects = 1}},
        {"off-screen surface",
         [&] {
             DDSURFACEDESC2 desc = offscreen_desc(8, 8);
             dd->CreateSurface(&desc, &offscreen, nullptr);
         },
         [&] { offscreen->Release(); },
         {.surfaces = 1}},
        {"flipping chain",
         [&] {
             // The order matters: the mode needs the exclusive level, and the chain takes its size
             // and depth from the mode.
             dd->SetCooperativeLevel(window, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
             dd->SetDisplayMode(640, 480, 16, 0, 0);
             DDSURFACEDESC2 desc = flipping_desc();
             dd->CreateSurface(&desc, &chain, nullptr);
         },
         [&] {
             // The chain is released while its mode is still in force, and then the desktop is
             // restored for the cases that follow.
             chain->Release();
             dd->SetCooperativeLevel(window, DDSCL_NORMAL);
         },
         {.surfaces = 2}},
        {"clipper",
         [&] { dd->CreateClipper(0, &clipper, nullptr); },
         [&] { clipper->Release(); },
         {.clippers = 1}},
        {"owned window",
         [&] {
             // For a WS_POPUP window the parent argument names an owner, so this is a separate
             // top-level window and adds one to the count.
             owned = CreateWindowExA(0, kivo::test::plain_window_class(), "", WS_POPUP, 0, 0, 8, 8,
                                     window, nullptr, GetModuleHandleA(nullptr), nullptr);
         },
         [&] { DestroyWindow(owned); },
         {.windows = 1}},
        {"bitmap and pen",
         [&] {
             bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
             pen = CreatePen(PS_SOLID, 1, 0);
         },
         [&] {
             DeleteObject(bitmap);
             DeleteObject(pen);
         },
         {.gdi_objects = 2}},
        {"device contexts",
         [&] {
             memory_dc = CreateCompatibleDC(nullptr);
             window_dc = GetDC(window);
         },
         [&] {
             // A context from CreateCompatibleDC is deleted, while one from GetDC is handed back
             // to its window. Both calls must bring the count down.
             DeleteDC(memory_dc);
             ReleaseDC(window, window_dc);
         },
         {.device_contexts = 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const kivo::panel::LiveObjects before = kivo::panel::live_objects();
        c.make();
        // Starts from the full earlier count and adds only what the case names. Comparing the
        // whole struct then also shows that the other kinds did not move.
        kivo::panel::LiveObjects expected = before;
        expected.gdi_objects += c.more.gdi_objects;
        expected.device_contexts += c.more.device_contexts;
        expected.windows += c.more.windows;
        expected.directdraw_objects += c.more.directdraw_objects;
        expected.surfaces += c.more.surfaces;
        expected.clippers += c.more.clippers;
        EXPECT_EQ(kivo::panel::live_objects(), expected);
        c.release();
        EXPECT_EQ(kivo::panel::live_objects(), before);
    }
    dd->Release();
    // The window count is compared with the one just before, since other windows may be alive in
    // the process. The DirectDraw count below must be exactly 0, so it also depends on earlier
    // tests having released their objects.
    const kivo::panel::LiveObjects with_window = kivo::panel::live_objects();
    DestroyWindow(window);
    EXPECT_EQ(kivo::panel::live_objects().windows, with_window.windows - 1);
    EXPECT_EQ(kivo::panel::live_objects().directdraw_objects, 0);
}

} // namespace
