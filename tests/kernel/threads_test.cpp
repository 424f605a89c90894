// Threads: handles, exit codes, and ending a thread at its next call into the platform.
#include <atomic>

#include <gtest/gtest.h>

#include "platform/windows.h"

namespace {

DWORD return_parameter(LPVOID parameter) {
    // The parameter carries a small number in place of an address; going through uintptr_t makes
    // the narrowing to DWORD explicit.
    return static_cast<DWORD>(reinterpret_cast<std::uintptr_t>(parameter));
}

HANDLE start(LPTHREAD_START_ROUTINE routine, void* parameter, DWORD* id = nullptr) {
    HANDLE thread = CreateThread(nullptr, 0, routine, parameter, 0, id);
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_NE(thread, nullptr);
    return thread;
}

DWORD exit_code_of(HANDLE thread) {
    // The thread must have ended before its code is read, or the code would be STILL_ACTIVE. The
    // five-second limit turns a hanging thread into a failed check.
    EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    return code;
}

TEST(Threads, RunAndReportTheirExitCodeAndId) {
    // Static, because the routine has to be a lambda without captures to convert to a plain
    // function pointer.
    static std::atomic<DWORD> seen_id{0};
    DWORD id = 0;
    HANDLE thread = start(
        [](LPVOID) -> DWORD {
            seen_id = GetCurrentThreadId();
            return 7;
        },
        nullptr, &id);
    EXPECT_EQ(exit_code_of(thread), 7u);
    EXPECT_EQ(seen_id.load(), id);
    EXPECT_NE(id, GetCurrentThreadId());
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Threads, ClosedAndMadeUpHandlesAreRefused) {
    HANDLE thread = start(return_parameter, reinterpret_cast<void*>(3));
    EXPECT_EQ(exit_code_of(thread), 3u);
    ASSERT_TRUE(CloseHandle(thread));
    // A handle that was valid until it was closed, one that was never given out, and null.
    for (HANDLE bad : {thread, reinterpret_cast<HANDLE>(0x1234), static_cast<HANDLE>(nullptr)}) {
        SetLastError(0);
        EXPECT_FALSE(CloseHandle(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(TerminateThread(bad, 0));
        EXPECT_EQ(WaitForSingleObject(bad, 0), WAIT_FAILED);
    }
}

TEST(Threads, RefuseMissingRoutineAndSuspendedStart) {
    SetLastError(0);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(CreateThread(nullptr, 0, return_parameter, nullptr, CREATE_SUSPENDED, nullptr),
              nullptr);
}

TEST(Threads, ExitCodeIsStillActiveWhileRunning) {
    static std::atomic<bool> release{false};
    HANDLE thread = start(
        [](LPVOID) -> DWORD {
            // Spins without calling the platform, so the thread is certain to be running while its
            // code is read.
            while (!release) {
            }
            return 1;
        },
        nullptr);
    DWORD code = 0;
    EXPECT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, STILL_ACTIVE);
    EXPECT_EQ(WaitForSingleObject(thread, 10), WAIT_TIMEOUT);
    // Must come before the next wait, which would otherwise run into its time limit.
    release = true;
    EXPECT_EQ(exit_code_of(thread), 1u);
}

// A marked thread ends inside its next platform call, unwinding its stack.
struct Flags {
    std::atomic<bool> started{false};
    std::atomic<bool> unwound{false};
    std::atomic<bool> returned_from_call{false};
    std::atomic<bool> release{false};
};

struct SetOnUnwind {
    std::atomic<bool>& flag;
    // Runs when the thread's stack is unwound, which is how the test sees that ending the thread
    // did not skip destructors.
    ~SetOnUnwind() { flag = true; }
};

TEST(TerminateThread, EndsTheThreadAtItsNextPlatformCallAndRunsDestructors) {
    static Flags flags;
    HANDLE thread = start(
        [](LPVOID) -> DWORD {
            SetOnUnwind guard{flags.unwound};
            flags.started = true;
            // Runs on without the platform until released: it cannot be ended meanwhile.
            while (!flags.release) {
            }
            // The first platform call after the thread was marked: it ends in here with code 42,
            // so the flag on the next line stays false and the 1 is never returned.
            GetTickCount();
            flags.returned_from_call = true;
            return 1;
        },
        nullptr);
    // Waits until the guard exists; a thread marked before that point could end without a
    // destructor to observe.
    while (!flags.started) {
    }
    ASSERT_TRUE(TerminateThread(thread, 42));
    EXPECT_EQ(WaitForSingleObject(thread, 50), WAIT_TIMEOUT)
        << "a thread outside the platform runs on";
    flags.release = true;
    EXPECT_EQ(exit_code_of(thread), 42u);
    EXPECT_TRUE(flags.unwound);
    EXPECT_FALSE(flags.returned_from_call);
}

TEST(TerminateThread, EndsAThreadWaitingForMessages) {
    static std::atomic<bool> waiting{false};
    HANDLE thread = start(
        [](LPVOID) -> DWORD {
            MSG message;
            // Set just before the call, so the mark may arrive shortly before the wait or during
            // it. The thread has to end with code 5 in both cases.
            waiting = true;
            GetMessageA(&message, nullptr, 0, 0);
            return 1;
        },
        nullptr);
    while (!waiting) {
    }
    ASSERT_TRUE(TerminateThread(thread, 5));
    EXPECT_EQ(exit_code_of(thread), 5u);
}

TEST(TerminateThread, EndsASleepingThreadAndItselfAtOnce) {
    HANDLE sleeper = start(
        [](LPVOID) -> DWORD {
            Sleep(60000);
            return 1;
        },
        nullptr);
    // Gives the thread time to enter its long sleep. The 60 seconds far exceed the five that
    // exit_code_of waits, so the test passes only if the sleep is cut short.
    Sleep(20);
    ASSERT_TRUE(TerminateThread(sleeper, 9));
    EXPECT_EQ(exit_code_of(sleeper), 9u);

    // The thread needs its own handle, which exists only once CreateThread has returned, so the
    // routine spins until the handle is stored here.
    static std::atomic<HANDLE> self{nullptr};
    static std::atomic<bool> after{false};
    HANDLE thread = start(
        [](LPVOID) -> DWORD {
            while (!self.load()) {
            }
            TerminateThread(self.load(), 11);
            after = true;
            return 1;
        },
        nullptr);
    self = thread;
    EXPECT_EQ(exit_code_of(thread), 11u);
    EXPECT_FALSE(after);
}

// Destructors that run while a terminated thread unwinds may still call the platform.
struct CallsThePlatformWhenDestroyed {
    std::atomic<DWORD>& seen;
    // A platform call made while the thread is already being ended. It must return normally here,
    // or seen would stay 0 instead of holding the thread's id.
    ~CallsThePlatformWhenDestroyed() { seen = GetCurrentThreadId(); }
};

TEST(TerminateThread, DestructorsMayCallThePlatformWhileTheThreadUnwinds) {
    static std::atomic<DWORD> seen{0};
    static std::atomic<bool> started{false};
    DWORD id = 0;
    HANDLE thread = start(
        [](LPVOID) -> DWORD {
            CallsThePlatformWhenDestroyed guard{seen};
            started = true;
            // The loop has no exit of its own, so the thread can end only by being terminated in
            // one of these calls.
            while (true)
                Sleep(1);
        },
        nullptr, &id);
    while (!started) {
    }
    ASSERT_TRUE(TerminateThread(thread, 3));
    EXPECT_EQ(exit_code_of(thread), 3u);
    EXPECT_EQ(seen.load(), id);
}

TEST(TerminateThread, OnAFinishedThreadKeepsItsExitCode) {
    HANDLE thread = start(return_parameter, reinterpret_cast<void*>(4));
    EXPECT_EQ(exit_code_of(thread), 4u);
    // The call succeeds on a finished thread, yet the code stays at the 4 the routine returned and
    // does not become 99.
    EXPECT_TRUE(TerminateThread(thread, 99));
    EXPECT_EQ(exit_code_of(thread), 4u);
}

} // namespace
