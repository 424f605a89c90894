// One thread's queue: posting, peeking, quitting, characters from keys, timers.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "testing/wm_panel.h"
#include "wm_test_support.h"

namespace {

using wm_test::Journal;

// The window is created on the test's own thread, so what is posted to it lands in the queue the
// tests read. It starts hidden; tests that need keyboard input or painting show it first.
class Queue : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(wm_test::register_class("Recorder"), 0);
        window = wm_test::make_window("Recorder");
        ASSERT_NE(window, nullptr);
    }
    HWND window = nullptr;
};

// Three messages are queued, the last for the thread with no window, and are taken out of order by
// filters: the range takes 2, the window filter takes 1, and 3 is left for a peek without a
// filter.
TEST_F(Queue, PeekKeepsOrRemovesAndFiltersByWindowAndRange) {
    PostMessageA(window, WM_USER + 1, 1, 0);
    PostMessageA(window, WM_USER + 2, 2, 0);
    PostThreadMessageA(GetCurrentThreadId(), WM_USER + 3, 3, 0);
    MSG m;
    // PM_NOREMOVE leaves the message in place, which is why it can be taken again further down.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    // Both ends of the range count. The first message lies outside it and is skipped without being
    // lost.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2);
    ASSERT_TRUE(PeekMessageA(&m, window, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 1);
    EXPECT_FALSE(PeekMessageA(&m, window, 0, 0, PM_REMOVE)) << "the thread message has no window";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3);
    EXPECT_EQ(m.hwnd, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(Queue, QuitComesAfterPostedMessagesAndGetMessageReturnsZeroForIt) {
    // Posted first but delivered last: the quit is held back until the queue has no posted message
    // left.
    PostQuitMessage(3);
    PostMessageA(window, WM_USER, 0, 0);
    MSG m;
    EXPECT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_USER);
    // Zero is the return value for WM_QUIT alone, which ends an ordinary message loop. The exit
    // code arrives in wParam.
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 3u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the quit is taken once";
}

TEST_F(Queue, GetMessageWaitsForAPostFromAnotherThread) {
    std::thread poster([this] {
        // The delay lets GetMessageA start waiting on the empty queue before the post arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageA(window, WM_USER + 9, 0, 0);
    });
    MSG m;
    EXPECT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_USER + 9);
    poster.join();
}

TEST_F(Queue, BadArgumentsAreRefused) {
    MSG m;
    HWND stale = wm_test::make_window("Recorder");
    DestroyWindow(stale);
    SetLastError(0);
    // GetMessageA has three outcomes: above 0 for a message, 0 for the quit and -1 for an error. A
    // loop that only tests for non-zero would take -1 for a message.
    EXPECT_EQ(GetMessageA(&m, stale, 0, 0), -1);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(PostMessageA(stale, WM_USER, 0, 0));
    EXPECT_FALSE(PostThreadMessageA(0xFFFFFFF0u, WM_USER, 0, 0));
    // Differs from the window handle error seen above, so the code cannot be left over from that
    // call.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
}

// What TranslateMessage makes of a key press: (key, shift held, typed byte, character).
struct KeyCase {
    int key;
    bool shift;
    // The byte the user's keyboard produced, if the case gives one. It takes precedence over the
    // key: '3' with 0xB1 must give 0xB1. When empty, the character follows from the key and the
    // shift state.
    std::optional<std::uint8_t> typed;
    // Empty when the key must produce no WM_CHAR at all, as with F1 or the left arrow.
    std::optional<std::uint8_t> character;
};

class Characters : public Queue, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(Characters, FollowTheKeyboardStateOrTheTypedCharacter) {
    const KeyCase c = GetParam();
    // The window has to be shown to get the focus, since keys go to the window that has it.
    ShowWindow(window, SW_SHOW);
    wm_test::pump();
    Journal::instance().clear();
    if (c.shift) kivo::panel::key_down(VK_SHIFT);
    kivo::panel::press_key(c.key, c.typed);
    if (c.shift) kivo::panel::key_up(VK_SHIFT);
    // The queue is drained only after Shift is up again. The shifted cases therefore pass only if
    // the character follows the shift state at the time of the key press.
    wm_test::pump();
    std::vector<std::uint8_t> chars;
    for (const auto& r : Journal::instance().entries())
        if (r.message == WM_CHAR) chars.push_back(static_cast<std::uint8_t>(r.wparam));
    // The whole list is compared, so a second character, or one made from the Shift key itself,
    // would fail the case.
    if (c.character)
        EXPECT_EQ(chars, std::vector<std::uint8_t>{*c.character});
    else
        EXPECT_TRUE(chars.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, Characters,
    ::testing::Values(KeyCase{'A', false, {}, 'a'}, KeyCase{'A', true, {}, 'A'},
                      KeyCase{'1', true, {}, '!'}, KeyCase{VK_SPACE, false, {}, ' '},
                      KeyCase{VK_RETURN, false, {}, '\r'}, KeyCase{VK_F1, false, {}, std::nullopt},
                      KeyCase{VK_LEFT, false, {}, std::nullopt},
                      // Half-width katakana from the user's keyboard: bytes of 0x80 and more.
                      KeyCase{'3', false, 0xB1, 0xB1}, KeyCase{'A', false, 0xC1, 0xC1},
                      KeyCase{VK_OEM_4, false, 0xDF, 0xDF}));

TEST_F(Queue, CharacterComesRightAfterItsKeyBeforeLaterKeys) {
    ShowWindow(window, SW_SHOW);
    wm_test::pump();
    Journal::instance().clear();
    kivo::panel::press_key('X');
    // Both keys are pressed before anything is pumped. The character made from X must then go
    // ahead of the messages already waiting, or it would arrive after the whole of Y.
    kivo::panel::press_key('Y');
    wm_test::pump();
    auto order = Journal::instance().messages(window, {WM_KEYDOWN, WM_CHAR, WM_KEYUP});
    EXPECT_EQ(order,
              (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_KEYUP, WM_KEYDOWN, WM_CHAR, WM_KEYUP}));
}

