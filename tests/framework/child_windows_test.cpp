// Extra windows: the request queue, the windows and threads it makes, how their messages
// reach their objects, and the registry that maps windows to objects.
#include <gtest/gtest.h>

#include <framework/window_registry.h>

#include <atomic>
#include <memory>

#include "test_program.h"

namespace {

using fwtest::EventLog;
using fwtest::Format;
using fwtest::ScriptedApp;
using fwtest::WindowText;

// Writes its callbacks to a shared log as the tag, the callback's name and a detail, so a test can
// check which ones ran, in what order and on which thread. The log is held by reference and is
// still written to while the window is being destroyed, so a test declares the log before its
// windows.
class TestWindow : public CWindow {
  public:
    TestWindow(EventLog& log, std::string tag) : log_(log), tag_(std::move(tag)) {}
    // The window's thread runs this object's ThreadMain and uses its members, so it is ended
    // while the object is still whole; CWindow's own destructor would end it only after this
    // part of the object is gone.
    ~TestWindow() override { Destroy(); }

    // Logs only the three messages the tests ask about, with the message as a decimal number:
    // WM_KEYDOWN 65, 7 on window F gives "F WindowProc 256 65 7". WM_CLOSE is 16 and WM_DESTROY is
    // 2.
    LRESULT WindowProc(UINT message, WPARAM first, LPARAM second) override {
        if (message == WM_KEYDOWN || message == WM_CLOSE || message == WM_DESTROY)
            log_.Add(Format("%s WindowProc %u %lu %ld", tag_.c_str(), message,
                            static_cast<unsigned long>(first), static_cast<long>(second)));
        // A recognisable result: a sender that gets 99 knows its message came through this
        // override and that the return value was passed back unchanged.
        if (message == WM_KEYDOWN) return 99;
        return CWindow::WindowProc(message, first, second);
    }
    void OnCreate() override {
        log_.Add(tag_ + " OnCreate " +
                 (GetCurrentThreadId() == windowThread_ ? "window" : "other"));
    }
    void OnPaint(HDC dc) override { log_.Add(tag_ + (dc != nullptr ? " OnPaint dc" : " OnPaint")); }
    // Logs its start before anything else, so a test can wait for that line to know the thread is
    // running.
    void ThreadMain() override {
        log_.Add(tag_ + " ThreadMain " +
                 (GetCurrentThreadId() == windowThread_ ? "window" : "other"));
        if (!runForever) return;
        // Ends only when the window's thread is ended from outside; the unwinding runs this.
        struct Unwound {
            TestWindow* self;
            ~Unwound() { self->log_.Add(self->tag_ + " thread ended"); }
        } unwound{this};
        for (;;)
            Sleep(1);
    }

    // Set it before the window is requested: ThreadMain reads it once, just after logging its
    // start.
    bool runForever = false;
    HANDLE Thread() const { return m_thread; }

