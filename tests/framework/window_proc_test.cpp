// The main window's procedure: which slot each message reaches, with which arguments, and
// what the window system gets back; the mouse state; the caption-drag and fixed-size rules.
#include <gtest/gtest.h>

#include <testing/wm_panel.h>

#include "test_program.h"

namespace {

using fwtest::Format;

// Logs every slot the window procedure calls; OnHitTest, OnOtherMessage and OnClose answer
// what the test sets.
class RecordingApp : public fwtest::ScriptedApp {
  public:
    // Every override below writes here. Tests read it after the run, or from init to see what a
    // single message did.
    fwtest::EventLog log;
    // Zero hands WM_NCHITTEST on to the default procedure. Any other answer becomes the message's
    // result.
    int hitTestAnswer = 0;
    // Nonzero lets WM_CLOSE go on to destroy the window; 0 refuses it, and the message then
    // returns 0.
    int closeAnswer = 1;
    // A value no other row of the message table expects, so seeing it as a result proves the
    // slot's answer was passed through.
    LRESULT otherAnswer = 42;

    int OnClose() override {
        log.Add("OnClose");
        return closeAnswer;
    }
    void OnCommand(int notify, int id, HWND control) override {
        // A handle's value can't be predicted, so only its presence is logged: 1 for a control, 0
        // for none.
        log.Add(Format("OnCommand %d %d %d", notify, id, control != nullptr));
    }
    int OnHitTest(int x, int y) override {
        log.Add(Format("OnHitTest %d %d", x, y));
        return hitTestAnswer;
    }
    void OnKillFocus() override { log.Add("OnKillFocus"); }
    void OnSetFocus() override { log.Add("OnSetFocus"); }
    void OnTimer(int id) override { log.Add(Format("OnTimer %d", id)); }
    void OnUser(WPARAM a, LPARAM b) override {
        // The casts make the arguments match %lu and %ld whatever the width of WPARAM and LPARAM,
        // which a variadic call would not convert.
        log.Add(Format("OnUser %lu %ld", static_cast<unsigned long>(a), static_cast<long>(b)));
    }
    void OnKeyDown(int key) override { log.Add(Format("OnKeyDown %d", key)); }
    void OnKeyUp(int key) override { log.Add(Format("OnKeyUp %d", key)); }
    void OnExtra(int, int) override { log.Add("OnExtra"); }
    void OnMove(int a, int b) override { log.Add(Format("OnMove %d %d", a, b)); }
    void OnChar(int c) override { log.Add(Format("OnChar %d", c)); }
    // The two button states are logged as 0 for up and 1 for down, left before right.
    void OnMouse(int x, int y, int l, int r) override {
        log.Add(Format("OnMouse %d %d %d %d", x, y, l, r));
    }
    void OnPaint(HDC dc) override { log.Add(Format("OnPaint %d", dc != nullptr)); }
    LRESULT OnOtherMessage(UINT message, WPARAM a, LPARAM b) override {
        log.Add(Format("OnOtherMessage %u %lu %ld", message, static_cast<unsigned long>(a),
                       static_cast<long>(b)));
        return otherAnswer;
    }
    void OnDestroy() override { log.Add("OnDestroy"); }
    void OnActivate(int minimized) override { log.Add(Format("OnActivate %d", minimized)); }
    void OnSetCursor() override { log.Add("OnSetCursor"); }
    void OnGetMinMaxInfo() override { log.Add("OnGetMinMaxInfo"); }
};

struct MessageCase {
    const char* name;
    UINT message;
    WPARAM first;
    LPARAM second;
    std::vector<std::string> calls; // the slots reached, in order
    LRESULT result;
};

// Messages sent one by one to the main window from OnInit (the window thread).
const std::vector<MessageCase>& MessageCases() {
    static const std::vector<MessageCase> cases = {
        {"move", WM_MOVE, 0, MAKELPARAM(10, 20), {"OnMove 10 20"}, 0},
        {"size", WM_SIZE, 0, MAKELPARAM(640, 480), {"OnMove 640 480"}, 0},
        {"activate minimized", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0, {"OnActivate 1"}, 0},
        {"activate", WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 0), 0, {"OnActivate 0"}, 0},
        {"set focus", WM_SETFOCUS, 0, 0, {"OnSetFocus"}, 0},
        {"kill focus", WM_KILLFOCUS, 0, 0, {"OnKillFocus"}, 0},
        {"key down", WM_KEYDOWN, VK_ESCAPE, 0, {"OnKeyDown 27"}, 0},
        {"key up", WM_KEYUP, VK_F1, 0, {"OnKeyUp 112"}, 0},
        {"char ascii", WM_CHAR, 'A', 0, {"OnChar 65"}, 0},
        {"char high byte is negative", WM_CHAR, 0x82, 0, {"OnChar -126"}, 0},
        {"char low byte only", WM_CHAR, 0x1FF, 0, {"OnChar -1"}, 0},
        {"command", WM_COMMAND, MAKEWPARAM(1001, 1), 0, {"OnCommand 1 1001 0"}, 0},
        {"timer", WM_TIMER, 7, 0, {"OnTimer 7"}, 0},
        {"user", WM_USER, 5, -6, {"OnUser 5 -6"}, 0},
        {"wheel swallowed", WM_MOUSEWHEEL, MAKEWPARAM(0, 120), MAKELPARAM(3, 4), {}, 0},
        {"set cursor", WM_SETCURSOR, 0, MAKELPARAM(HTCLIENT, WM_MOUSEMOVE), {"OnSetCursor"}, 0},
        {"activate app", WM_ACTIVATEAPP, 1, 2, {"OnOtherMessage 28 1 2"}, 42},
        {"drop files", WM_DROPFILES, 3, 0, {"OnOtherMessage 563 3 0"}, 42},
        {"cut", WM_CUT, 0, 0, {"OnOtherMessage 768 0 0"}, 42},
        {"copy", WM_COPY, 0, 0, {"OnOtherMessage 769 0 0"}, 42},
        {"draw clipboard", WM_DRAWCLIPBOARD, 0, 0, {"OnOtherMessage 776 0 0"}, 42},
        {"ask format name", WM_ASKCBFORMATNAME, 9, 0, {"OnOtherMessage 780 9 0"}, 42},
        {"mouse move unsigned words",
         WM_MOUSEMOVE,
         0,
         MAKELPARAM(0xFFFF, 7),
         {"OnMouse 65535 7 0 0"},
         0},
        {"hit test by the program",
         WM_NCHITTEST,
         0,
         MAKELPARAM(100, 200),
         {"OnHitTest 100 200"},
         HTCLIENT},
        {"close refused", WM_CLOSE, 0, 0, {"OnClose"}, 0},
    };
    return cases;
}

