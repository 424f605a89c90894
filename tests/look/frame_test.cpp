// The non-client area as it is drawn: frame, caption and menu bar sizes against the
// system metrics, active and inactive captions, and a client area that no repaint of the
// frame ever covers.
#include <gtest/gtest.h>

#include "look_program.h"
#include "reference_images.h"
#include "testing/look_panel.h"
#include "testing/wm_panel.h"

using namespace look_test;
namespace panel = kivo::panel;

namespace {

constexpr std::uint32_t navy = 0x000080, grey = 0x808080, face = 0xC0C0C0;

// A COLORREF keeps red in its low byte, while xrgb_at gives red in the high one, so red and blue
// change places: 0x00800000 becomes 0x000080, the navy above.
std::uint32_t xrgb(COLORREF c) {
    return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}

// How many pixels of the client area differ from the program's colour.
int covered_client_pixels(Program& program) {
    const HWND window = program.window();
    RECT client;
    GetClientRect(window, &client);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    // One snapshot serves the whole count. Taking it settles the program's thread first, so paints
    // already due are in the picture.
    const auto image = program.desktop();
    int covered = 0;
    for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
            if (xrgb_at(image, origin.x + x, origin.y + y) != xrgb(client_color)) ++covered;
    return covered;
}

// The rows, counted down from the window's top edge at column `x`, until the client area.
struct Bands {
    int frame = 0, caption = 0, menu = 0;
};

// Walks down one column, each band starting at the row where the last one stopped. With a frame of
// 2, a caption of 19 and a menu bar of 19, the bands end 2, 21 and 40 rows below the top edge.
Bands measure_bands(Program& program) {
    const HWND window = program.window();
    RECT frame;
    GetWindowRect(window, &frame);
    const auto image = program.desktop();
    // A column between the system icon and the title text is neither.
    const int x = frame.left + (frame.right - frame.left) / 2 + 40;
    Bands bands;
    int y = frame.top;
    // Counts rows from the shared y and leaves y on the first row that does not belong, so the
    // three calls below depend on their order. The bound on y is tested first and stops a run that
    // meets no other colour.
    auto run = [&](auto belongs) {
        int n = 0;
        while (y < frame.bottom && belongs(xrgb_at(image, x, y)))
            ++n, ++y;
        return n;
    };
    const auto caption_color = [](std::uint32_t p) { return p == navy || p == grey; };
    bands.frame =
        run([&](std::uint32_t p) { return !caption_color(p) && p != xrgb(client_color); });
    bands.caption = run(caption_color);
    // The menu bar is whatever is not client colour, its text included; without a menu the client
    // follows at once and the count is 0.
    bands.menu = run([&](std::uint32_t p) { return p != xrgb(client_color); });
    return bands;
}

struct StyleCase {
    const char* name;
    DWORD style;
    bool menu;
    int frame;   // system metrics that make the frame: sum per side
    int caption; // SM_CYCAPTION or 0
};

class FrameSizes : public ::testing::TestWithParam<StyleCase> {};

} // namespace