  private:
    EventLog& log_;
    std::string tag_;
    // The thread that constructs the object, which in these tests is the one that then calls
    // RunProgram. Callbacks on it are logged as "window", those on another thread as "other".
    const DWORD windowThread_ = GetCurrentThreadId();
};

// Carries out requests until none are left. The final 0 is stored as well, so the number of
// results equals the number of calls: three waiting requests give 2, 1, 0.
void DrainRequests(std::vector<int>* results = nullptr) {
    for (;;) {
        const int left = CSystem::ProcessWindowRequest();
        if (results != nullptr) results->push_back(left);
        if (left == 0) return;
    }
}

// Returns the entries containing the text, in log order. It is a plain substring search, so a
// number needs its trailing space: "WindowProc 16 " does not match a message 160.
std::vector<std::string> Matching(const EventLog& log, const std::string& part) {
    std::vector<std::string> found;
    for (const std::string& e : log.Events())
        if (e.find(part) != std::string::npos) found.push_back(e);
    return found;
}

TEST(WindowRequests, AreCarriedOutNewestFirstOnTheWindowThread) {
    EventLog log;
    TestWindow a(log, "A"), b(log, "B"), c(log, "C");
    ScriptedApp app;
    std::vector<int> results;
    std::string titles[3];
    app.init = [&](ScriptedApp&) {
        const WindowRequest ra("A", 10, 10, 200, 100), rb("B"), rc("C");
        CSystem::RequestWindow(0, &ra, &a);
        CSystem::RequestWindow(0, &rb, &b);
        CSystem::RequestWindow(0, &rc, &c);
        DrainRequests(&results);
        titles[0] = WindowText(a.GetHwnd());
        titles[1] = WindowText(b.GetHwnd());
        titles[2] = WindowText(c.GetHwnd());
        EXPECT_TRUE(IsWindowVisible(a.GetHwnd()));
        const RECT rect = fwtest::WindowRect(a.GetHwnd());
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.right - rect.left, 200);
        // B's request gives only a name, so this checks the default place and size.
        const RECT defaults = fwtest::WindowRect(b.GetHwnd());
        EXPECT_EQ(defaults.left, 0);
        EXPECT_EQ(defaults.bottom - defaults.top, 100);
        EXPECT_NE(static_cast<DWORD>(GetWindowLongA(b.GetHwnd(), GWL_STYLE)) & WS_BORDER, 0u);
    };
    fwtest::RunProgram();
    EXPECT_EQ(results, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(
        Matching(log, "OnCreate"),
        (std::vector<std::string>{"C OnCreate window", "B OnCreate window", "A OnCreate window"}));
    EXPECT_EQ(titles[0], "A");
    EXPECT_EQ(titles[1], "B");
    EXPECT_EQ(titles[2], "C");
    // ThreadMain runs on the window's own thread and may log late, so the test waits for the line
    // instead of looking once.
    for (const char* tag : {"A", "B", "C"})
        EXPECT_TRUE(log.WaitFor(std::string(tag) + " ThreadMain other")) << tag;
}

TEST(WindowRequests, EmptyNamesTakeTheClassNameAndAnOwnerlessWindowIsGoneAtOnce) {
    EventLog log;
    TestWindow named(log, "N");
    ScriptedApp app;
    int32_t countAfterOwnerless = -1;
    std::string title;
    app.init = [&](ScriptedApp&) {
        CSystem::RequestWindow(0, nullptr, &named);  // default request: empty name
        CSystem::RequestWindow(0, nullptr, nullptr); // newest: carried out first
        // The ownerless request goes first and leaves one waiting, so the count below is taken
        // before the named window exists.
        EXPECT_EQ(CSystem::ProcessWindowRequest(), 1);
        // Constructing a registry compacts the table, so windows already gone are not counted.
        WindowRegistry registry;
        countAfterOwnerless = WindowRegistry::Count();
        DrainRequests();
        title = WindowText(named.GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(countAfterOwnerless, 1); // only the main window is left
    EXPECT_EQ(title, "Window1");       // the ownerless window had Window0
}

TEST(WindowRequests, NonzeroKindsTakeAPlaceAndAreDiscarded) {
    EventLog log;
    TestWindow discarded(log, "D"), made(log, "M");
    ScriptedApp app;
    std::vector<int> results;
    std::string title;
    app.init = [&](ScriptedApp&) {
        const WindowRequest request("R");
        CSystem::RequestWindow(1, &request, &discarded);
        CSystem::RequestWindow(0, nullptr, &made);
        DrainRequests(&results);
        title = WindowText(made.GetHwnd());
    };
    fwtest::RunProgram();
    // The kind 0 request is newer, so it goes first and leaves 1. The kind 1 request uses up the
    // second call without making a window.
    EXPECT_EQ(results, (std::vector<int>{1, 0}));
    EXPECT_EQ(discarded.GetHwnd(), nullptr);
    EXPECT_EQ(title, "Window0");
}

TEST(WindowRequests, TheEleventhOutstandingRequestIsIgnored) {
    EventLog log;
    std::vector<std::unique_ptr<TestWindow>> owners;
    for (int i = 0; i < 11; ++i)
        owners.push_back(std::make_unique<TestWindow>(log, Format("W%d", i)));
    ScriptedApp app;
    std::vector<int> results;
    app.init = [&](ScriptedApp&) {
        for (auto& owner : owners)
            CSystem::RequestWindow(0, nullptr, owner.get());
        DrainRequests(&results);
    };
    fwtest::RunProgram();
    // One result per request carried out: the queue held ten, and the request dropped was the last
    // one made, W10, not an older one.
    EXPECT_EQ(results.size(), 10u);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(log.Has(Format("W%d OnCreate window", i))) << i;
    EXPECT_FALSE(log.Has("W10 OnCreate window"));
}

TEST(WindowRequests, AScriptThreadRequestIsCarriedOutByTheWindowThread) {
    EventLog log;
    TestWindow window(log, "S");
    ScriptedApp app;
    // Main runs on the script thread and does not process the queue itself, so the "window" in the
    // logged line shows that the other thread picked the request up.
    app.main = [&](ScriptedApp&) {
        const WindowRequest request("From script");
        CSystem::RequestWindow(0, &request, &window);
        CSystem::WaitWindowRequests();
        EXPECT_TRUE(log.WaitFor("S OnCreate window"));
    };
    fwtest::RunProgram();
    EXPECT_TRUE(log.Has("S OnCreate window"));
}

TEST(WindowRequests, LongNamesAreCutToTheRequestLimit) {
    const std::string longName(400, 'n');
    const WindowRequest request(longName.c_str());
    EXPECT_EQ(std::string(request.name), std::string(WindowRequest::kNameLimit, 'n'));
    // A double-byte character across the limit is left out whole.
    const std::string japanese = std::string(254, 'a') + "\x82\xa0" + "tail";
    // The character would fill bytes 255 and 256 of the name. Keeping its first byte alone would
    // leave a broken character at the end, so the name stops after the 254 letters.
    EXPECT_EQ(std::string(WindowRequest(japanese.c_str()).name), std::string(254, 'a'));
    EXPECT_EQ(WindowRequest(nullptr).name[0], '\0');
    EXPECT_EQ(WindowRequest().style, static_cast<DWORD>(-1));
}

TEST(ChildWindowProcedure, ForwardsItsMessagesRawAndPaintsThroughOnPaint) {
    EventLog log;
    TestWindow window(log, "F");
    ScriptedApp app;
    LRESULT keyResult = 0;
    app.init = [&](ScriptedApp&) {
        EXPECT_EQ(window.Create("F", 0, 0, 120, 80, WS_OVERLAPPEDWINDOW), 1);
        keyResult = SendMessageA(window.GetHwnd(), WM_KEYDOWN, 65, 7);
        // Marks the client area as needing paint, then the message is sent directly, so OnPaint
        // has run before the lambda returns.
        InvalidateRect(window.GetHwnd(), nullptr, TRUE);
        SendMessageA(window.GetHwnd(), WM_PAINT, 0, 0);
    };
    fwtest::RunProgram();
    EXPECT_EQ(keyResult, 99);
    EXPECT_TRUE(log.Has("F WindowProc 256 65 7"));
    EXPECT_TRUE(log.Has("F OnPaint dc"));
}

TEST(ChildWindowProcedure, CloseDestroysTheWindowAndEndsItsThreadWithoutWindowProc) {
    EventLog log;
    TestWindow window(log, "K");
    // Keeps the thread busy, so that closing has a running thread to end.
    window.runForever = true;
    ScriptedApp app;
    bool endedBeforeCloseReturned = false;
    HWND closed = nullptr;
    app.init = [&](ScriptedApp&) {
        CSystem::RequestWindow(0, nullptr, &window);
        DrainRequests();
        // Kept because the object's own handle is null after the close.
        closed = window.GetHwnd();
        // A failed ASSERT leaves only this lambda; the program run and the checks after it still
        // happen.
        ASSERT_TRUE(log.WaitFor("K ThreadMain other"));
        EXPECT_EQ(SendMessageA(closed, WM_CLOSE, 0, 0), 0);
        // Read straight after SendMessage returns, so it shows that the close waited for the
        // thread's unwinding. A check after RunProgram could not tell.
        endedBeforeCloseReturned = log.Has("K thread ended");
    };
    fwtest::RunProgram();
    EXPECT_TRUE(endedBeforeCloseReturned);
    EXPECT_FALSE(IsWindow(closed));
    EXPECT_EQ(window.GetHwnd(), nullptr);
    EXPECT_EQ(window.Thread(), nullptr);
    EXPECT_TRUE(Matching(log, "WindowProc 16 ").empty()); // WM_CLOSE never reached it
    EXPECT_TRUE(log.Has("K WindowProc 2 0 0"));           // WM_DESTROY did
}

TEST(WindowRegistry, CompactionAfterClosesKeepsTheOrderOfTheOthers) {
    EventLog log;
    TestWindow a(log, "A"), b(log, "B"), c(log, "C");
    ScriptedApp app;
    std::vector<HWND> order;
    int32_t count = -1;
    // Starts as a non-null pointer, so the null expected later can only come from Find.
    void* closedOwner = &app;
    app.init = [&](ScriptedApp&) {
        for (TestWindow* w : {&a, &b, &c})
            EXPECT_EQ(w->Create(nullptr, -1, -1, -1, -1, WS_BORDER), 1);
        HWND middle = b.GetHwnd();
        SendMessageA(middle, WM_CLOSE, 0, 0);
        WindowRegistry registry;
        // Four windows were registered, the main one and three extra; without B, three remain.
        count = WindowRegistry::Count();
        for (int slot = 0; slot < WindowRegistry::kSlots; ++slot)
            order.push_back(WindowRegistry::WindowAt(slot));
        closedOwner = WindowRegistry::Find(middle);
        EXPECT_EQ(WindowRegistry::Find(a.GetHwnd()), &a);
        EXPECT_EQ(WindowRegistry::Find(c.GetHwnd()), &c);
        EXPECT_EQ(WindowRegistry::Find(CSystem::GetHwnd()), &app);
    };
    fwtest::RunProgram();
    EXPECT_EQ(count, 3);
    // Must hold before the fixed indexes below are used.
    ASSERT_EQ(order.size(), static_cast<size_t>(WindowRegistry::kSlots));
    EXPECT_EQ(order[0], CSystem::GetHwnd());
    EXPECT_EQ(order[1], a.GetHwnd());
    EXPECT_EQ(order[2], c.GetHwnd());
    for (size_t slot = 3; slot < order.size(); ++slot)
        EXPECT_EQ(order[slot], nullptr) << slot;
    EXPECT_EQ(closedOwner, nullptr);
    // After the run the main window is gone too and drops out at the next compaction.
    WindowRegistry registry;
    EXPECT_EQ(WindowRegistry::Count(), 2);
    // With the main window's entry gone, A moves down from slot 1 to slot 0.
    EXPECT_EQ(WindowRegistry::WindowAt(0), a.GetHwnd());
}

TEST(WindowRegistry, AWindowBeyondThirtyIsUnregisteredAndIgnoresClose) {
    EventLog log;
    std::vector<std::unique_ptr<TestWindow>> windows;
    for (int i = 0; i < 30; ++i)
        windows.push_back(std::make_unique<TestWindow>(log, Format("W%d", i)));
    ScriptedApp app;
    int created = 0;
    LRESULT keyResult = -1;
    bool aliveAfterClose = false;
    app.init = [&](ScriptedApp&) {
        for (auto& w : windows)
            created += w->Create(nullptr, 0, 0, 50, 50, WS_BORDER);
        HWND last = windows.back()->GetHwnd();
        // The main window takes one slot, so the first 29 windows fill the table and the thirtieth
        // finds it full.
        EXPECT_EQ(WindowRegistry::Count(), WindowRegistry::kSlots);
        EXPECT_EQ(WindowRegistry::Find(last), nullptr);
        EXPECT_EQ(WindowRegistry::Add(last, windows.back().get()), 0);
        // With no object found for the window, the key gets the default result 0 instead of
        // TestWindow's 99.
        keyResult = SendMessageA(last, WM_KEYDOWN, 65, 0);
        SendMessageA(last, WM_CLOSE, 0, 0);
        aliveAfterClose = IsWindow(last);
        EXPECT_EQ(WindowRegistry::Add(nullptr, &app), 0); // not a window
    };
    fwtest::RunProgram();
    EXPECT_EQ(created, 30);
    EXPECT_EQ(keyResult, 0);
    EXPECT_TRUE(aliveAfterClose);
    EXPECT_FALSE(log.Has("W29 WindowProc 256 65 0"));
}

} // namespace