TEST(MainWindowProcedure, EachMessageReachesItsSlot) {
    RecordingApp app;
    // HTCLIENT is nonzero, so the hit-test row is answered by the program and not by the default
    // procedure.
    app.hitTestAnswer = static_cast<int>(HTCLIENT);
    // With closing refused, the WM_CLOSE row logs OnClose alone and the window outlives the table.
    app.closeAnswer = 0;
    std::vector<std::vector<std::string>> calls;
    std::vector<LRESULT> results;
    // The window exists by OnInit and belongs to this thread, so SendMessageA runs the procedure
    // directly and the log is complete when it returns.
    app.init = [&](fwtest::ScriptedApp&) {
        for (const MessageCase& c : MessageCases()) {
            // Marks where this row's events begin, leaving out those of window creation and of
            // earlier rows.
            const size_t before = app.log.Events().size();
            results.push_back(SendMessageA(CSystem::GetHwnd(), c.message, c.first, c.second));
            const std::vector<std::string> all = app.log.Events();
            calls.emplace_back(all.begin() + static_cast<long>(before), all.end());
        }
        // The refusal was meant for the table's last row only; a later WM_CLOSE is allowed again.
        app.closeAnswer = 1;
    };
    fwtest::RunProgram();
    // The loop below indexes the calls, the results and the table together, so their sizes must
    // agree. This also fails if init never ran.
    ASSERT_EQ(calls.size(), MessageCases().size());
    for (size_t i = 0; i < calls.size(); ++i) {
        const MessageCase& c = MessageCases()[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(calls[i], c.calls);
        EXPECT_EQ(results[i], c.result);
    }
    // Covers the entire run, startup and shutdown included, and not just the rows of the table.
    EXPECT_FALSE(app.log.Has("OnExtra"));
}

TEST(MainWindowProcedure, HitTestAnswerZeroGoesToTheDefaultProcedure) {
    RecordingApp app;
    // The starting values match none of the expected answers, so the test can't pass if init is
    // never entered.
    LRESULT client = 0, caption = 0, expectedCaption = -1;
    app.init = [&](fwtest::ScriptedApp&) {
        HWND window = CSystem::GetHwnd();
        const RECT outer = fwtest::WindowRect(window);
        POINT middle{50, 50};
        // WM_NCHITTEST carries screen coordinates, so the client point has to be converted first.
        ClientToScreen(window, &middle);
        client = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(middle.x, middle.y));
        const LPARAM captionPoint = MAKELPARAM(outer.left + 40, outer.top + 8);
        // Asking the default procedure directly gives the reference answer for the same point.
        expectedCaption = DefWindowProcA(window, WM_NCHITTEST, 0, captionPoint);
        caption = SendMessageA(window, WM_NCHITTEST, 0, captionPoint);
    };
    fwtest::RunProgram();
    EXPECT_EQ(client, HTCLIENT);
    EXPECT_EQ(caption, expectedCaption);
    // Equality with the default answer alone would also hold if the point had missed the title
    // bar; this check rules that out.
    EXPECT_EQ(caption, HTCAPTION);
}