TEST_P(FrameSizes, BandsMatchTheSystemMetricsAndTheClientStaysUncovered) {
    const StyleCase& c = GetParam();
    ProgramOptions options;
    options.style = c.style;
    options.japanese_menu = c.menu;
    Program program(options);
    // Nothing is measured before the client area is wholly painted; a row painted late would
    // otherwise be taken for part of a band.
    ASSERT_TRUE(panel::wait_until([&] { return covered_client_pixels(program) == 0; }, patience));

    RECT frame, client;
    GetWindowRect(program.window(), &frame);
    GetClientRect(program.window(), &client);
    POINT origin{0, 0};
    ClientToScreen(program.window(), &origin);
    // Left, right and bottom hold the frame alone, while the top adds caption and menu bar:
    // overlapped_menu expects 2 + 19 + 19 = 40.
    EXPECT_EQ(origin.x - frame.left, c.frame);
    EXPECT_EQ(frame.right - (origin.x + client.right), c.frame);
    EXPECT_EQ(frame.bottom - (origin.y + client.bottom), c.frame);
    EXPECT_EQ(origin.y - frame.top,
              c.frame + c.caption + (c.menu ? GetSystemMetrics(SM_CYMENU) : 0));

    // Without a caption there is no navy or grey band for measure_bands to stop at, so those
    // styles are checked by their rectangles alone.
    if (c.caption) {
        const Bands bands = measure_bands(program);
        EXPECT_EQ(bands.frame, c.frame);
        EXPECT_EQ(bands.caption, GetSystemMetrics(SM_CYCAPTION));
        EXPECT_EQ(bands.menu, c.menu ? GetSystemMetrics(SM_CYMENU) : 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, FrameSizes,
    ::testing::Values(StyleCase{"overlapped", WS_OVERLAPPEDWINDOW, false, 2, 19},
                      StyleCase{"overlapped_menu", WS_OVERLAPPEDWINDOW, true, 2, 19},
                      StyleCase{"dialog_frame", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
                                false, 3, 19},
                      StyleCase{"thin_border", WS_POPUP | WS_BORDER, false, 1, 0},
                      StyleCase{"no_frame", WS_POPUP, false, 0, 0}),
    [](const auto& style_case) { return std::string(style_case.param.name); });

TEST(Frame, MetricsAddUpToTheLayoutOfTheSizingFrame) {
    // The layout the metrics describe: border and sizing frame on each side, the caption
    // and the menu bar at their metric heights.
    EXPECT_EQ(GetSystemMetrics(SM_CXBORDER) + GetSystemMetrics(SM_CXFRAME), 2);
    // The style table above writes out this height and the frame of 2 as plain numbers, so they
    // change together.
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
}

TEST(Frame, CaptionIsNavyWhenActiveAndGreyWhenAnotherProgramIsInFront) {
    Program program;
    const POINT at = panel::caption_point(program.window());
    // Each call reads the desktop afresh, so the waits below can see the caption change.
    auto caption_pixel = [&] { return xrgb_at(program.desktop(), at.x, at.y + 6); };
    ASSERT_TRUE(panel::wait_until([&] { return caption_pixel() == navy; }, patience));
    panel::activate_other_application();
    EXPECT_TRUE(panel::wait_until([&] { return caption_pixel() == grey; }, patience));
    EXPECT_EQ(covered_client_pixels(program), 0);
}

TEST(Frame, RepaintsAfterTitleMenuAndSizeChangesLeaveTheClientUncovered) {
    ProgramOptions options;
    Program program(options);
    ASSERT_TRUE(panel::wait_until([&] { return covered_client_pixels(program) == 0; }, patience));
    // The changes pile up on one window and their order matters: the size change and DrawMenuBar
    // work on a window that already has the menu.
    const struct {
        const char* change;
        std::function<void()> apply;
    } changes[] = {
        {"title", [&] { SetWindowTextA(program.window(), "A much longer title than before"); }},
        {"menu", [&] { SetMenu(program.window(), make_japanese_menu()); }},
        {"size",
         [&] {
             SetWindowPos(program.window(), nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER);
         }},
        {"draw menu bar", [&] { DrawMenuBar(program.window()); }},
        {"style",
         [&] {
             SetWindowLongA(program.window(), GWL_STYLE,
                            WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE);
         }},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.change);
        // run() returns after the change has been made on the window's own thread, so the wait
        // that follows looks at its effects.
        program.run(change.apply);
        EXPECT_TRUE(
            panel::wait_until([&] { return covered_client_pixels(program) == 0; }, patience));
        RECT frame;
        GetWindowRect(program.window(), &frame);
        // The frame's outer ring is drawn, not left white.
        EXPECT_NE(xrgb_at(program.desktop(), frame.left, frame.top + 30), 0xFFFFFFu);
    }
    // The log is not cleared in this test, so it covers the window's whole life: the frame was
    // painted through messages at least once.
    EXPECT_FALSE(program.received(WM_NCPAINT).empty());
}

TEST(Frame, WindowDcTextLandsInTheCaption) {
    Program program;
    const POINT at = panel::caption_point(program.window());
    ASSERT_TRUE(panel::wait_until([&] { return xrgb_at(program.desktop(), at.x, at.y) == navy; },
                                  patience));
    RECT frame;
    GetWindowRect(program.window(), &frame);
    program.run([&] {
        HDC dc = GetWindowDC(program.window());
        // A window DC counts from the window's corner, so y = 2 is the first row below the top
        // frame. The string has nine bytes.
        TextOutA(dc, 200, 2, "0060[fps]", 9);
        ReleaseDC(program.window(), dc);
    });
    const auto image = program.desktop();
    int changed = 0;
    // Samples the 60 by 12 pixels where the text begins, 720 in all; more than 20 must have left
    // navy for the text to count as drawn.
    for (int y = frame.top + 2; y < frame.top + 2 + 12; ++y)
        for (int x = frame.left + 200; x < frame.left + 260; ++x)
            if (xrgb_at(image, x, y) != navy) ++changed;
    EXPECT_GT(changed, 20);
    EXPECT_EQ(covered_client_pixels(program), 0);
}

TEST(Frame, CloseBoxAndSystemButtonsFollowTheStyle) {
    const struct {
        DWORD style;
        bool close, minimize;
    } cases[] = {
        {WS_OVERLAPPEDWINDOW, true, true},
        {WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, true, false},
        {WS_OVERLAPPED | WS_CAPTION, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        ProgramOptions options;
        options.style = c.style;
        Program program(options);
        RECT frame;
        GetWindowRect(program.window(), &frame);
        // The close box sits at the caption's right end, the minimise box two slots left.
        const int y = frame.top + 2 + 19 / 2;
        const int close_x = frame.right - 2 - GetSystemMetrics(SM_CXSIZE) / 2;
        // The maximise box takes the slot between the two, so the step is two widths.
        const int minimize_x = close_x - 2 * GetSystemMetrics(SM_CXSIZE);
        ASSERT_TRUE(
            panel::wait_until([&] { return covered_client_pixels(program) == 0; }, patience));
        const auto image = program.desktop();
        // Looks six pixels left of and four below a box's centre: face colour there means a
        // button, the caption's own colour means there is none.
        auto is_button = [&](int x) { return xrgb_at(image, x - 6, y + 4) == face; };
        EXPECT_EQ(is_button(close_x), c.close);
        EXPECT_EQ(is_button(minimize_x), c.minimize);
    }
}

TEST(Frame, ReferenceScreenshotOfACaptionedWindowWithAnOpenJapaneseMenu) {
    ProgramOptions options;
    options.title = sjis("KivoScript");
    options.japanese_menu = true;
    Program program(options);
    ASSERT_TRUE(panel::wait_until([&] { return covered_client_pixels(program) == 0; }, patience));
    auto file = panel::menu_bar_item_point(program.window(), 0);
    ASSERT_TRUE(file);
    panel::click(file->x, file->y);
    auto drop_down = panel::wait_for_window("#32768", patience);
    ASSERT_TRUE(drop_down);
    // Highlight the last item, as a user pointing at it.
    std::optional<POINT> exit_row;
    // Rows count from 0 and include the separator, so row 3 is the fourth and last item of the
    // first menu. The condition also stores the point it finds.
    ASSERT_TRUE(panel::wait_until(
        [&] { return (exit_row = panel::drop_down_row_point(3)).has_value(); }, patience));
    panel::move_mouse(exit_row->x, exit_row->y);
    RECT frame;
    GetWindowRect(program.window(), &frame);
    // The drop-down may hang below the window; the crop grows downwards to take it in.
    frame.bottom = std::max(frame.bottom, drop_down->frame.bottom);
    ASSERT_TRUE(panel::wait_until(
        [&] { return xrgb_at(program.desktop(), drop_down->frame.left + 5, exit_row->y) == navy; },
        patience));
    const std::string mismatch =
        compare_with_reference(program.desktop().cropped(frame), "menu_open");
    EXPECT_TRUE(mismatch.empty()) << mismatch;
    // The first Esc closes the drop-down and the second leaves the menu bar.
    panel::press_key(VK_ESCAPE);
    panel::press_key(VK_ESCAPE);
}
