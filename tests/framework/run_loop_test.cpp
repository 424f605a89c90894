// The run: which slots run on which thread and in which order, the two modes, the start-up
// timer, and the ways a run ends.
#include <gtest/gtest.h>

#include <atomic>

#include <testing/wm_panel.h>

#include "test_program.h"

namespace {

using fwtest::EventLog;
using fwtest::Format;
using fwtest::ScriptedApp;
using fwtest::ThreadName;

// Picks the events that contain the given text and keeps their order, so a test can check one kind
// of event without the start-up timer or others getting in between.
std::vector<std::string> Matching(const EventLog& log, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& e : log.Events())
        if (e.find(part) != std::string::npos) found.push_back(e);
    return found;
}

// Logs the slots that tell how a run goes, with the thread each runs on.
class RunApp : public ScriptedApp {
  public:
    EventLog log;
    // What OnClose answers: 1 lets the window close, 0 refuses. Atomic, as it may be set from one
    // thread and read on another.
    std::atomic<int> closeAnswer{1};

    // Logged before the scripted part runs, so whatever init triggers comes later in the log.
    // ThreadName gives "window" on the thread passed to it and "other" elsewhere.
    void OnInit() override {
        log.Add(Format("OnInit %s", ThreadName(windowThread)));
        ScriptedApp::OnInit();
    }
    void Main() override {
        log.Add(Format("Main %s", ThreadName(windowThread)));
        ScriptedApp::Main();
        // Reached on a normal return only. When Main is left by an exception this entry is
        // missing, which tells the two endings apart.
        log.Add("Main returned");
    }
    int OnClose() override {
        log.Add(Format("OnClose %s", ThreadName(windowThread)));
        return closeAnswer;
    }
    void OnDestroy() override { log.Add("OnDestroy"); }
    void OnTimer(int id) override { log.Add(Format("OnTimer %d", id)); }
    // The first message parameter serves as a step number. It is logged first and then passed to
    // the test's handler, if one is set, on the thread that handles messages.
    void OnUser(WPARAM first, LPARAM) override {
        log.Add(Format("OnUser %d", static_cast<int>(first)));
        if (onUser) onUser(*this, static_cast<int>(first));
    }
    void OnKeyDown(int key) override {
        log.Add(Format("OnKeyDown %d", key));
        if (key == VK_ESCAPE) Close();
    }

    // Takes a RunApp, unlike init and main, so handlers can reach closeAnswer and the log.
    std::function<void(RunApp&, int)> onUser;
};

TEST(ThreadMode, MainRunsOnTheScriptThreadAndItsEndClosesTheWindow) {
    RunApp app;
    HWND window = nullptr;
    app.init = [&](ScriptedApp&) { window = CSystem::GetHwnd(); };
    EXPECT_EQ(fwtest::RunProgram(), 0);
    std::vector<std::string> events = app.log.Events();
    std::erase(events, "OnTimer 65535"); // the start-up timer may come first on a slow machine
    EXPECT_EQ(events, (std::vector<std::string>{"OnInit window", "Main other", "Main returned",
                                                "OnClose window", "OnDestroy"}));
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(CSystem::IsRunning(), 0);
    EXPECT_EQ(app.m_threadMode, 0); // Close's Terminate
}

TEST(ThreadMode, CallbacksRunWhereOnInitAndMainWould) {
    struct App : CSystem {
        EventLog log;
        const DWORD windowThread = GetCurrentThreadId();
        // The casts turn pointers to App's methods into pointers to methods of the base, which is
        // valid as long as they are called on an App. The base is constructed before log and
        // windowThread, so the callbacks must not run until the object is complete; RunProgram
        // calls them later.
        App() : CSystem(static_cast<Callback>(&App::Init), static_cast<Callback>(&App::Script)) {}
        void Init() { log.Add(Format("init %s", ThreadName(windowThread))); }
        void Script() { log.Add(Format("main %s", ThreadName(windowThread))); }
    } app;
    fwtest::RunProgram();
    EXPECT_EQ(app.log.Events(), (std::vector<std::string>{"init window", "main other"}));
}

TEST(ThreadMode, TheStartUpTimerReachesOnTimerExactlyOnce) {
    RunApp app;
    app.main = [&](ScriptedApp&) {
        // A failed ASSERT leaves just this lambda. Main then ends, the run closes normally, and
        // the count below reports the failure again.
        ASSERT_TRUE(app.log.WaitFor("OnTimer 65535"));
        // Time for a second tick, which must not come.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
    };
    fwtest::RunProgram();
    EXPECT_EQ(app.log.CountOf("OnTimer 65535"), 1);
}