TEST(MainWindowProcedure, CaptionDragAnswersCaptionAndClearsTheButtons) {
    RecordingApp app;
    app.init = [&](fwtest::ScriptedApp& self) {
        HWND window = CSystem::GetHwnd();
        // A marker that separates the messages sent here from whatever the window received while
        // it was being created.
        app.log.Add("--");
        SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(1, 2));
        SendMessageA(window, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(1, 2));
        // Set only after both presses, so that there are two held buttons for the hit test to
        // clear.
        self.m_captionDrag = 1;
        // The flag takes precedence over the program: OnHitTest is not asked, and it would show up
        // in the filtered list below if it were.
        EXPECT_EQ(SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(300, 300)), HTCAPTION);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(3, 4));
    };
    fwtest::RunProgram();
    // The last entry is the proof of clearing: no button-up was sent, yet the move after the hit
    // test reports 0 0.
    const std::vector<std::string> expected = {"OnMouse 1 2 1 0", "OnMouse 1 2 1 1",
                                               "OnMouse 3 4 0 0"};
    std::vector<std::string> mouse;
    bool started = false;
    for (const std::string& e : app.log.Events()) {
        if (e == "--") started = true;
        // rfind with position 0 matches only at the start of the string, so this is a prefix test.
        if (started && (e.rfind("OnMouse", 0) == 0 || e.rfind("OnHitTest", 0) == 0))
            mouse.push_back(e);
    }
    EXPECT_EQ(mouse, expected);
}

