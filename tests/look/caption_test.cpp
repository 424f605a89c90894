// The caption and the frame in use: the close box, minimising and restoring, dragging the
// caption to move the window and the sizing frame to resize it within what
// WM_GETMINMAXINFO allows, and a client area that answers HTCAPTION being dragged too.
#include <gtest/gtest.h>

#include "look_program.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

// The whole window with its caption and frame, in screen coordinates.
RECT frame_of(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

bool shown(HWND window) {
    for (const auto& w : panel::windows_shown())
        if (w.window == window) {
            // Being listed is not enough: the frame must also overlap the desktop. The comparisons
            // are strict, so a window that merely touches an edge from outside does not count as
            // shown.
            const RECT desktop{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            return w.frame.right > desktop.left && w.frame.left < desktop.right &&
                   w.frame.bottom > desktop.top && w.frame.top < desktop.bottom;
        }
    return false;
}

} // namespace

TEST(Caption, CloseBoxSendsScCloseThenWmClose) {
    Program program;
    ASSERT_TRUE(panel::click_close_box(program.window()));
    ASSERT_TRUE(program.wait_for(WM_CLOSE));
    auto commands = program.received(WM_SYSCOMMAND);
    ASSERT_FALSE(commands.empty());
    // The low four bits of a WM_SYSCOMMAND parameter are used by the system itself and must be
    // masked off before comparing.
    EXPECT_EQ(commands.front().wparam & 0xFFF0, SC_CLOSE);
    EXPECT_TRUE(panel::wait_until([&] { return !IsWindow(program.window()); }, patience));
}

TEST(Caption, MinimiseHidesThePictureUntilRestored) {
    Program program;
    const RECT before = frame_of(program.window());
    ASSERT_TRUE(shown(program.window()));
    const POINT box = panel::minimize_box_point(program.window());
    panel::click(box.x, box.y);
    ASSERT_TRUE(panel::wait_until([&] { return !shown(program.window()); }, patience));
    EXPECT_TRUE(program.settle());
    bool minimized_size = false;
    for (const Received& r : program.received(WM_SIZE))
        minimized_size |= r.wparam == SIZE_MINIMIZED;
    EXPECT_TRUE(minimized_size);
    EXPECT_TRUE(GetWindowLongA(program.window(), GWL_STYLE) & WS_MINIMIZE);
    bool deactivated_minimized = false;
    // The low word says that the window lost activation and the high word is non-zero if it was
    // minimised at that moment; one message must carry both.
    for (const Received& r : program.received(WM_ACTIVATE))
        deactivated_minimized |= LOWORD(r.wparam) == WA_INACTIVE && HIWORD(r.wparam) != 0;
    EXPECT_TRUE(deactivated_minimized) << "WM_ACTIVATE carries the minimised flag";
    EXPECT_NE(GetActiveWindow(), program.window());

    // Drops the messages logged so far, so the SIZE_RESTORED looked for below must come from the
    // restore and not from the window's creation.
    program.clear_log();
    panel::restore_minimized(program.window());
    ASSERT_TRUE(panel::wait_until([&] { return shown(program.window()); }, patience));
    EXPECT_TRUE(program.settle());
    const RECT after = frame_of(program.window());
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.right, before.right);
    EXPECT_EQ(after.bottom, before.bottom);
    EXPECT_FALSE(GetWindowLongA(program.window(), GWL_STYLE) & WS_MINIMIZE);
    bool restored_size = false;
    for (const Received& r : program.received(WM_SIZE))
        restored_size |= r.wparam == SIZE_RESTORED;
    EXPECT_TRUE(restored_size);
}

TEST(Caption, DraggingTheCaptionMovesTheWindow) {
    Program program;
    const RECT before = frame_of(program.window());
    const POINT grab = panel::caption_point(program.window());
    // The two distances differ, so swapped axes would be noticed.
    panel::drag(grab, {grab.x + 37, grab.y + 21});
    ASSERT_TRUE(panel::wait_until(
        [&] { return frame_of(program.window()).left == before.left + 37; }, patience));
    const RECT after = frame_of(program.window());
    EXPECT_EQ(after.top, before.top + 21);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    ASSERT_TRUE(program.settle());
    // The position in WM_MOVE is that of the client area and not of the frame, so it is compared
    // with the client origin on the screen. The words are read as signed because a coordinate can
    // be negative.
    ASSERT_FALSE(program.received(WM_MOVE).empty());
    POINT client{0, 0};
    ClientToScreen(program.window(), &client);
    const Received last = program.received(WM_MOVE).back();
    EXPECT_EQ(static_cast<SHORT>(LOWORD(last.lparam)), client.x);
    EXPECT_EQ(static_cast<SHORT>(HIWORD(last.lparam)), client.y);
}

