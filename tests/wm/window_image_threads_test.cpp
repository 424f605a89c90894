// A window's image shared between threads: the window's own thread paints it (erasing
// with the class brush, filling through a device context) while another thread blits
// onto the same client pixels, draws on it through a context of its own, or reads the
// desktop picture. Every write holds the image for its whole length, so no one sees half
// of another's write, and the thread sanitizer finds no two threads in the same bytes.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <ostream>
#include <thread>

#include "core/wm/look/desktop_picture.h"
#include "core/wm/window_image.h"
#include "wm_test_support.h"

namespace {

using kivo::Rect;

constexpr int paints = 300;

// True when every pixel of `area` (image pixels) has the same bytes.
bool one_color(const kivo::PixelView& image, const Rect& area) {
    const std::size_t bytes = static_cast<std::size_t>(image.format.bytes_per_pixel());
    const std::uint8_t* first = image.row(area.y) + static_cast<std::size_t>(area.x) * bytes;
    for (int y = area.top(); y < area.bottom(); ++y) {
        const std::uint8_t* row = image.row(y);
        for (int x = area.left(); x < area.right(); ++x)
            if (std::memcmp(row + static_cast<std::size_t>(x) * bytes, first, bytes) != 0)
                return false;
    }
    return true;
}

// What the other thread does once per round, given the window; false when it saw a
// client area that was neither wholly one paint nor wholly another.
using Round = std::function<bool(HWND)>;

// Blits onto the client area the way DirectDraw does onto the primary surface.
bool blit_black(HWND window) {
    bool whole = true;
    kivo::wm::with_client_pixels(
        reinterpret_cast<std::uintptr_t>(window), [&](kivo::wm::ClientPixels& client) {
            whole = one_color(client.image, client.client_in_image);
            const Rect area = client.client_in_image;
            const std::size_t bytes =
                static_cast<std::size_t>(client.image.format.bytes_per_pixel());
            for (int y = area.top(); y < area.bottom(); ++y)
                std::memset(client.image.row(y) + static_cast<std::size_t>(area.x) * bytes, 0,
                            static_cast<std::size_t>(area.width) * bytes);
            return area;
        });
    return whole;
}

// Fills the client area through a device context of this thread's own.
bool fill_red(HWND window) {
    static HBRUSH const red = CreateSolidBrush(RGB(255, 0, 0));
    RECT client;
    GetClientRect(window, &client);
    HDC dc = GetDC(window);
    FillRect(dc, &client, red);
    ReleaseDC(window, dc);
    return true;
}

// Takes the desktop picture and looks at the window's client area in it.
bool read_desktop(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    RECT client;
    GetClientRect(window, &client);
    const kivo::wm::look::DesktopPicture picture = kivo::wm::look::compose_desktop();
    const kivo::Rgb first = picture.at({origin.x, origin.y});
    for (int y = origin.y; y < origin.y + client.bottom; ++y)
        for (int x = origin.x; x < origin.x + client.right; ++x)
            if (!(picture.at({x, y}) == first)) return false;
    return true;
}

struct Party {
    const char* name;
    Round round;
    int rounds; // at most one per paint
};

void PrintTo(const Party& party, std::ostream* out) {
    *out << party.name;
}

class WindowImageThreads : public ::testing::TestWithParam<Party> {
  protected:
    void SetUp() override {
        WNDCLASSEXA window_class{};
        window_class.cbSize = 48;
        window_class.lpfnWndProc = DefWindowProcA;
        window_class.hbrBackground = CreateSolidBrush(RGB(0, 0, 255));
        window_class.lpszClassName = "Shared";
        ASSERT_NE(RegisterClassExA(&window_class), 0);
        window = wm_test::make_window("Shared", WS_OVERLAPPEDWINDOW, {40, 40, 240, 190});
        ASSERT_NE(window, nullptr);
        ShowWindow(window, SW_SHOW);
        UpdateWindow(window);
    }
    HWND window = nullptr;
};

TEST_P(WindowImageThreads, NoOneSeesHalfOfAnotherThreadsPaint) {
    static HBRUSH const green = CreateSolidBrush(RGB(0, 255, 0));
    // Round r starts once paint r - 1 is done, so it runs alongside paint r and neither
    // thread can keep the other from its locks.
    std::atomic<int> painted{0};
    std::atomic<int> torn{0};
    std::thread other([&] {
        for (int round = 0; round < GetParam().rounds; ++round) {
            while (painted.load() < round)
                std::this_thread::yield();
            if (!GetParam().round(window)) ++torn;
        }
    });
    RECT client;
    GetClientRect(window, &client);
    for (int i = 0; i < paints; ++i) {
        // Alternately the erase of a repaint and a fill through a context.
        if (i % 2 == 0) {
            InvalidateRect(window, nullptr, TRUE);
            UpdateWindow(window);
        } else {
            HDC dc = GetDC(window);
            FillRect(dc, &client, green);
            ReleaseDC(window, dc);
        }
        ++painted;
    }
    other.join();
    EXPECT_EQ(torn.load(), 0) << "rounds that saw a client area half painted";
}

INSTANTIATE_TEST_SUITE_P(Parties, WindowImageThreads,
                         // The desktop picture is the whole screen, so it is taken fewer times.
                         ::testing::Values(Party{"Blit", blit_black, paints},
                                           Party{"Context", fill_red, paints},
                                           Party{"DesktopPicture", read_desktop, paints / 10}),
                         [](const auto& test) { return std::string(test.param.name); });

// Blits between windows hold both images for the copy: two contexts on one image hold it
// once, and two threads blitting between two windows in opposite directions both finish.
TEST(WindowImageBlits, BetweenContextsOfOneWindowAndBothWaysBetweenTwo) {
    ASSERT_NE(wm_test::register_class("Pair", DefWindowProcA), 0);
    HWND left = wm_test::make_window("Pair", WS_POPUP, {0, 0, 60, 40});
    HWND right = wm_test::make_window("Pair", WS_POPUP, {100, 0, 160, 40});
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);

    HDC client = GetDC(left), whole = GetWindowDC(left);
    SetPixel(client, 0, 0, RGB(255, 0, 0));
    EXPECT_TRUE(BitBlt(whole, 10, 10, 4, 4, client, 0, 0, SRCCOPY));
    EXPECT_EQ(GetPixel(whole, 10, 10), RGB(255, 0, 0));
    ReleaseDC(left, whole);
    ReleaseDC(left, client);

    auto copy_between = [](HWND from, HWND to) {
        for (int i = 0; i < paints; ++i) {
            HDC source = GetDC(from), dest = GetDC(to);
            BitBlt(dest, 0, 0, 20, 20, source, 0, 0, SRCCOPY);
            ReleaseDC(to, dest);
            ReleaseDC(from, source);
        }
    };
    std::thread there(copy_between, left, right);
    copy_between(right, left);
    there.join();
}

} // namespace