// With the caption-drag flag a user's press in the client area is a press on the caption:
// the program sees no button messages.
TEST(MainWindowProcedure, CaptionDragTurnsClientPressesIntoCaptionPresses) {
    RecordingApp app;
    // The flag is set before Main produces any input, so it holds for the first press already.
    app.init = [](fwtest::ScriptedApp& self) { self.m_captionDrag = 1; };
    app.main = [&](fwtest::ScriptedApp&) {
        HWND window = CSystem::GetHwnd();
        const POINT start = kivo::panel::client_point(window, 100, 100);
        kivo::panel::move_mouse(start.x, start.y);
        kivo::panel::mouse_down();
        kivo::panel::move_mouse(start.x + 40, start.y + 30);
        kivo::panel::mouse_up();
        kivo::panel::click(start.x, start.y, kivo::panel::Button::right);
        // A key pressed after the mouse comes after it in the input: once the program has
        // seen the key, it has seen everything the mouse did.
        kivo::panel::press_key(VK_F5);
        // Main waits here without handling messages, so the key must be delivered on another
        // thread; the log's mutex makes that possible. VK_F5 is 116, and the wait gives up after
        // ten seconds.
        EXPECT_TRUE(app.log.WaitFor("OnKeyDown 116"));
    };
    fwtest::RunProgram();
    for (const std::string& e : app.log.Events()) {
        // A result of 0 would mean the event starts with this name, so anything else passes. The
        // search covers the whole log, with no start marker.
        EXPECT_NE(e.rfind("OnMouse", 0), 0u) << e;
        EXPECT_NE(e.rfind("OnHitTest", 0), 0u) << e;
    }
}

// A button held while the window is resized or loses focus is reported up afterwards.
TEST(MainWindowProcedure, ButtonStatesFollowPressesAndClearOnSizeAndFocusLoss) {
    RecordingApp app;
    app.init = [&](fwtest::ScriptedApp&) {
        HWND window = CSystem::GetHwnd();
        app.log.Add("--");
        SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(1, 1));
        SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(2, 2));
        SendMessageA(window, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
        SendMessageA(window, WM_LBUTTONDOWN, 0, MAKELPARAM(4, 4));
        SendMessageA(window, WM_SIZE, 0, MAKELPARAM(640, 480));
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(6, 6));
        SendMessageA(window, WM_KILLFOCUS, 0, 0);
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(7, 7));
        SendMessageA(window, WM_RBUTTONDOWN, 0, MAKELPARAM(8, 8));
        CSystem::ResetMouseState();
        SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(9, 9));
    };
    fwtest::RunProgram();
    std::vector<std::string> mouse;
    bool started = false;
    for (const std::string& e : app.log.Events()) {
        if (e == "--") started = true;
        if (started && e.rfind("OnMouse", 0) == 0) mouse.push_back(e);
    }
    const std::vector<std::string> expected = {
        "OnMouse 1 1 1 0", "OnMouse 2 2 1 1", "OnMouse 3 3 0 1",
        "OnMouse 4 4 1 1", "OnMouse 5 5 0 0", "OnMouse 6 6 0 1",
        "OnMouse 7 7 0 0", "OnMouse 8 8 0 1", "OnMouse 9 9 0 0"};
    EXPECT_EQ(mouse, expected);
}

TEST(MainWindowProcedure, CloseAllowedDestroysTheWindowAndSetsTheQuitFlag) {
    RecordingApp app;
    LRESULT result = 0;
    app.init = [&](fwtest::ScriptedApp&) {
        result = SendMessageA(CSystem::GetHwnd(), WM_CLOSE, 0, 0);
    };
    fwtest::RunProgram();
    // An allowed close returns 1, where a refused one returns 0.
    EXPECT_EQ(result, 1);
    const std::vector<std::string> events = app.log.Events();
    auto close = std::find(events.begin(), events.end(), "OnClose");
    ASSERT_NE(close, events.end());
    // The search starts at OnClose, so OnDestroy has to come after it.
    EXPECT_NE(std::find(close, events.end(), "OnDestroy"), events.end());
    EXPECT_FALSE(IsWindow(CSystem::GetHwnd()));
    EXPECT_EQ(CSystem::IsRunning(), 0);
}

// The quit flag is set after OnDestroy: the program still sees itself running there.
TEST(MainWindowProcedure, QuitFlagIsSetAfterOnDestroy) {
    struct App : RecordingApp {
        // Stays -1 if OnDestroy is never called, which is different from both possible answers.
        int runningInDestroy = -1;
        void OnDestroy() override { runningInDestroy = IsRunning(); }
    } app;
    // Neither init nor main is set, so the run ends by itself and passes through OnDestroy on the
    // way.
    fwtest::RunProgram();
    EXPECT_EQ(app.runningInDestroy, 1);
    EXPECT_EQ(CSystem::IsRunning(), 0);
}