TEST_F(Queue, TimersFollowTheVirtualClockAndComeWhenTheQueueIsEmpty) {
    kivo::panel::use_virtual_clock(1000);
    // Set at 1000 with a period of 100, so the timer is due at 1100: nothing comes at 1099, and
    // one more millisecond brings it.
    ASSERT_NE(SetTimer(window, 7, 100, nullptr), 0u);
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    kivo::panel::advance_clock(99);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    kivo::panel::advance_clock(1);
    // Posted when the timer is already due, and still retrieved first.
    PostMessageA(window, WM_USER, 0, 0);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER) << "posted messages come before timers";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 7u);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "one WM_TIMER per period";
    // Several periods missed still give one message.
    kivo::panel::advance_clock(350);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    ASSERT_TRUE(KillTimer(window, 7));
    kivo::panel::advance_clock(1000);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    // The timer is already gone, so removing it again fails.
    EXPECT_FALSE(KillTimer(window, 7));
}

TEST_F(Queue, GetMessageWakesForATimerWhenAnotherThreadAdvancesTheClock) {
    kivo::panel::use_virtual_clock(0);
    // The id must come back unchanged in wParam, even with all 16 low bits set.
    SetTimer(window, 0xFFFF, 100, nullptr);
    std::thread driver([] {
        // Real time, to let GetMessageA start waiting. The virtual clock stands still meanwhile,
        // so only the call to advance_clock can make the timer due.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kivo::panel::advance_clock(100);
    });
    MSG m;
    EXPECT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 0xFFFFu);
    driver.join();
}

TEST_F(Queue, PaintComesWhileInvalidAndStopsOnceValidated) {
    ShowWindow(window, SW_SHOW);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, window);
    // Even with PM_REMOVE the paint message comes back, because it stands for an area that still
    // needs painting and not for a queue entry.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE)) << "until validated";
    DispatchMessageA(&m); // the default procedure paints and validates
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    RECT part{10, 10, 20, 20};
    InvalidateRect(window, &part, FALSE);
    RECT update;
    EXPECT_TRUE(GetUpdateRect(window, &update, FALSE));
    EXPECT_EQ(update.left, 10);
    EXPECT_EQ(update.bottom, 20);
    // A null rectangle validates the whole client area, so no paint message is left to report.
    ValidateRect(window, nullptr);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

// Waiting for the queue without retrieving: what is there or arrives ends the wait, and
// otherwise the timeout on the platform's clock does.
TEST_F(Queue, MessageWaitEndsForWhatArrivesOrAtItsTimeout) {
    // The clock stands unless a test advances it, so a timeout below runs out only when
    // advance_clock is called.
    kivo::panel::use_virtual_clock(1000);
    // A message is reported as WAIT_OBJECT_0 plus the number of handles, which is 0 here.
    const DWORD arrived = WAIT_OBJECT_0;
    MSG m;

    PostMessageA(window, WM_USER, 0, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), arrived)
        << "a message already queued";
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) << "the wait retrieves nothing";

    std::thread poster([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        PostMessageA(window, WM_USER + 1, 0, 0);
    });
    // Nobody advances the clock during this wait, so its 50 ms cannot pass and only the post can
    // end it.
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), arrived)
        << "a post from another thread, while the clock stands";
    poster.join();
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));

    // A message sent meanwhile is handled by the wait and does not end it.
    std::atomic<bool> handled{false};
    std::thread sender([&] {
        // Returns only once the waiting thread has handled the message, so the clock is advanced
        // after that. If the send ended the wait, the result would be the one for an arrived
        // message and not the timeout.
        SendMessageA(window, WM_USER + 2, 0, 0);
        handled = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kivo::panel::advance_clock(30);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    sender.join();
    EXPECT_TRUE(handled);
    EXPECT_EQ(GetTickCount(), 1030u) << "it ended when the clock reached its timeout";

    // The clock is at 1030, so the timer is due at 1070, which the driver's 40 ms reach exactly.
    ASSERT_NE(SetTimer(window, 3, 40, nullptr), 0u);
    std::thread driver([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        kivo::panel::advance_clock(40);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), arrived)
        << "a timer due";
    driver.join();
    KillTimer(window, 3);

    SetLastError(0);
    HANDLE none = nullptr;
    // Asks for one handle besides the queue. The call is refused at once, with an error code,
    // instead of waiting.
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &none, FALSE, 0, QS_ALLINPUT), WAIT_FAILED)
        << "only the queue can be waited on";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

// On a clock that moves only as it is read, nobody else passes a wait's time: Sleep and
// the message wait move the clock on by their own length.
TEST_F(Queue, WaitsOnASteppingClockPassTheirOwnTime) {
    kivo::panel::use_virtual_clock(1000);
    kivo::panel::set_clock_step_on_read(1);
    // No other thread advances the clock here, so a wait that relied on that would not end.
    Sleep(25);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT),
              static_cast<DWORD>(WAIT_TIMEOUT));
    // 1000 + 25 for the Sleep + 25 for the message wait. The exact value also means that clock
    // reads made inside the two waits add nothing on top.
    EXPECT_EQ(GetTickCount(), 1050u);
}

} // namespace
