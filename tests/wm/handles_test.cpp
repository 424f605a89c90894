// Handles that are stale, made up or of the wrong kind are refused with the documented
// failure value.
#include <gtest/gtest.h>

#include "wm_test_support.h"

namespace {

// The bad values are a destroyed window, a number given out by no call here and a live menu. Calls
// that report failure as FALSE, 0 or null are all reduced to one flag, so a single loop can check
// them and name the one that did not refuse.
TEST(StaleHandles, WindowCallsFailWithInvalidWindowHandle) {
    ASSERT_NE(wm_test::register_class("Recorder"), 0);
    HWND destroyed = wm_test::make_window("Recorder");
    ASSERT_TRUE(DestroyWindow(destroyed));
    // Made after the destruction, so that the old handle is tried while a live window may sit in
    // its slot.
    HWND replacement = wm_test::make_window("Recorder"); // may reuse the slot
    ASSERT_NE(replacement, destroyed) << "a reused slot has a new generation";
    HMENU menu = CreateMenu();
    const HWND bad_windows[] = {destroyed, reinterpret_cast<HWND>(0x12345678),
                                reinterpret_cast<HWND>(menu)};
    for (HWND bad : bad_windows) {
        SCOPED_TRACE(reinterpret_cast<std::uintptr_t>(bad));
        RECT rect;
        POINT point{0, 0};
        char text[4];
        // The calls run while the array is being filled, in the order written, so each one is made
        // before the first expectation is checked.
        struct Call {
            const char* name;
            bool failed;
        } calls[] = {
            {"IsWindow", !IsWindow(bad)},
            {"DestroyWindow", !DestroyWindow(bad)},
            {"ShowWindow", !ShowWindow(bad, SW_SHOW)},
            {"GetWindowRect", !GetWindowRect(bad, &rect)},
            {"GetClientRect", !GetClientRect(bad, &rect)},
            {"ClientToScreen", !ClientToScreen(bad, &point)},
            {"SetWindowPos", !SetWindowPos(bad, nullptr, 0, 0, 1, 1, 0)},
            {"SetWindowTextA", !SetWindowTextA(bad, "x")},
            {"GetWindowTextA", GetWindowTextA(bad, text, 4) == 0},
            {"SendMessageA", SendMessageA(bad, WM_USER, 0, 0) == 0},
            {"PostMessageA", !PostMessageA(bad, WM_USER, 0, 0)},
            {"SetMenu", !SetMenu(bad, nullptr)},
            {"GetDC", GetDC(bad) == nullptr},
            {"InvalidateRect", !InvalidateRect(bad, nullptr, TRUE)},
            {"SetTimer", SetTimer(bad, 1, 10, nullptr) == 0},
        };
        for (const Call& call : calls)
            EXPECT_TRUE(call.failed) << call.name;
        // Cleared first, so that the code read below comes from this GetWindowRect and not from an
        // earlier call in the table.
        SetLastError(0);
        GetWindowRect(bad, &rect);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    }
}

TEST(StaleHandles, DeviceContextsAreReleasedOnceAndOnlyWithTheirWindow) {
    ASSERT_NE(wm_test::register_class("Recorder"), 0);
    HWND window = wm_test::make_window("Recorder");
    HWND other = wm_test::make_window("Recorder");
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    // A release through the wrong window must leave the device context held: the next line still
    // releases it with 1, and a second release gives 0.
    EXPECT_EQ(ReleaseDC(other, dc), 0);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(ReleaseDC(window, dc), 0);
    // A null window means the whole screen, and its device context is given back with null as
    // well.
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    HDC whole = GetWindowDC(window);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(ReleaseDC(window, whole), 1);
}

} // namespace