struct TrackCase {
    const char* name;
    bool fixed;
    bool menu;       // installed with SetMenuHandle, which refits the client size
    bool clientSize; // SetClientSize(640, 480) first
};

class FixedSizeTest : public testing::TestWithParam<TrackCase> {};

// The pinned tracking size is the window's own frame: the one SetClientSize made for the
// remembered client size, or the outer size the window was made with when no client size
// was set. A drag of the frame then leaves the client area as it is.
TEST_P(FixedSizeTest, PinsTheTrackingSizeToTheWindowsFrame) {
    const TrackCase c = GetParam();
    RecordingApp app;
    const MenuItem bar[] = {{"File", 1001, nullptr, 0, 0}};
    MINMAXINFO info{};
    info.ptMinTrackSize = POINT{-7, -7};
    info.ptMaxTrackSize = POINT{-8, -8};
    info.ptMaxSize = POINT{-9, -9};
    int flag = -1;
    RECT frame{};
    RECT client{};
    app.init = [&](fwtest::ScriptedApp& self) {
        if (c.clientSize) self.SetClientSize(640, 480);
        if (c.menu) self.SetMenuHandle(self.BuildMenu(bar, 1, 0));
        flag = self.FixedSize(c.fixed ? 1 : 0);
        SendMessageA(CSystem::GetHwnd(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        EXPECT_EQ(self.FixedSize(-1), flag);
        EXPECT_EQ(self.FixedSize(7), flag);
        frame = fwtest::WindowRect(CSystem::GetHwnd());
        client = fwtest::ClientRect(CSystem::GetHwnd());
    };
    fwtest::RunProgram();
    EXPECT_EQ(flag, c.fixed ? 1 : 0);
    EXPECT_TRUE(app.log.Has("OnGetMinMaxInfo"));
    EXPECT_EQ(info.ptMaxSize.x, -9); // the other members are left alone
    if (!c.fixed) {
        EXPECT_EQ(info.ptMinTrackSize.x, -7);
        EXPECT_EQ(info.ptMaxTrackSize.y, -8);
        return;
    }
    const LONG width = frame.right - frame.left;
    const LONG height = frame.bottom - frame.top;
    if (!c.menu && !c.clientSize) {
        EXPECT_EQ(width, 640); // the default outer size
        EXPECT_EQ(height, 480);
    } else {
        EXPECT_EQ(client.right, 640);
        EXPECT_EQ(client.bottom, 480);
    }
    EXPECT_EQ(info.ptMinTrackSize.x, width);
    EXPECT_EQ(info.ptMinTrackSize.y, height);
    EXPECT_EQ(info.ptMaxTrackSize.x, width);
    EXPECT_EQ(info.ptMaxTrackSize.y, height);
}

INSTANTIATE_TEST_SUITE_P(Tracking, FixedSizeTest,
                         testing::Values(TrackCase{"Free", false, false, false},
                                         TrackCase{"Fixed", true, false, false},
                                         TrackCase{"FixedWithClientSize", true, false, true},
                                         TrackCase{"FixedWithMenu", true, true, false},
                                         TrackCase{"FixedWithClientSizeAndMenu", true, true, true}),
                         [](const testing::TestParamInfo<TrackCase>& param) {
                             return std::string(param.param.name);
                         });

TEST(MainWindowProcedure, PaintReachesOnPaintWithADeviceContext) {
    RecordingApp app;
    app.init = [&](fwtest::ScriptedApp&) {
        // Marks the whole client area as needing paint, so the WM_PAINT sent next has something to
        // draw.
        InvalidateRect(CSystem::GetHwnd(), nullptr, TRUE);
        SendMessageA(CSystem::GetHwnd(), WM_PAINT, 0, 0);
    };
    fwtest::RunProgram();
    EXPECT_TRUE(app.log.Has("OnPaint 1"));
}

} // namespace
