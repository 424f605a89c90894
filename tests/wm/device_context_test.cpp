// Device contexts of windows: where their origins and clips sit in the window's image, the
// background painted on the first paint, and the client pixels DirectDraw blits into.
#include <gtest/gtest.h>

#include "core/wm/window_image.h"
#include "wm_test_support.h"

namespace {

constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF white = RGB(255, 255, 255);

class DeviceContexts : public ::testing::Test {
  protected:
    void SetUp() override {
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = wm_test::recording_procedure;
        window_class.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
        window_class.lpszClassName = "Painted";
        ASSERT_NE(RegisterClassExA(&window_class), 0);
        window = wm_test::make_window("Painted", WS_OVERLAPPEDWINDOW, {100, 100, 300, 250});
        ASSERT_NE(window, nullptr);
        RECT frame;
        GetWindowRect(window, &frame);
        POINT origin{0, 0};
        ClientToScreen(window, &origin);
        // The frame's corner and the client area's corner are both in screen coordinates; their
        // difference is where the client area starts within the window's own image.
        client_offset = {origin.x - frame.left, origin.y - frame.top};
    }
    HWND window = nullptr;
    POINT client_offset{};
};

TEST_F(DeviceContexts, ClientContextStartsAtTheClientAreaOfTheWindowImage) {
    HDC client = GetDC(window);
    ASSERT_NE(client, nullptr);
    SetPixel(client, 0, 0, red);
    SetPixel(client, -1, 0, red); // outside the client area: clipped
    ReleaseDC(window, client);
    HDC whole = GetWindowDC(window);
    EXPECT_EQ(GetPixel(whole, client_offset.x, client_offset.y), red);
    // The window is never shown in this test, so no background is painted and the pixel beside the
    // client area is still white when it is read.
    EXPECT_EQ(GetPixel(whole, client_offset.x - 1, client_offset.y), white)
        << "the client context cannot draw on the frame";
    SetPixel(whole, 0, 0, red);
    EXPECT_EQ(GetPixel(whole, 0, 0), red) << "the window context reaches the frame";
    ReleaseDC(window, whole);
}

TEST_F(DeviceContexts, FirstPaintErasesWithTheClassBrushAndPaintsOnlyTheInvalidPart) {
    ShowWindow(window, SW_SHOW);
    // UpdateWindow has the pending paint carried out at once instead of waiting for the message
    // loop, so the brush colour can be read right after.
    UpdateWindow(window);
    HDC client = GetDC(window);
    EXPECT_EQ(GetPixel(client, 5, 5), RGB(0, 0, 255));
    ReleaseDC(window, client);
    RECT part{10, 10, 20, 20};
    // FALSE asks for no erase, which is why fErase is false below and the blue of the first paint
    // stays around the red pixel.
    InvalidateRect(window, &part, FALSE);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(paint.rcPaint.left, 10);
    EXPECT_EQ(paint.rcPaint.bottom, 20);
    EXPECT_FALSE(paint.fErase);
    // The part covers 10 to 19 in both directions, its right and bottom edges being excluded, so 5
    // is cut off and 12 is drawn.
    SetPixel(dc, 5, 5, red);   // outside the invalid part
    SetPixel(dc, 12, 12, red); // inside
    EXPECT_TRUE(EndPaint(window, &paint));
    client = GetDC(window);
    EXPECT_EQ(GetPixel(client, 5, 5), RGB(0, 0, 255));
    EXPECT_EQ(GetPixel(client, 12, 12), red);
    ReleaseDC(window, client);
}

TEST_F(DeviceContexts, ClientPixelsForABlitLeaveOutCoveringWindows) {
    ShowWindow(window, SW_SHOW);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client;
    GetClientRect(window, &client);
    // A window over the client area's right half.
    HWND cover = CreateWindowExA(0, "Painted", "", WS_POPUP, origin.x + client.right / 2, 0, 1000,
                                 1000, nullptr, nullptr, nullptr, nullptr);
    // The cover reaches from screen row 0 down past the client area, so it hides the right half
    // over the full height and one rectangle is left.
    ShowWindow(cover, SW_SHOWNA);
    // The expectations inside the callback run only if it is called; this flag catches a call that
    // never comes.
    bool called = false;
    EXPECT_TRUE(kivo::wm::with_client_pixels(
        reinterpret_cast<std::uintptr_t>(window), [&](kivo::wm::ClientPixels& pixels) {
            called = true;
            EXPECT_EQ(pixels.client_on_screen,
                      (kivo::Rect{origin.x, origin.y, client.right, client.bottom}));
            EXPECT_EQ(pixels.client_in_image.x, client_offset.x);
            // The image spans the whole window, frame included: 300 - 100 = 200.
            EXPECT_EQ(pixels.image.width, 200);
            EXPECT_EQ(
                pixels.visible_parts,
                (std::vector<kivo::Rect>{{origin.x, origin.y, client.right / 2, client.bottom}}));
            return kivo::Rect{};
        }));
    EXPECT_TRUE(called);
    // A hidden window has no pixels to blit into, so the same request must now return false.
    ShowWindow(window, SW_HIDE);
    EXPECT_FALSE(
        kivo::wm::with_client_pixels(reinterpret_cast<std::uintptr_t>(window),
                                     [](kivo::wm::ClientPixels&) { return kivo::Rect{}; }));
}

} // namespace
