// The messages a window gets when it is created, shown, moved and destroyed, in order.
#include <algorithm>

#include <gtest/gtest.h>

#include "wm_test_support.h"

namespace {

using wm_test::Journal;

// Each test drives a window through creation, showing, closing or destruction and compares what
// its procedure received, or what the calls returned, with fixed expectations. Windows of the
// "Recorder" class log into the shared Journal, which tests clear after setup when only later
// messages matter. Other tests register procedures that refuse creation, or probe the checks on
// class registration, window text and extra bytes.
class WindowMessages : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(wm_test::register_class("Recorder"), 0); }
};

TEST_F(WindowMessages, CreationSendsMinMaxThenNcCreateThenNcCalcSizeThenCreate) {
    HWND window = wm_test::make_window("Recorder");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(Journal::instance().messages(window),
              (std::vector<UINT>{WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE}));
    EXPECT_FALSE(IsWindowVisible(window));
}

TEST_F(WindowMessages, ShowActivatesFocusesAndThenReportsSizeBeforeMove) {
    HWND window = wm_test::make_window("Recorder");
    // Drops the creation messages, so the order below starts with the ones ShowWindow causes.
    Journal::instance().clear();
    EXPECT_FALSE(ShowWindow(window, SW_SHOW)) << "it was hidden before";
    const std::vector<UINT> sequence{
        WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE,
        WM_SETFOCUS,   WM_WINDOWPOSCHANGED,  WM_SIZE,        WM_MOVE};
    // The filter lets unlisted messages come in between, but a listed message that is missing,
    // repeated or out of order fails the comparison.
    EXPECT_EQ(Journal::instance().messages(window, sequence), sequence);
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    // WM_MOVE carries the screen position of the client area's corner, not the frame's, so the
    // client origin is converted for the comparison.
    ClientToScreen(window, &origin);
    for (const auto& r : Journal::instance().entries()) {
        if (r.message == WM_SIZE) {
            EXPECT_EQ(r.lparam, MAKELPARAM(static_cast<WORD>(client.right),
                                           static_cast<WORD>(client.bottom)));
        }
        if (r.message == WM_MOVE) {
            EXPECT_EQ(r.lparam,
                      MAKELPARAM(static_cast<WORD>(origin.x), static_cast<WORD>(origin.y)));
        }
        if (r.message == WM_ACTIVATE) {
            // The low word holds the activation state; the high word is the minimized flag, so it
            // is masked off.
            EXPECT_EQ(LOWORD(r.wparam), WA_ACTIVE);
        }
    }
    EXPECT_EQ(GetForegroundWindow(), window);
    EXPECT_EQ(GetActiveWindow(), window);
    EXPECT_EQ(GetFocus(), window);
    EXPECT_TRUE(ShowWindow(window, SW_SHOW)) << "visible the second time";
}

