// Reading pixels: a window's image after drawing through its context, the desktop with
// overlapping windows in z-order, and the bitmap behind a memory context.
#include <gtest/gtest.h>

#include "panel_test_support.h"
#include "testing/gdi_compare.h"
#include "testing/gdi_panel.h"

namespace {

using namespace kivo::panel;
using gdipanel_test::fill_client;
using kivo::test::make_plain_window;

// Draws known colors with GDI calls, then reads them back through the panel's functions and
// compares. Windows are read by client area, by whole image with the frame, and as they appear on
// the desktop; memory contexts are read through read_dc and held against GetPixel. Each reader has
// its own coordinates: client, window image or screen. Places outside a picture and handles no
// longer alive must give nullopt, while a desktop area is cut to the screen and may come back
// empty.
constexpr COLORREF red = RGB(255, 0, 0);
constexpr COLORREF blue = RGB(0, 0, 255);
constexpr COLORREF green = RGB(0, 160, 0);

TEST(WindowReading, SeesWhatItsContextDrew) {
    // A framed window, so the client area sits inside the image and not at its corner.
    HWND window = make_plain_window({100, 100, 400, 300}, WS_OVERLAPPEDWINDOW);
    // A RECT's right and bottom are exclusive: the fill ends at (49, 29), and (50, 30) is the
    // first corner pixel outside it.
    fill_client(window, {10, 10, 50, 30}, green);
    HDC dc = GetDC(window);
    // This red corner pixel is the marker that the whole-image and desktop checks below look for.
    SetPixel(dc, 0, 0, red);
    ReleaseDC(window, dc);

    EXPECT_EQ(window_pixel(window, {0, 0}), red);
    EXPECT_EQ(window_pixel(window, {10, 10}), green);
    EXPECT_EQ(window_pixel(window, {49, 29}), green);
    EXPECT_NE(window_pixel(window, {50, 30}), green);

    RECT client, frame;
    GetClientRect(window, &client);
    GetWindowRect(window, &frame);
    auto client_image = read_window(window, WindowPart::client);
    ASSERT_TRUE(client_image);
    EXPECT_EQ(client_image->width, client.right);
    EXPECT_EQ(client_image->height, client.bottom);
    EXPECT_EQ(client_image->at(12, 12).colorref(), green);
    // The client width is one past the last column; a point there is refused, not moved to the
    // nearest pixel.
    EXPECT_EQ(window_pixel(window, {client.right, 0}), std::nullopt);
    EXPECT_EQ(window_pixel(window, {-1, 0}), std::nullopt);

    // The whole image holds the same pixel where the client area lies in the frame.
    POINT origin{0, 0};
    // Turns the client corner into screen coordinates. Subtracting the frame's corner then gives
    // its place in the whole image: a corner at screen x 108 in a frame starting at 100 would be
    // column 8.
    ClientToScreen(window, &origin);
    auto whole = read_window(window, WindowPart::whole);
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->width, frame.right - frame.left);
    EXPECT_EQ(whole->height, frame.bottom - frame.top);
    EXPECT_EQ(whole->at(origin.x - frame.left, origin.y - frame.top).colorref(), red);
    EXPECT_EQ(
        window_pixel(window, {origin.x - frame.left, origin.y - frame.top}, WindowPart::whole),
        red);
    // And the desktop shows it at the client area's screen place.
    EXPECT_EQ(desktop_pixel(origin), red);

    // The variable still holds the old handle, which no longer names a window, so the readers must
    // report nothing instead of the last image.
    DestroyWindow(window);
    EXPECT_EQ(read_window(window), std::nullopt);
    EXPECT_EQ(window_pixel(window, {0, 0}), std::nullopt);
}

// Two overlapping windows: lower covers x 100 to 299 and y 100 to 249, upper x 200 to 399 and y
// 150 to 299. They share x 200 to 299 and y 150 to 249. Creation order matters, as the later
// window starts on top.
class DesktopReading : public ::testing::Test {
  protected:
    void SetUp() override {
        lower = make_plain_window({100, 100, 300, 250});
        upper = make_plain_window({200, 150, 400, 300});
        // Upper already covers part of lower here, yet the covered part must take the red too:
        // raising lower shows it later without another fill.
        fill_client(lower, {0, 0, 200, 150}, red);
        fill_client(upper, {0, 0, 200, 150}, blue);
    }
    HWND lower = nullptr;
    HWND upper = nullptr;
};

TEST_F(DesktopReading, ShowsTheTopWindowWhereWindowsOverlap) {
    EXPECT_EQ(desktop_pixel({150, 120}), red);  // the lower window alone
    EXPECT_EQ(desktop_pixel({250, 200}), blue); // both: the later window is on top
    EXPECT_EQ(desktop_pixel({350, 280}), blue); // the upper window alone
    EXPECT_EQ(desktop_pixel({50, 50}), desktop_background);
    EXPECT_EQ(desktop_pixel({350, 120}), desktop_background);

    // The flags make the zero position and size ignored, so only the z-order changes.
    SetWindowPos(lower, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(desktop_pixel({250, 200}), red);
    EXPECT_EQ(desktop_pixel({350, 280}), blue);

    ShowWindow(lower, SW_HIDE);
    EXPECT_EQ(desktop_pixel({250, 200}), blue);
    EXPECT_EQ(desktop_pixel({150, 120}), desktop_background);
}

TEST_F(DesktopReading, PartOfTheDesktopMatchesTheExpectedPicture) {
    // 20 × 20 across the lower window's right edge (x = 300) and the upper window's top
    // edge (y = 150): red, the background, and blue below both.
    const RgbaImage part = read_desktop(RECT{290, 140, 310, 160});
    // Starts all blue, then the top ten rows are overwritten. Screen y 150 is row 10 and x 300 is
    // column 10, so red ends at column 9 and the background fills columns 10 to 19.
    RgbaImage expected = RgbaImage::filled(20, 20, Rgba::from_colorref(blue));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x)
            expected.at(x, y) = Rgba::from_colorref(x < 10 ? red : desktop_background);
    const Comparison result = compare_images(part, expected);
    EXPECT_TRUE(result.matches) << result.describe();
}