TEST(SingleThreadMode, MainRunsOnTheWindowThreadAfterThePendingMessages) {
    RunApp app;
    app.SetThreadMode(0);
    HWND window = nullptr;
    app.init = [&](ScriptedApp&) {
        window = CSystem::GetHwnd();
        PostMessageA(window, WM_USER, 1, 0);
    };
    app.main = [&](ScriptedApp& self) {
        // Long enough for the start-up timer, which single-thread mode never starts.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(400);
        while (std::chrono::steady_clock::now() < until)
            self.PumpMessages();
    };
    fwtest::RunProgram();
    EXPECT_EQ(app.log.Events(), (std::vector<std::string>{"OnInit window", "OnUser 1",
                                                          "Main window", "Main returned"}));
    EXPECT_TRUE(IsWindow(window)); // Main returned on its own: the window stays
    EXPECT_EQ(CSystem::IsRunning(), 1);
}

TEST(SingleThreadMode, TheDefaultMainReturnsAtOnce) {
    struct App : CSystem {
        // The mode must be set before the run starts. In thread mode the default Main spins until
        // that mode is cleared; on the window's own thread such a spin would keep the messages
        // from being handled.
        App() { SetThreadMode(0); }
    } app;
    fwtest::RunProgram();
    EXPECT_TRUE(IsWindow(CSystem::GetHwnd()));
}