TEST(Caption, ClientAreaAnsweringHtCaptionDragsTheWindow) {
    ProgramOptions options;
    options.caption_drag = true;
    Program program(options);
    const RECT before = frame_of(program.window());
    // A point well inside the client area, which the program reports as caption because of
    // caption_drag.
    const POINT grab = panel::client_point(program.window(), 100, 100);
    panel::drag(grab, {grab.x - 30, grab.y + 12});
    ASSERT_TRUE(panel::wait_until(
        [&] { return frame_of(program.window()).left == before.left - 30; }, patience));
    EXPECT_EQ(frame_of(program.window()).top, before.top + 12);
    // A press on a point that answers HTCAPTION counts as non-client, so the client button message
    // must not arrive.
    EXPECT_TRUE(program.received(WM_LBUTTONDOWN).empty());
}

TEST(Caption, DraggingTheSizingFrameResizesWithinTheTrackingLimits) {
    ProgramOptions options;
    MINMAXINFO limits{};
    limits.ptMinTrackSize = {200, 150};
    limits.ptMaxTrackSize = {400, 300};
    options.limits = limits;
    Program program(options);
    const RECT start = frame_of(program.window());
    // The cases run in order on one window, and each grab point builds on the result before it.
    // After the first the right edge is at start.right + 50, so the second grabs at + 49 and is
    // stopped at width 400. The third takes 350 off that, and the width of 50 is raised to the
    // minimum 200, the height to 150. The last widens 200 to 260 by moving the left edge alone.
    const struct {
        const char* edge;
        POINT grab;
        POINT by;
        RECT expected;
    } cases[] = {
        {"right, grown",
         {start.right - 1, (start.top + start.bottom) / 2},
         {50, 0},
         {start.left, start.top, start.right + 50, start.bottom}},
        {"right, past the maximum",
         {start.right + 49, (start.top + start.bottom) / 2},
         {500, 0},
         {start.left, start.top, start.left + 400, start.bottom}},
        {"bottom-right corner, below the minimum",
         {start.left + 399, start.bottom - 1},
         {-350, -200},
         {start.left, start.top, start.left + 200, start.top + 150}},
        {"left edge keeps the right edge",
         {start.left, start.top + 100},
         {-60, 0},
         {start.left - 60, start.top, start.left + 200, start.top + 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        // Keeps the checks on WM_GETMINMAXINFO and WM_SIZE to messages caused by this drag.
        program.clear_log();
        panel::drag(c.grab, {c.grab.x + c.by.x, c.grab.y + c.by.y});
        ASSERT_TRUE(panel::wait_until(
            [&] {
                // All four edges are compared, since a wrong anchor could give the right size in
                // the wrong place.
                const RECT r = frame_of(program.window());
                return r.left == c.expected.left && r.top == c.expected.top &&
                       r.right == c.expected.right && r.bottom == c.expected.bottom;
            },
            patience))
            << frame_of(program.window()).left << "," << frame_of(program.window()).top << " "
            << frame_of(program.window()).right << "," << frame_of(program.window()).bottom;
        ASSERT_TRUE(program.settle());
        EXPECT_FALSE(program.received(WM_GETMINMAXINFO).empty());
        ASSERT_FALSE(program.received(WM_SIZE).empty());
        RECT client;
        GetClientRect(program.window(), &client);
        const Received last = program.received(WM_SIZE).back();
        // WM_SIZE carries the client width and height. A client rectangle starts at 0, 0, so its
        // right and bottom are those same two numbers.
        EXPECT_EQ(LOWORD(last.lparam), client.right);
        EXPECT_EQ(HIWORD(last.lparam), client.bottom);
    }
}
