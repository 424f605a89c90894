// Message boxes on the in-memory desktop: recorded, answered by the test panel, and modal
// while still handling what other threads send to their thread.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "testing/wm_panel.h"
#include "wm_test_support.h"

namespace {

// With no answer queued, each box returns at once with its default button. That is the first one
// unless the type says otherwise: MB_DEFBUTTON2 turns the Yes of MB_YESNO into No.
TEST(MessageBoxes, AreRecordedAndAnsweredWithTheDefaultButton) {
    struct Case {
        UINT type;
        int answer;
    } cases[] = {{MB_OK, IDOK},
                 {MB_OKCANCEL, IDOK},
                 {MB_YESNO, IDYES},
                 {MB_YESNO | MB_DEFBUTTON2, IDNO},
                 {MB_RETRYCANCEL, IDRETRY}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(MessageBoxA(nullptr, "text", "caption", c.type), c.answer);
    }
    auto shown = kivo::panel::message_boxes();
    // An exact count, so it holds only if no box was recorded before this test.
    ASSERT_EQ(shown.size(), std::size(cases));
    EXPECT_EQ(shown[0].owner, nullptr);
    EXPECT_EQ(shown[0].text, "text");
    EXPECT_EQ(shown[0].caption, "caption");
    EXPECT_EQ(shown[3].type, static_cast<UINT>(MB_YESNO | MB_DEFBUTTON2));
}

TEST(MessageBoxes, TakeQueuedAnswersInOrderThenTheDefaultAgain) {
    kivo::panel::answer_next_message_boxes({IDCANCEL, IDNO});
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_YESNO), IDNO);
    // Both queued answers are used up by now, so this box falls back to its default button.
    EXPECT_EQ(MessageBoxA(nullptr, "a", "b", MB_OK), IDOK);
}

TEST(MessageBoxes, KeepTheirJapaneseTextsAsWritten) {
    ASSERT_NE(wm_test::register_class("Owner"), 0);
    HWND owner = wm_test::make_window("Owner");
    const char caption[] = "\x8C\x78\x8D\x90"; // 警告 in code page 932
    MessageBoxA(owner, "2\x82\xC2", caption, MB_OK);
    auto shown = kivo::panel::message_boxes();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].owner, owner);
    // Compared byte by byte, so a conversion to another encoding on the way would show up here.
    EXPECT_EQ(shown[0].caption, caption);
    EXPECT_EQ(shown[0].text, "2\x82\xC2");
}

constexpr UINT ping = WM_USER + 5;

// Answers with 77 because DefWindowProcA returns 0 for a message of this kind, so the reply shows
// that this procedure ran.
LRESULT CALLBACK answer_ping(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == ping) return 77;
    return DefWindowProcA(window, message, wparam, lparam);
}

TEST(MessageBoxes, HeldBoxBlocksItsThreadWhichStillAnswersSends) {
    ASSERT_NE(wm_test::register_class("Pinged", answer_ping), 0);
    kivo::panel::hold_message_boxes(true);
    std::atomic<HWND> window{nullptr};
    std::atomic<int> result{0};
    std::thread shower([&] {
        // Created on the second thread, so sends to the window must be handled there. The handle
        // is stored before the box opens, so it is set once the wait below succeeds.
        window = wm_test::make_window("Pinged");
        result = MessageBoxA(window, "held", "box", MB_OKCANCEL);
    });
    ASSERT_TRUE(kivo::panel::wait_for_message_boxes(1, std::chrono::seconds(5)));
    EXPECT_EQ(result.load(), 0) << "still open";
    // A send to another thread's window returns only when that thread has handled it, so this call
    // would hang if the open box did not process sends.
    EXPECT_EQ(SendMessageA(window, ping, 0, 0), 77) << "the modal thread handles sends";
    EXPECT_TRUE(kivo::panel::answer_message_box(IDCANCEL));
    // The thread ends only after MessageBoxA has returned, so the result is final after the join.
    shower.join();
    EXPECT_EQ(result.load(), IDCANCEL);
    EXPECT_FALSE(kivo::panel::answer_message_box(IDOK)) << "no box is open";
}

TEST(MessageBoxes, WaitingForABoxTimesOut) {
    EXPECT_FALSE(kivo::panel::wait_for_message_boxes(1, std::chrono::milliseconds(10)));
}

} // namespace
