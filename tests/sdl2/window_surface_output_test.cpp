// The window surface as the place a window's new part is copied straight into: offered only
// over the surface last drawn, one to one, and never once the surface has been replaced or
// the picture is shown scaled, since then the rest of the picture is not in it. SDL's
// off-screen driver gives real window surfaces without a display.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "backends/sdl2/output.h"
#include "backends/sdl2/staged_images.h"

namespace {

using kivo::PixelView;
using kivo::Rect;
using kivo::Size;
using namespace kivo::sdl2;

class WindowSurfaceOutput : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // No OpenGL at all (a software one would be loaded only to be refused, and keeps
        // allocations of its own to the end): the output is the window surface.
        setenv("SDL_VIDEO_EGL_DRIVER", "no-such-library.so", 1);
        setenv("SDL_VIDEO_GL_DRIVER", "no-such-library.so", 1);
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
            GTEST_SKIP() << "no off-screen video driver: " << SDL_GetError();
        if (display_has_gpu()) GTEST_SKIP() << "this display draws through its GPU";
        m_window = SDL_CreateWindow("", 0, 0, 40, 30, SDL_WINDOW_BORDERLESS);
        ASSERT_NE(m_window, nullptr) << SDL_GetError();
        m_output = Output::create(m_window);
        ASSERT_TRUE(m_output->ok());
    }
    void TearDown() override {
        m_output.reset();
        if (m_window) SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    static StagedImage filled(Size size, std::uint32_t color) {
        StagedImage image;
        image.size = size;
        image.pixels.assign(
            static_cast<std::size_t>(size.width) * static_cast<std::size_t>(size.height), color);
        return image;
    }

    std::uint32_t surface_pixel(int x, int y) const {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        std::uint32_t pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const std::uint8_t*>(surface->pixels) +
                        static_cast<std::ptrdiff_t>(y) * surface->pitch + x * 4,
                    4);
        return pixel & 0xFFFFFF;
    }

    SDL_Window* m_window = nullptr;
    std::unique_ptr<Output> m_output;
};

TEST_F(WindowSurfaceOutput, OffersTheSurfaceLastDrawnOneToOne) {
    const Size size{40, 30};
    const Rect placement{0, 0, 40, 30};
    EXPECT_FALSE(m_output->own_pixels(size, placement)) << "nothing has been drawn yet";

    m_output->show(filled(size, 0x112233).view(), {0, 0, 40, 30}, placement);
    const auto own = m_output->own_pixels(size, placement);
    ASSERT_TRUE(own);
    EXPECT_EQ(own->width, 40);
    EXPECT_EQ(own->height, 30);
    // A part written there is the surface's own pixels; the rest stays as drawn.
    const std::uint32_t written = 0x00ABCDEF;
    std::memcpy(own->row(7) + 5 * 4, &written, 4);
    m_output->show_written({5, 7, 1, 1}, placement, false);
    EXPECT_EQ(surface_pixel(5, 7), 0xABCDEFu);
    EXPECT_EQ(surface_pixel(6, 7), 0x112233u);
}

TEST_F(WindowSurfaceOutput, OffersNothingWhereTheRestOfThePictureIsNotThere) {
    const Size size{40, 30};
    const Rect placement{0, 0, 40, 30};
    m_output->show(filled(size, 0x112233).view(), {0, 0, 40, 30}, placement);
    ASSERT_TRUE(m_output->own_pixels(size, placement));

    EXPECT_FALSE(m_output->own_pixels({20, 15}, {0, 0, 40, 30})) << "a picture shown scaled";
    EXPECT_FALSE(m_output->own_pixels(size, {2, 0, 40, 30})) << "a placement not drawn";
    EXPECT_FALSE(m_output->own_pixels({20, 15}, {0, 0, 20, 15}))
        << "a placement not drawn, though one to one";
    EXPECT_FALSE(m_output->lendable_pixels(size, placement)) << "no X server to share memory with";

    // A resize replaces the surface: only a show that draws everything makes it usable.
    SDL_SetWindowSize(m_window, 50, 30);
    EXPECT_FALSE(m_output->own_pixels(size, placement)) << "the surface was replaced";
    m_output->show(filled({50, 30}, 0x445566).view(), {0, 0, 50, 30}, {0, 0, 50, 30});
    EXPECT_TRUE(m_output->own_pixels({50, 30}, {0, 0, 50, 30}));
    EXPECT_EQ(surface_pixel(49, 29), 0x445566u);
}

} // namespace