TEST_F(WindowMessages, CreatedVisibleIsShownAtTheEndOfCreation) {
    HWND window = wm_test::make_window("Recorder", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    auto messages = Journal::instance().messages(window);
    // Guards the indexing below. Three messages precede WM_CREATE, which puts it at index 3 and
    // the show right after it.
    ASSERT_GE(messages.size(), 5u);
    EXPECT_EQ(messages[3], static_cast<UINT>(WM_CREATE));
    EXPECT_EQ(messages[4], static_cast<UINT>(WM_SHOWWINDOW));
    EXPECT_TRUE(IsWindowVisible(window));
}

TEST_F(WindowMessages, DestroyDeactivatesThenSendsDestroyAndNcDestroyAndOwnedWindowsGoFirst) {
    HWND owner = wm_test::make_window("Recorder");
    HWND owned = wm_test::make_window("Recorder", WS_POPUP | WS_CAPTION, {10, 10, 60, 60}, owner);
    ShowWindow(owner, SW_SHOW);
    Journal::instance().clear();
    ASSERT_TRUE(DestroyWindow(owner));
    // Keeps the window beside each message, because the order across the two windows is what
    // matters: the owned one must be finished before the owner gets WM_DESTROY.
    std::vector<std::pair<HWND, UINT>> order;
    for (const auto& r : Journal::instance().entries())
        if (r.message == WM_DESTROY || r.message == WM_NCDESTROY)
            order.emplace_back(r.window, r.message);
    EXPECT_EQ(order, (std::vector<std::pair<HWND, UINT>>{{owned, WM_DESTROY},
                                                         {owned, WM_NCDESTROY},
                                                         {owner, WM_DESTROY},
                                                         {owner, WM_NCDESTROY}}));
    // The journal was cleared after the owner was shown, so the one WM_ACTIVATE here comes from
    // the destruction.
    auto owner_messages =
        Journal::instance().messages(owner, {WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY});
    EXPECT_EQ(owner_messages, (std::vector<UINT>{WM_ACTIVATE, WM_KILLFOCUS, WM_DESTROY}));
    EXPECT_FALSE(IsWindow(owner));
    EXPECT_FALSE(IsWindow(owned));
    // The owned window was never shown, and it is gone too, so neither window is left to be
    // active.
    EXPECT_EQ(GetActiveWindow(), nullptr);
}

TEST_F(WindowMessages, CloseThroughTheDefaultProcedureDestroysTheWindow) {
    HWND window = wm_test::make_window("Recorder");
    // Sent rather than posted, so the window is already destroyed when the call returns and no
    // message loop is needed.
    SendMessageA(window, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(window));
}

LRESULT CALLBACK refuse_creation(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Returning -1 from WM_CREATE makes CreateWindowExA fail, although WM_NCCREATE has already
    // succeeded.
    if (message == WM_CREATE) return -1;
    return DefWindowProcA(window, message, wparam, lparam);
}

LRESULT CALLBACK refuse_nc_creation(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // FALSE stops creation one stage earlier, before WM_CREATE is sent.
    if (message == WM_NCCREATE) return FALSE;
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST(WindowCreation, FailsWhenTheProcedureRefusesOrTheClassIsUnknown) {
    ASSERT_NE(wm_test::register_class("RefuseCreate", refuse_creation), 0);
    ASSERT_NE(wm_test::register_class("RefuseNcCreate", refuse_nc_creation), 0);
    EXPECT_EQ(wm_test::make_window("RefuseCreate"), nullptr);
    EXPECT_EQ(wm_test::make_window("RefuseNcCreate"), nullptr);
    SetLastError(0);
    EXPECT_EQ(wm_test::make_window("NoSuchClass"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST(WindowClasses, RegistrationChecksTheStructureAndTheName) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = 48;
    window_class.lpfnWndProc = wm_test::recording_procedure;
    window_class.lpszClassName = "Checked";
    EXPECT_NE(RegisterClassExA(&window_class), 0);
    SetLastError(0);
    window_class.lpszClassName = "CHECKED";
    EXPECT_EQ(RegisterClassExA(&window_class), 0) << "names compare ignoring case";
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    // An unused name, so that the refusals below come from the size and not from a duplicate
    // class.
    window_class.lpszClassName = "Other";
    // Sizes around the accepted 48 are refused, and so is the structure's own sizeof; callers must
    // therefore write 48 literally.
    for (UINT size : {0u, 47u, static_cast<UINT>(sizeof(WNDCLASSEXA))}) {
        SCOPED_TRACE(size);
        window_class.cbSize = size;
        SetLastError(0);
        EXPECT_EQ(RegisterClassExA(&window_class), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    // The size is valid again, leaving the null procedure as the only reason to refuse.
    window_class.cbSize = 48;
    window_class.lpfnWndProc = nullptr;
    EXPECT_EQ(RegisterClassExA(&window_class), 0);
    EXPECT_EQ(RegisterClassExA(nullptr), 0);
}

TEST_F(WindowMessages, WindowTextIsCutToTheBufferAndExtraBytesAreBounded) {
    HWND window = wm_test::make_window("Recorder");
    ASSERT_TRUE(SetWindowTextA(window, "KivoScript"));
    // Filled with x so that STREQ passes only if a terminator is written: 5 bytes hold "Kivo" and
    // the null, and the count returned leaves the null out.
    char buffer[5] = {'x', 'x', 'x', 'x', 'x'};
    EXPECT_EQ(GetWindowTextA(window, buffer, 5), 4);
    EXPECT_STREQ(buffer, "Kivo");
    EXPECT_EQ(GetWindowTextA(window, buffer, 0), 0);
    // The full length is reported, whatever the earlier reads cut off.
    EXPECT_EQ(GetWindowTextLengthA(window), 10);
    char full[32];
    EXPECT_EQ(GetWindowTextA(window, full, sizeof full), 10);
    EXPECT_STREQ(full, "KivoScript");

    // SetWindowLongA returns the previous value, so 0 also shows that the extra bytes start out
    // zeroed. Offset 28 is the last that fits: 28 + 4 = 32, while 29 + 4 = 33 runs over.
    EXPECT_EQ(SetWindowLongA(window, 28, 1234), 0);
    EXPECT_EQ(GetWindowLongA(window, 28), 1234);
    // A stored value may itself be 0, so only the last error tells a failed read from a real one.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongA(window, 29), 0) << "past the 32 extra bytes";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), WS_OVERLAPPEDWINDOW);
}

} // namespace
