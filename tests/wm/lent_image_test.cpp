// A window's image moved into memory a backend lends it (the display's own, which the display
// reads with no copy): the image takes only memory of its own size and pixel format, carries
// its pixels over, is drawn there from then on and keeps the memory alive, and leaves it for
// memory of its own when it is resized. A show of lent memory runs with the image held, and
// only while the image is there.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <thread>
#include <vector>

#include "core/backend_calls.h"
#include "core/base/display.h"
#include "wm_test_support.h"

namespace {

using kivo::PixelFormat;
using kivo::PixelView;

constexpr RECT frame{20, 20, 120, 90}; // 100 × 70

// Memory as a backend lends it: rows a little longer than the image's, owned by a shared
// pointer whose expiry shows whether anyone still holds it.
struct Lent {
    std::shared_ptr<std::vector<std::uint8_t>> bytes;
    PixelView view;
};

Lent lent_memory(int width, int height, PixelFormat format, std::ptrdiff_t extra_pitch = 8) {
    Lent lent;
    const std::ptrdiff_t pitch = width * format.bytes_per_pixel() + extra_pitch;
    lent.bytes = std::make_shared<std::vector<std::uint8_t>>(
        static_cast<std::size_t>(pitch * height), std::uint8_t{0x5A});
    lent.view = PixelView{lent.bytes->data(), width, height, pitch, format};
    return lent;
}

class LentImage : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_NE(wm_test::register_class("Lent", DefWindowProcA), 0);
        m_window = wm_test::make_window("Lent", WS_POPUP, frame);
        ASSERT_NE(m_window, nullptr);
        m_format = kivo::Display::instance().desktop_format();
        draw(5, 6, RGB(10, 20, 30));
    }

    std::uintptr_t handle() const { return reinterpret_cast<std::uintptr_t>(m_window); }

    void draw(int x, int y, COLORREF color) {
        HDC dc = GetWindowDC(m_window);
        SetPixel(dc, x, y, color);
        ReleaseDC(m_window, dc);
    }
    COLORREF read(int x, int y) {
        HDC dc = GetWindowDC(m_window);
        const COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(m_window, dc);
        return color;
    }
    bool lend(const Lent& lent) {
        return kivo::backend_calls::lend_window_memory(handle(), lent.view, lent.bytes);
    }
    bool shows(const Lent& lent) {
        bool called = false;
        const bool held = kivo::backend_calls::show_lent_window_memory(handle(), lent.view.bits,
                                                                       [&] { called = true; });
        EXPECT_EQ(held, called);
        return held;
    }

    HWND m_window = nullptr;
    PixelFormat m_format;
};

TEST_F(LentImage, TakesOnlyMemoryOfItsSizeAndFormat) {
    const PixelFormat other =
        m_format == kivo::formats::rgb565 ? kivo::formats::xrgb8888 : kivo::formats::rgb565;
    struct Case {
        const char* what;
        Lent memory;
    };
    const Case cases[] = {
        {"narrower", lent_memory(99, 70, m_format)},
        {"lower", lent_memory(100, 69, m_format)},
        {"another format", lent_memory(100, 70, other)},
        {"rows shorter than the image's", lent_memory(100, 70, m_format, -4)},
    };
    for (const Case& refused : cases) {
        EXPECT_FALSE(lend(refused.memory)) << refused.what;
        EXPECT_FALSE(shows(refused.memory)) << refused.what;
        EXPECT_EQ(refused.memory.bytes.use_count(), 1) << refused.what << ": not kept";
    }
    EXPECT_EQ(read(5, 6), RGB(10, 20, 30)) << "the image is where it was";
    EXPECT_FALSE(kivo::backend_calls::lend_window_memory(
        0x7777, lent_memory(100, 70, m_format).view, nullptr))
        << "no such window";
}

TEST_F(LentImage, IsDrawnThereUntilAResizeGivesItMemoryOfItsOwn) {
    Lent lent = lent_memory(100, 70, m_format);
    std::weak_ptr<std::vector<std::uint8_t>> alive = lent.bytes;
    ASSERT_TRUE(lend(lent));
    EXPECT_TRUE(lend(lent)) << "lent twice: taken as it is";
    EXPECT_TRUE(shows(lent));

    // What the image held came along; what is drawn now lands in the lent memory.
    EXPECT_EQ(read(5, 6), RGB(10, 20, 30));
    const std::size_t bytes = static_cast<std::size_t>(m_format.bytes_per_pixel());
    const std::vector<std::uint8_t> before(lent.view.row(8) + 7 * bytes,
                                           lent.view.row(8) + 8 * bytes);
    draw(7, 8, RGB(200, 100, 50));
    EXPECT_NE(std::vector<std::uint8_t>(lent.view.row(8) + 7 * bytes, lent.view.row(8) + 8 * bytes),
              before);
    EXPECT_EQ(read(7, 8), RGB(200, 100, 50));

    // The image keeps the memory alive while it draws there.
    lent.bytes.reset();
    EXPECT_FALSE(alive.expired());
    draw(9, 9, RGB(1, 2, 3));

    // A resize: memory of its own, and the lent memory let go.
    ASSERT_TRUE(SetWindowPos(m_window, nullptr, 0, 0, 120, 70, SWP_NOMOVE | SWP_NOZORDER));
    EXPECT_TRUE(alive.expired());
    EXPECT_FALSE(kivo::backend_calls::show_lent_window_memory(handle(), lent.view.bits, [] {}));
    draw(110, 5, RGB(4, 5, 6));
    EXPECT_EQ(read(110, 5), RGB(4, 5, 6));

    Lent wider = lent_memory(120, 70, m_format);
    EXPECT_TRUE(lend(wider)) << "memory of the new size is taken";
    EXPECT_EQ(read(110, 5), RGB(4, 5, 6));
}

// A writer on another thread never draws while a show of the lent memory runs.
TEST_F(LentImage, AShowHoldsOffEveryWriter) {
    Lent lent = lent_memory(100, 70, m_format);
    ASSERT_TRUE(lend(lent));
    std::atomic<bool> showing{false};
    std::atomic<bool> drew_meanwhile{false};
    std::atomic<bool> writer_started{false};
    std::thread writer;
    EXPECT_TRUE(kivo::backend_calls::show_lent_window_memory(handle(), lent.view.bits, [&] {
        showing = true;
        writer = std::thread([&] {
            writer_started = true;
            draw(1, 1, RGB(9, 9, 9));
            drew_meanwhile = showing.load();
        });
        while (!writer_started)
            std::this_thread::yield();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        showing = false;
    }));
    writer.join();
    EXPECT_FALSE(drew_meanwhile.load());
    EXPECT_EQ(read(1, 1), RGB(9, 9, 9));
}

TEST_F(LentImage, AGoneWindowShowsNothing) {
    Lent lent = lent_memory(100, 70, m_format);
    ASSERT_TRUE(lend(lent));
    ASSERT_TRUE(DestroyWindow(m_window));
    EXPECT_FALSE(shows(lent));
}

} // namespace
