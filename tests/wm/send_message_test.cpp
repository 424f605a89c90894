// SendMessageA across threads: the sender waits, handles what is sent to it meanwhile, and
// gets 0 from a window whose thread has ended.
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "wm_test_support.h"

namespace {

// These tests check what SendMessageA returns when the window belongs to another thread. The
// `answering` procedure does a little arithmetic on wParam, so the number that comes back shows
// which procedures ran. WindowThread supplies an owner that pumps messages; the tests about ended
// threads use bare threads that do not.
constexpr UINT ask = WM_USER + 1;      // answered with wParam + 1
constexpr UINT ask_back = WM_USER + 2; // sends `ask` back to the window in lParam first
constexpr UINT which_thread = WM_USER + 3;

LRESULT CALLBACK answering(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case ask:
        return static_cast<LRESULT>(wparam + 1);
    case ask_back:
        // Runs while the first sender is still waiting. Multiplying by 10 after the nested reply
        // shows both steps took place: 4 becomes 5, then 50.
        return SendMessageA(reinterpret_cast<HWND>(lparam), ask, wparam, 0) * 10;
    case which_thread:
        return GetCurrentThreadId();
    default:
        return DefWindowProcA(window, message, wparam, lparam);
    }
}

// A thread that owns a window and pumps its messages until told to stop.
class WindowThread {
  public:
    WindowThread() {
        // Started in the constructor body, when every member is initialized; m_thread is declared
        // ahead of the fields the lambda writes.
        m_thread = std::thread([this] {
            m_window = wm_test::make_window("Answering");
            m_thread_id = GetCurrentThreadId();
            // Set last: the atomic store publishes the plain handle and thread id to the
            // constructor, which waits for it.
            m_ready = true;
            MSG message;
            while (GetMessageA(&message, nullptr, 0, 0) > 0)
                DispatchMessageA(&message);
        });
        while (!m_ready)
            std::this_thread::yield();
    }
    ~WindowThread() { stop(); }
    void stop() {
        // After an explicit stop the thread is no longer joinable, so the destructor's second call
        // does nothing.
        if (!m_thread.joinable()) return;
        // Posted before WM_QUIT so that the window is destroyed by its own thread, through
        // DefWindowProcA, before the loop ends.
        PostMessageA(m_window, WM_CLOSE, 0, 0);
        PostThreadMessageA(m_thread_id, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND window() const { return m_window; }

  private:
    std::thread m_thread;
    std::atomic<bool> m_ready{false};
    HWND m_window = nullptr;
    DWORD m_thread_id = 0;
};

class SendMessage : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(wm_test::register_class("Answering", answering), 0); }
};

TEST_F(SendMessage, RunsTheProcedureOnTheWindowsThreadAndReturnsItsResult) {
    WindowThread other;
    EXPECT_EQ(SendMessageA(other.window(), ask, 41, 0), 42);
    EXPECT_EQ(static_cast<DWORD>(SendMessageA(other.window(), which_thread, 0, 0)),
              GetWindowThreadProcessId(other.window(), nullptr));
    HWND mine = wm_test::make_window("Answering");
    EXPECT_EQ(static_cast<DWORD>(SendMessageA(mine, which_thread, 0, 0)), GetCurrentThreadId());
}

TEST_F(SendMessage, HandlesASendBackWhileWaiting) {
    WindowThread other;
    // This thread has no message loop, so the nested `ask` can only be answered inside its waiting
    // SendMessageA.
    HWND mine = wm_test::make_window("Answering");
    // The other thread's procedure sends to our window while we wait for its answer.
    EXPECT_EQ(SendMessageA(other.window(), ask_back, 4, reinterpret_cast<LPARAM>(mine)), 50);
}

TEST_F(SendMessage, TwoThreadsSendingToEachOtherAtOnceDoNotDeadlock) {
    WindowThread first, second;
    std::atomic<LRESULT> a{0}, b{0};
    std::thread one([&] {
        a = SendMessageA(first.window(), ask_back, 1, reinterpret_cast<LPARAM>(second.window()));
    });
    std::thread two([&] {
        b = SendMessageA(second.window(), ask_back, 2, reinterpret_cast<LPARAM>(first.window()));
    });
    one.join();
    two.join();
    // (1 + 1) * 10 here and (2 + 1) * 10 below; each window thread may have to answer `ask` while
    // its own send waits.
    EXPECT_EQ(a.load(), 20);
    EXPECT_EQ(b.load(), 30);
}

TEST_F(SendMessage, ToAWindowWhoseThreadEndedReturnsZero) {
    HWND orphan = nullptr;
    std::thread([&] { orphan = wm_test::make_window("Answering"); }).join();
    EXPECT_FALSE(IsWindow(orphan)) << "a thread's windows end with it";
    EXPECT_EQ(SendMessageA(orphan, ask, 1, 0), 0);
}

TEST_F(SendMessage, AThreadEndingWhileASendWaitsAnswersZero) {
    std::atomic<HWND> window{nullptr};
    std::atomic<bool> leave{false};
    std::thread owner([&] {
        window = wm_test::make_window("Answering");
        while (!leave)
            std::this_thread::yield(); // never retrieves messages
    });
    while (!window)
        std::this_thread::yield();
    std::thread sender([&] { EXPECT_EQ(SendMessageA(window, ask, 1, 0), 0); });
    // Gives the sender time to start waiting. A send that began after the owner ended would get 0
    // as well.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    leave = true;
    owner.join();
    sender.join();
}

TEST_F(SendMessage, DestroyingAnotherThreadsWindowIsRefused) {
    WindowThread other;
    // Cleared so that a stale error cannot satisfy the check below.
    SetLastError(0);
    EXPECT_FALSE(DestroyWindow(other.window()));
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED);
    EXPECT_TRUE(IsWindow(other.window()));
}

} // namespace