TEST(SingleThreadMode, PumpsReportZeroFromTheQuitMessageOn) {
    RunApp app;
    app.SetThreadMode(0);
    std::vector<int> results;
    // The first pump finds the run going and gives 1. The second handles WM_CLOSE, which destroys
    // the window and leads to the quit message, so that same call already gives 0. The third shows
    // that the 0 persists after the quit message has been taken.
    app.main = [&](ScriptedApp& self) {
        results.push_back(self.PumpMessages());
        PostMessageA(CSystem::GetHwnd(), WM_CLOSE, 0, 0);
        results.push_back(self.PumpMessages());
        results.push_back(self.PumpMessages());
    };
    fwtest::RunProgram();
    EXPECT_EQ(results, (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(app.log.Has("OnDestroy"));
}

TEST(SingleThreadMode, PumpMessagesWaitIsAWholeMessageLoop) {
    RunApp app;
    app.SetThreadMode(0);
    int result = -1;
    app.onUser = [](RunApp& self, int n) {
        if (n < 3)
            PostMessageA(CSystem::GetHwnd(), WM_USER, static_cast<WPARAM>(n + 1), 0);
        else
            self.Close();
    };
    app.main = [&](ScriptedApp& self) {
        PostMessageA(CSystem::GetHwnd(), WM_USER, 1, 0);
        result = self.PumpMessagesWait();
    };
    fwtest::RunProgram();
    EXPECT_EQ(result, 0);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(app.log.Has(Format("OnUser %d", n))) << n;
    EXPECT_FALSE(IsWindow(CSystem::GetHwnd()));
}

TEST(ThreadMode, PumpsReturnOneAtOnceEvenAfterQuitting) {
    RunApp app;
    std::vector<int> results;
    // A window can be destroyed only by the thread that created it, so Main posts a message and
    // lets this handler do it.
    app.onUser = [](RunApp&, int) { DestroyWindow(CSystem::GetHwnd()); };
    app.main = [&](ScriptedApp& self) {
        results.push_back(self.PumpMessages());
        PostMessageA(CSystem::GetHwnd(), WM_USER, 1, 0);
        // Waits for the window thread to finish the run, so that the two pumps below are certain
        // to come after quitting.
        while (CSystem::IsRunning() != 0) {
        }
        results.push_back(self.PumpMessages());
        results.push_back(self.PumpMessagesWait());
    };
    fwtest::RunProgram();
    // In thread mode the result says nothing about the end of the run. A script's loop has to ask
    // IsRunning instead, as the one above does.
    EXPECT_EQ(results, (std::vector<int>{1, 1, 1}));
}

TEST(ThreadMode, CloseRefusedKeepsTheWindowAndTheThreadMode) {
    RunApp app;
    app.closeAnswer = 0;
    std::atomic<int> threadModeAfterRefusal{-1};
    bool windowAfterRefusal = false;
    app.main = [&](ScriptedApp&) {};
    std::thread driver([&] {
        // The script thread's Close after Main is refused; then the program closes itself.
        ASSERT_TRUE(app.log.WaitFor("OnClose window"));
        while (!app.log.Has("Main returned"))
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        PostMessageA(CSystem::GetHwnd(), WM_USER, 1, 0);
    });
    app.onUser = [&](RunApp& self, int) {
        threadModeAfterRefusal = self.m_threadMode.load();
        windowAfterRefusal = IsWindow(CSystem::GetHwnd()) && CSystem::IsRunning() == 1;
        self.closeAnswer = 1;
        self.Close();
    };
    fwtest::RunProgram();
    driver.join();
    EXPECT_EQ(threadModeAfterRefusal, 1);
    EXPECT_TRUE(windowAfterRefusal);
    EXPECT_EQ(app.log.CountOf("OnClose window"), 2);
    EXPECT_EQ(app.m_threadMode, 0);
    // Once the quit flag is set, Close does nothing.
    app.Close();
    EXPECT_EQ(app.log.CountOf("OnClose window"), 2);
}

TEST(ThreadMode, EscClosingOnTheWindowThreadEndsTheRunAndTheThreadMode) {
    RunApp app;
    app.main = [&](ScriptedApp&) {
        kivo::panel::press_key(VK_ESCAPE);
        while (CSystem::IsRunning() != 0) {
        }
    };
    fwtest::RunProgram();
    EXPECT_TRUE(app.log.Has("OnKeyDown 27"));
    EXPECT_EQ(app.log.CountOf("OnClose window"), 1); // Main's end found the run over
    EXPECT_EQ(app.m_threadMode, 0);
}

TEST(ThreadMode, TheCloseBoxEndsTheRunAndLeavesTheThreadModeSet) {
    RunApp app;
    std::atomic<int> pumpedAfterClose{-1};
    app.main = [&](ScriptedApp& self) {
        EXPECT_TRUE(kivo::panel::click_close_box(CSystem::GetHwnd()));
        while (CSystem::IsRunning() != 0)
            self.PumpMessages();
        pumpedAfterClose = self.PumpMessages();
    };
    fwtest::RunProgram();
    EXPECT_EQ(app.log.CountOf("OnClose window"), 1);
    EXPECT_TRUE(app.log.Has("OnDestroy"));
    EXPECT_EQ(pumpedAfterClose, 1);
    EXPECT_EQ(app.m_threadMode, 1); // nothing called Terminate
}

TEST(SingleThreadMode, TheCloseBoxMakesThePumpsReportZero) {
    RunApp app;
    app.SetThreadMode(0);
    int clicks = 0;
    app.main = [&](ScriptedApp& self) {
        // Counts the runs of Main: in single-thread mode it is not started again after it returns.
        ++clicks;
        EXPECT_TRUE(kivo::panel::click_close_box(CSystem::GetHwnd()));
        // The click was made on this same thread, so the close is carried out while the loop
        // pumps; the loop ends at the first 0.
        while (self.PumpMessages() != 0) {
        }
    };
    fwtest::RunProgram();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(app.log.Has("OnClose window"));
    EXPECT_FALSE(IsWindow(CSystem::GetHwnd()));
}

TEST(ThreadMode, MenuCommandsReachOnCommandAndGreyItemsCannotBeChosen) {
    struct App : RunApp {
        void OnCommand(int notify, int id, HWND control) override {
            log.Add(Format("OnCommand %d %d %d %s", notify, id, control != nullptr,
                           ThreadName(windowThread)));
            if (id == 1004) Close();
        }
    } app;
    const MenuItem file[] = {{"Save", 1001, nullptr, 0, MF_GRAYED | MF_DISABLED},
                             {nullptr, 1003, nullptr, 0, MF_SEPARATOR},
                             {"Exit", 1004, nullptr, 0, 0}};
    const MenuItem bar[] = {{"File", 1000, file, 3, 0}};
    app.init = [&](ScriptedApp& self) { self.SetMenuHandle(self.BuildMenu(bar, 1, 0)); };
    std::vector<kivo::panel::MenuChoice> choices;
    app.main = [&](ScriptedApp&) {
        for (UINT id : {1001u, 1000u, 1004u})
            choices.push_back(kivo::panel::choose_menu_command(CSystem::GetHwnd(), id));
        while (CSystem::IsRunning() != 0) {
        }
    };
    fwtest::RunProgram();
    using kivo::panel::MenuChoice;
    ASSERT_EQ(choices.size(), 3u);
    EXPECT_EQ(choices[0], MenuChoice::unavailable);
    EXPECT_NE(choices[1], MenuChoice::chosen); // a drop-down is no command
    EXPECT_EQ(choices[2], MenuChoice::chosen);
    EXPECT_EQ(Matching(app.log, "OnCommand"),
              (std::vector<std::string>{"OnCommand 0 1004 0 window"}));
}

TEST(ThreadMode, TheDefaultMainSpinsUntilCloseClearsTheThreadMode) {
    struct App : CSystem {
        std::atomic<int> mainReturned{0};
        // The flag is set after the base call, so it shows that Main came back by itself. Had an
        // exception ended it, the assignment would be skipped.
        int CallMain() override {
            CSystem::CallMain();
            mainReturned = 1;
            return 0;
        }
        // The start-up timer is the one event here that ends the run. Its Close runs on the
        // window's thread and clears the thread mode that Main is spinning on.
        void OnTimer(int) override { Close(); }
    } app;
    fwtest::RunProgram();
    EXPECT_EQ(CSystem::IsRunning(), 0);
    EXPECT_EQ(app.mainReturned, 1);
}

// With the thread-mode flag cleared the end of Main is no stop: the script thread pumps its
// own queue and runs Main again, until the run is over.
TEST(ThreadMode, MainRunsAgainAfterTerminate) {
    RunApp app;
    int runs = 0;
    app.main = [&](ScriptedApp& self) {
        // The first run clears the thread mode and returns, which does not close the window, so
        // Main is called again. The second run calls Close and ends the program. The counter needs
        // no lock, since both runs are on the script thread.
        if (++runs == 1) {
            self.Terminate();
            return;
        }
        self.Close();
    };
    fwtest::RunProgram();
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(app.log.CountOf("Main other"), 2);
    // Had the first return asked for a close as well, there would be two.
    EXPECT_EQ(app.log.CountOf("OnClose window"), 1);
    EXPECT_EQ(app.m_threadMode, 0);
}

TEST(StartUp, OnInitDestroyingTheWindowEndsTheRunBeforeMain) {
    RunApp app;
    // Destroying the window directly skips WM_CLOSE, so OnClose is not asked. The run must notice
    // that the window is gone before it starts Main.
    app.init = [](ScriptedApp&) { DestroyWindow(CSystem::GetHwnd()); };
    EXPECT_EQ(fwtest::RunProgram(), 0);
    EXPECT_FALSE(app.log.Has("Main other"));
    EXPECT_TRUE(app.log.Has("OnDestroy"));
}

TEST(StartUp, AWindowThatCannotBeCreatedEndsTheRunAtOnce) {
    RunApp app;
    CSystem::SetWindowStyle(WS_CHILD); // refused by the window system
    EXPECT_EQ(fwtest::RunProgram(), 0);
    EXPECT_EQ(CSystem::GetHwnd(), nullptr);
    EXPECT_TRUE(app.log.Events().empty());
}

TEST(StartUp, WinMainWithoutAnApplicationObjectReturnsAtOnce) {
    EXPECT_EQ(fwtest::RunProgram(), 0);
    EXPECT_EQ(CSystem::GetHwnd(), nullptr);
    EXPECT_EQ(CSystem::GetInstance(), nullptr);
}

TEST(StartUp, RunStoresTheInstanceHandle) {
    ScriptedApp app;
    HINSTANCE seen = nullptr;
    app.init = [&](ScriptedApp&) { seen = CSystem::GetInstance(); };
    fwtest::RunProgram();
    // The module handle for a null name is that of the running program, the same value WinMain
    // receives.
    EXPECT_EQ(seen, GetModuleHandleA(nullptr));
}

TEST(Title, LongTitlesAreCutAndEmptyOnesShowTheStoredTitleAgain) {
    ScriptedApp app;
    const std::string longTitle(150, 't');
    std::string created, cut, again, againNull;
    // Stored while there is no window and used when the window is created.
    CSystem::SetTitle("Before the window");
    app.init = [&](ScriptedApp&) {
        created = fwtest::WindowText(CSystem::GetHwnd());
        CSystem::SetTitle(longTitle.c_str());
        cut = fwtest::WindowText(CSystem::GetHwnd());
        // Changes the window's text without touching the stored title, so the next SetTitle has
        // something to restore.
        SetWindowTextA(CSystem::GetHwnd(), "changed behind its back");
        // Empty and null do not clear the title; they put the stored one back. A blank title
        // cannot be set this way.
        CSystem::SetTitle("");
        again = fwtest::WindowText(CSystem::GetHwnd());
        SetWindowTextA(CSystem::GetHwnd(), "changed again");
        CSystem::SetTitle(nullptr);
        againNull = fwtest::WindowText(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(created, "Before the window");
    EXPECT_EQ(cut, std::string(99, 't'));
    // What is stored is the cut title of 99 bytes, not the 150 given, so it comes back in its
    // short form.
    EXPECT_EQ(again, cut);
    EXPECT_EQ(againNull, cut);
}

TEST(Title, ADoubleByteCharacterAtTheLimitIsLeftOutWhole) {
    ScriptedApp app;
    // 98 single bytes, then "あ" (two bytes) across the 99-byte limit.
    const std::string title = std::string(98, 'a') + "\x82\xa0";
    std::string shown;
    app.init = [&](ScriptedApp&) {
        CSystem::SetTitle(title.c_str());
        shown = fwtest::WindowText(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(shown, std::string(98, 'a'));
}

TEST(Title, TheDefaultTitleIsSample) {
    ScriptedApp app;
    std::string shown;
    app.init = [&](ScriptedApp&) { shown = fwtest::WindowText(CSystem::GetHwnd()); };
    fwtest::RunProgram();
    EXPECT_EQ(shown, "Sample");
}

} // namespace