TEST_F(DesktopReading, IsCutToTheDesktop) {
    const RgbaImage all = read_desktop();
    RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    EXPECT_EQ(all.width, screen.right);
    EXPECT_EQ(all.height, screen.bottom);
    EXPECT_EQ(all.at(250, 200).colorref(), blue);

    // Of the 15 × 15 asked for, only x and y from 0 to 4 lie on the desktop. An area wholly
    // outside gives an empty picture.
    const RgbaImage corner = read_desktop(RECT{-10, -10, 5, 5});
    EXPECT_EQ(corner.width, 5);
    EXPECT_EQ(corner.height, 5);
    EXPECT_TRUE(read_desktop(RECT{screen.right, 0, screen.right + 10, 10}).is_empty());
    for (POINT off :
         {POINT{-1, 0}, POINT{0, -1}, POINT{screen.right, 0}, POINT{0, screen.bottom}}) {
        SCOPED_TRACE(::testing::Message() << off.x << "," << off.y);
        EXPECT_EQ(desktop_pixel(off), std::nullopt);
    }
}

TEST(DesktopEdges, WindowPartlyOffTheDesktopIsCut) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    // 50 × 50 pixels, of which 20 columns and 40 rows are on the desktop. Screen (width - 1, 0) is
    // client (19, 10), and (width - 20, 39) is client (0, 49), its last row.
    HWND window = make_plain_window({width - 20, -10, width + 30, 40});
    fill_client(window, {0, 0, 50, 50}, green);
    EXPECT_EQ(desktop_pixel({width - 1, 0}), green);
    EXPECT_EQ(desktop_pixel({width - 20, 39}), green);
    EXPECT_EQ(desktop_pixel({width - 21, 0}), desktop_background);
    DestroyWindow(window);
    EXPECT_EQ(desktop_pixel({width - 1, 0}), desktop_background);
}

// Memory contexts of every layout read back as GetPixel reads them.
struct LayoutCase {
    const char* name;
    int bits;
    bool bottom_up;
    friend std::ostream& operator<<(std::ostream& out, const LayoutCase& c) {
        return out << c.name;
    }
};

class DcReading : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(DcReading, AgreesWithGetPixel) {
    const LayoutCase c = GetParam();
    // The odd width forces row padding in the smaller formats, as DIB rows are whole 32-bit words:
    // 7 pixels of 24 bits take 21 bytes in a row of 24. Reading without the padding would shift
    // each later row.
    kivo::test::DibContext dib(7, 5, c.bits, {.bottom_up = c.bottom_up});
    ASSERT_TRUE(dib.ok());
    RECT band{0, 0, 7, 2};
    HBRUSH brush = CreateSolidBrush(RGB(200, 100, 50));
    FillRect(dib.dc(), &band, brush);
    DeleteObject(brush);
    SetPixel(dib.dc(), 6, 4, RGB(255, 255, 255));
    SetPixel(dib.dc(), 3, 3, RGB(17, 34, 51));

    auto image = read_dc(dib.dc());
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 7);
    ASSERT_EQ(image->height, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            // GetPixel supplies the expected color because a layout may not hold the drawn one
            // exactly: five bits per channel cannot keep 200, 100 and 50 apart from their
            // neighbors.
            EXPECT_EQ(image->at(x, y).colorref(), GetPixel(dib.dc(), x, y));
            EXPECT_EQ(image->at(x, y).a, 255);
        }
    EXPECT_EQ(image->at(6, 4).colorref(),
              RGB(255, 255, 255)); // top row first, whatever the memory order
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, DcReading,
    ::testing::Values(LayoutCase{"xrgb8888", 32, false}, LayoutCase{"bgr24", 24, false},
                      LayoutCase{"rgb555", 16, false}, LayoutCase{"gray8", 8, false},
                      LayoutCase{"bottom_up24", 24, true}, LayoutCase{"bottom_up16", 16, true}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DcReading, WindowContextReadsTheWholeImageAndDeadHandlesNothing) {
    HWND window = make_plain_window({10, 10, 110, 60}, WS_OVERLAPPEDWINDOW);
    fill_client(window, {0, 0, 5, 5}, green);
    HDC dc = GetDC(window);
    // Read before ReleaseDC, since the context is only valid until then. The picture includes the
    // frame, although drawing through this context starts at the client corner.
    auto image = read_dc(dc);
    ReleaseDC(window, dc);
    ASSERT_TRUE(image);
    EXPECT_EQ(*image, read_window(window, WindowPart::whole).value());

    // dc keeps its old value after the release, so this passes a dead handle, not a null one.
    EXPECT_EQ(read_dc(dc), std::nullopt);
    EXPECT_EQ(read_dc(nullptr), std::nullopt);
    DestroyWindow(window);
}

} // namespace
