// A window's picture in memory shared with the X server: what is written there shows in the
// window once put, only the part put; the memory outlives the picture for whoever still
// holds it; and the window surface output lends it only for a picture shown one to one over
// the whole window, never once the window has another size. Also a window's picture shown
// through the window surface after the display lost it.
#include <gtest/gtest.h>

#include <SDL.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <thread>

#include "backends/sdl2/output.h"
#include "backends/sdl2/shared_image.h"
#include "backends/sdl2/shown_window.h"
#include "sdl_on_x.h"

// SDL opens the session bus beside the display, and the bus library keeps an allocation
// to the process's end (as lsan_suppressions.txt says for the programs); the output's probe
// for a GPU loads the display's OpenGL driver, which keeps one past its unloading.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:libGLX_mesa.so\n";
}
// The driver is built without frame pointers: only the slow unwinder finds it in the stack.
extern "C" const char* __asan_default_options() {
    return "fast_unwind_on_malloc=0";
}

namespace {

using kivo::PixelView;
using kivo::Rect;
using kivo::Size;
using namespace kivo::sdl2;
using namespace std::chrono_literals;

constexpr Size window_size{64, 48};

class SharedImageOnX : public kivo::sdl2_test::SdlOnX {
  protected:
    void SetUp() override {
        SdlOnX::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_window = SDL_CreateWindow("Shared", 10, 10, window_size.width, window_size.height,
                                    SDL_WINDOW_SHOWN | SDL_WINDOW_BORDERLESS);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_x = x11_of(m_window);
        ASSERT_NE(m_x.display, nullptr);
        // Read back only once the server shows the window.
        for (int attempt = 0; attempt < 200 && !viewable(); ++attempt) {
            SDL_PumpEvents();
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(viewable());
    }
    void TearDown() override {
        if (m_window) SDL_DestroyWindow(m_window);
        SdlOnX::TearDown();
    }

    bool viewable() const { return viewable(m_x); }
    static bool viewable(const X11Window& window) {
        XWindowAttributes attributes;
        return XGetWindowAttributes(window.display, window.window, &attributes) &&
               attributes.map_state == IsViewable;
    }

    // The window's pixel at a point, as the server has it (its low 24 bits).
    unsigned long window_pixel(int x, int y) const { return window_pixel(m_x, x, y); }
    static unsigned long window_pixel(const X11Window& window, int x, int y) {
        XImage* image = XGetImage(window.display, window.window, x, y, 1, 1, AllPlanes, ZPixmap);
        if (!image) return ~0UL;
        const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    static void fill(const PixelView& pixels, Rect area, std::uint32_t color) {
        for (int y = area.top(); y < area.bottom(); ++y)
            for (int x = area.left(); x < area.right(); ++x)
                std::memcpy(pixels.row(y) + x * 4, &color, 4);
    }

    SDL_Window* m_window = nullptr;
    X11Window m_x;
};

TEST_F(SharedImageOnX, WhatIsPutShowsInTheWindowAndNothingElse) {
    auto image = SharedImage::create(m_window, window_size);
    ASSERT_TRUE(image) << "Xvfb offers shared memory";
    const PixelView& pixels = image->pixels();
    ASSERT_EQ(pixels.format, kivo::formats::xrgb8888) << "a 24-bit screen";
    EXPECT_EQ(image->size(), window_size);

    fill(pixels, {0, 0, 64, 48}, 0x102030);
    image->put({0, 0, 64, 48});
    EXPECT_EQ(window_pixel(63, 47), 0x102030u);

    fill(pixels, {0, 0, 64, 48}, 0x00FF00);
    image->put({10, 5, 3, 2});
    EXPECT_EQ(window_pixel(10, 5), 0x00FF00u);
    EXPECT_EQ(window_pixel(12, 6), 0x00FF00u);
    EXPECT_EQ(window_pixel(13, 6), 0x102030u) << "right of the part put";
    EXPECT_EQ(window_pixel(10, 7), 0x102030u) << "below the part put";
    image->put({60, 40, 100, 100}); // cut to the picture
    EXPECT_EQ(window_pixel(63, 47), 0x00FF00u);
}

TEST_F(SharedImageOnX, TheMemoryOutlivesThePictureForItsHolders) {
    auto image = SharedImage::create(m_window, window_size);
    ASSERT_TRUE(image);
    const std::shared_ptr<void> held = image->memory();
    const PixelView pixels = image->pixels();
    image.reset();
    fill(pixels, {0, 0, 64, 48}, 0xABCDEF); // still mapped
    std::uint32_t first = 0;
    std::memcpy(&first, pixels.bits, 4);
    EXPECT_EQ(first, 0xABCDEFu);
    EXPECT_FALSE(SharedImage::create(m_window, {0, 48})) << "no picture of no pixels";
}

TEST_F(SharedImageOnX, TheWindowOutputLendsItOnlyOneToOneOverTheWholeWindow) {
    auto output = Output::create(m_window);
    ASSERT_TRUE(output->ok());
    if (display_has_gpu()) GTEST_SKIP() << "this display draws through its GPU";
    const Rect whole{0, 0, 64, 48};
    EXPECT_FALSE(output->lendable_pixels({32, 24}, whole)) << "shown scaled";
    EXPECT_FALSE(output->lendable_pixels({32, 24}, {0, 0, 32, 24})) << "not the whole window";
    EXPECT_FALSE(output->lendable_pixels(window_size, {1, 0, 64, 48})) << "placed elsewhere";

    const auto lendable = output->lendable_pixels(window_size, whole);
    ASSERT_TRUE(lendable);
    EXPECT_EQ(lendable->pixels.width, 64);
    EXPECT_EQ(lendable->pixels.height, 48);
    EXPECT_NE(lendable->owner, nullptr);
    EXPECT_EQ(output->lendable_pixels(window_size, whole)->pixels.bits, lendable->pixels.bits)
        << "the same memory while the size holds";

    fill(lendable->pixels, whole, 0x445566);
    ASSERT_TRUE(output->show_lent({}, true));
    EXPECT_EQ(window_pixel(30, 30), 0x445566u);
    fill(lendable->pixels, {2, 2, 1, 1}, 0x778899);
    ASSERT_TRUE(output->show_lent({2, 2, 1, 1}, false));
    EXPECT_EQ(window_pixel(2, 2), 0x778899u);

    // Once the window has another size, the memory is shown no longer; the picture goes
    // through the window surface again, drawn whole.
    SDL_SetWindowSize(m_window, 80, 48);
    EXPECT_FALSE(output->show_lent({}, true));
    std::vector<std::uint32_t> red(80 * 48, 0xFF0000);
    const PixelView picture{reinterpret_cast<std::uint8_t*>(red.data()), 80, 48, 80 * 4,
                            kivo::formats::xrgb8888};
    output->show(picture, {}, {0, 0, 80, 48});
    EXPECT_EQ(window_pixel(2, 2), 0xFF0000u) << "drawn whole, though no part was new";
}

// A window uncovered in the same refresh as its picture gains a new part: the display lost
// all it showed, so all of the picture is sent again, not only the new part.
TEST_F(SharedImageOnX, AWindowShownAgainWithANewPartIsSentWhole) {
    if (display_has_gpu()) GTEST_SKIP() << "this display draws through its GPU";
    const Rect frame{100, 100, window_size.width, window_size.height};
    ShownWindow shown(1, frame, ShownWindow::Kind::ordinary, nullptr);
    ASSERT_TRUE(shown.ok());
    shown.place(frame, true, false);
    const X11Window x = x11_of(shown.sdl_window());
    ASSERT_NE(x.display, nullptr);
    for (int attempt = 0; attempt < 200 && !viewable(x); ++attempt) {
        SDL_PumpEvents();
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(viewable(x));

    StagedImage image{window_size,
                      std::vector<std::uint32_t>(64 * 48, 0x203040),
                      {0, 0, window_size.width, window_size.height}};
    shown.show(image, true, false);
    ASSERT_EQ(window_pixel(x, 40, 40), 0x203040u);

    // What the display showed is lost: something else drew over the window.
    GC gc = XCreateGC(x.display, x.window, 0, nullptr);
    XSetForeground(x.display, gc, 0xFF00FF);
    XFillRectangle(x.display, x.window, gc, 0, 0, 64, 48);
    XFreeGC(x.display, gc);
    XSync(x.display, False);
    ASSERT_EQ(window_pixel(x, 40, 40), 0xFF00FFu);

    image.pixels[2 * 64 + 2] = 0x00FF00;
    image.unshown = {2, 2, 1, 1};
    shown.show(image, true, true);
    EXPECT_EQ(window_pixel(x, 2, 2), 0x00FF00u) << "the new part";
    EXPECT_EQ(window_pixel(x, 40, 40), 0x203040u) << "the rest of the picture, sent again";
}

} // namespace
