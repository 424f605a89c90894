// The two ways a window's pictures reach the display; the GPU is asked about once per
// process (see output.h).
#include "backends/sdl2/output.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "backends/sdl2/scaling.h"
#include "backends/sdl2/shared_image.h"

namespace kivo::sdl2 {
namespace {

// The names software rasterizers give as their OpenGL renderer.
bool is_software_renderer(std::string_view name) {
    // The name is searched for each word rather than compared whole, since drivers add details
    // such as a version after it. The search is case-sensitive.
    for (std::string_view software :
         {"llvmpipe", "softpipe", "Software Rasterizer", "swrast", "SwiftShader"})
        if (name.find(software) != std::string_view::npos) return true;
    return false;
}

// Keeps the last picture in a streaming texture and lets the GPU scale it. The whole output is
// composed again at each show, so the changed rows are of no use here; only the upload is limited
// to the new part.
class RendererOutput final : public Output {
  public:
    // A failed creation leaves m_renderer null, which ok() reports and Output::create answers by
    // using the window surface instead.
    explicit RendererOutput(SDL_Window* window)
        : m_window(window),
          m_renderer(SDL_CreateRenderer(window, -1,
                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC)) {}
    // The texture goes first: destroying a renderer frees its textures too, so the other order
    // would destroy the texture twice.
    ~RendererOutput() override {
        if (m_texture) SDL_DestroyTexture(m_texture);
        if (m_renderer) SDL_DestroyRenderer(m_renderer);
    }

    bool ok() const override { return m_renderer; }

    // The renderer's size is in pixels, which can exceed the window's size in window units on a
    // high-resolution desktop. The window's size serves only when the renderer cannot tell.
    Size size() const override {
        int width = 0, height = 0;
        if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0)
            SDL_GetWindowSize(m_window, &width, &height);
        return {width, height};
    }

    void show(const PixelView& image, Rect part, Rect placement,
              std::span<const RowSpan>) override {
        if (!m_renderer || image.width <= 0 || image.height <= 0 || !image.bits) return;
        // SDL's RGB888 takes 32 bits a pixel with the top byte unused, which is the XRGB layout,
        // not three packed bytes.
        const Uint32 format =
            image.format == formats::rgb565 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        const Size size{image.width, image.height};
        // A texture has a fixed size and format, so a change of either needs a new one. That one
        // starts without a picture, so the part grows to the whole image, whatever the caller said
        // was new.
        if (!m_texture || m_texture_size != size || m_texture_format != format) {
            if (m_texture) SDL_DestroyTexture(m_texture);
            m_texture = SDL_CreateTexture(m_renderer, format, SDL_TEXTUREACCESS_STREAMING,
                                          image.width, image.height);
            m_texture_size = size;
            m_texture_format = format;
            // Whole pixels, never blurred, whatever the scale.
            if (m_texture) SDL_SetTextureScaleMode(m_texture, SDL_ScaleModeNearest);
            part = {0, 0, image.width, image.height};
        }
        if (!m_texture) return;
        // An empty part uploads nothing, and the texture's earlier picture is then presented
        // again, as an uncovered window needs.
        upload(image, part);
        // What the back buffer holds after a present is undefined, so each show clears it and
        // copies the whole texture, even for a small part. The clear also makes the black around
        // the placement.
        SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
        SDL_RenderClear(m_renderer);
        const SDL_Rect dest{placement.x, placement.y, placement.width, placement.height};
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &dest);
        SDL_RenderPresent(m_renderer);
    }

  private:
    void upload(const PixelView& image, Rect part) {
        // SDL_UpdateTexture reads memory for the full rectangle it is given, so the part must lie
        // inside the image.
        part = part.intersected(Rect{0, 0, image.width, image.height});
        if (part.is_empty()) return;
        const SDL_Rect rect{part.x, part.y, part.width, part.height};
        // The first byte of the part's top left pixel: for x = 10 in an RGB565 image that is 20
        // bytes into the row. The pitch passed below stays the full image row's, so SDL steps over
        // the pixels outside the part.
        const std::uint8_t* first = image.row(part.y) + static_cast<std::ptrdiff_t>(part.x) *
                                                            image.format.bytes_per_pixel();
        SDL_UpdateTexture(m_texture, &rect, first, static_cast<int>(image.pitch));
    }

    SDL_Window* const m_window;
    SDL_Renderer* const m_renderer;
    SDL_Texture* m_texture = nullptr;
    Size m_texture_size;
    Uint32 m_texture_format = 0;
};

// Shows pictures without a GPU in two ways: through the window's surface, by show() or by
// own_pixels() followed by show_written(), or from shared memory, by lendable_pixels() followed by
// show_lent(). The remembered surface, its size and the placement tell whether the surface still
// holds the last picture.
class SurfaceOutput final : public Output {
  public:
    explicit SurfaceOutput(SDL_Window* window) : m_window(window) {}

    bool ok() const override { return true; }

    Size size() const override {
        int width = 0, height = 0;
        SDL_GetWindowSizeInPixels(m_window, &width, &height);
        return {width, height};
    }

    void show(const PixelView& image, Rect part, Rect placement,
              std::span<const RowSpan> changed_rows) override {
        // SDL owns this surface and makes another after a resize, so it is fetched at each show
        // and never freed here.
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        if (!surface) return;
        const Size surface_size{surface->w, surface->h};
        // A new surface (the window was resized) or a new placement: draw everything again.
        const bool whole =
            surface != m_surface || surface_size != m_surface_size || placement != m_placement;
        m_surface = surface;
        m_surface_size = surface_size;
        m_placement = placement;
        const Rect everything{0, 0, surface_size.width, surface_size.height};
        // The part is relative to the last picture, which a new surface or placement does not
        // hold.
        if (whole) part = {0, 0, image.width, image.height};
        Rect drawn;
        if (!part.is_empty() && image.width > 0 && image.height > 0) {
            if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
            drawn = draw(image, part, placement, *surface, whole, changed_rows);
            if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        }
        // With nothing newly drawn, as when the window was uncovered, the whole surface is sent
        // again.
        const Rect sent = whole || drawn.is_empty() ? everything : drawn;
        if (sent.is_empty()) return;
        // Changes spread over the frame are sent as what changed, up to a number of
        // rectangles beyond which one request for their bounds costs the display less.
        constexpr std::size_t most_rects = 128;
        std::vector<SDL_Rect> rects;
        if (!whole)
            for (const Rect changed : changed_rects({image.width, image.height}, part, placement,
                                                    changed_rows, most_rects)) {
                // The placement can reach past the surface, since the scale never falls below 1
                // for an image larger than its window.
                const Rect on_surface = changed.intersected(everything);
                if (!on_surface.is_empty())
                    rects.push_back(
                        {on_surface.x, on_surface.y, on_surface.width, on_surface.height});
            }
        // changed_rects gives no rectangles when there are no usable row spans, too many runs, or
        // runs that fill over half of their bounds; one rectangle then covers all that was drawn.
        if (rects.empty()) rects.push_back({sent.x, sent.y, sent.width, sent.height});
        SDL_UpdateWindowSurfaceRects(m_window, rects.data(), static_cast<int>(rects.size()));
    }

    // The caller writes into the surface directly, so it must need no locking and must store XRGB,
    // besides still holding the last picture.
    std::optional<PixelView> own_pixels(Size image, Rect placement) override {
        SDL_Surface* surface = SDL_GetWindowSurface(m_window);
        // Only the surface last drawn holds the rest of the picture.
        if (!surface || surface != m_surface || Size{surface->w, surface->h} != m_surface_size ||
            placement != m_placement || SDL_MUSTLOCK(surface) || !stores_xrgb(*surface))
            return std::nullopt;
        // Without scaling or clipping here, the picture must match the placement's size and lie
        // wholly inside the surface, or writes would land outside it.
        if (placement.width != image.width || placement.height != image.height ||
            placement.intersected({0, 0, surface->w, surface->h}) != placement)
            return std::nullopt;
        // For a placement at (8, 2) and a pitch of 5120 the first pixel is at byte 2 × 5120 + 8 ×
        // 4 = 10272. The view keeps the surface's pitch, so its rows are not contiguous when the
        // image is narrower.
        return PixelView{static_cast<std::uint8_t*>(surface->pixels) +
                             static_cast<std::ptrdiff_t>(placement.y) * surface->pitch +
                             static_cast<std::ptrdiff_t>(placement.x) * 4,
                         image.width, image.height, surface->pitch, formats::xrgb8888};
    }

    void show_written(Rect part, Rect placement, bool again) override {
        const Rect everything{0, 0, m_surface_size.width, m_surface_size.height};
        // Moves the part from image to surface pixels, with no scaling as own_pixels() allows
        // none: a part at (5, 5) under a placement at (8, 2) is sent from (13, 7).
        const Rect sent =
            again ? everything
                  : Rect{part.x + placement.x, part.y + placement.y, part.width, part.height}
                        .intersected(everything);
        if (sent.is_empty()) return;
        const SDL_Rect rect{sent.x, sent.y, sent.width, sent.height};
        SDL_UpdateWindowSurfaceRects(m_window, &rect, 1);
    }

    std::optional<Lendable> lendable_pixels(Size image, Rect placement) override {
        if (m_no_shared_image || placement != Rect{0, 0, image.width, image.height} ||
            size() != image)
            return std::nullopt;
        // The memory is made at the first request and kept until the image's size changes. One
        // failed creation sets m_no_shared_image, and this output does not try again.
        if (!m_shared || m_shared->size() != image) {
            m_shared = SharedImage::create(m_window, image);
            // The display either offers such memory or not, whatever the size.
            m_no_shared_image = !m_shared;
            if (!m_shared) return std::nullopt;
        }
        return Lendable{m_shared->pixels(), m_shared->memory()};
    }

    bool show_lent(Rect part, bool again) override {
        // A resize since the memory was lent makes the sizes differ; the false result tells the
        // caller to show the picture another way.
        if (!m_shared || size() != m_shared->size()) return false;
        // The window surface no longer holds the picture: a show through it draws it whole.
        m_surface = nullptr;
        m_shared->put(again ? Rect{0, 0, m_shared->size().width, m_shared->size().height} : part);
        return true;
    }

  private:
    // The two formats keep red, green and blue in the same places and differ only in whether the
    // top byte means alpha, so XRGB pixels can be written to either unchanged.
    static bool stores_xrgb(const SDL_Surface& surface) {
        const Uint32 format = surface.format->format;
        return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
    }

    // Draws straight into a surface that stores XRGB as we do, else through a copy that
    // SDL converts.
    Rect draw(const PixelView& image, Rect part, Rect placement, SDL_Surface& surface, bool whole,
              std::span<const RowSpan> changed_rows) {
        const Uint32 format = surface.format->format;
        const bool ours = stores_xrgb(surface);
        XrgbTarget target{
            static_cast<std::uint8_t*>(surface.pixels), surface.pitch, {surface.w, surface.h}};
        if (!ours) {
            // The scratch picture has the surface's size in pixels, four bytes each with no
            // padding, so the same coordinates serve both. It is kept between shows and saves an
            // allocation for each.
            m_scratch.resize(static_cast<std::size_t>(surface.w) *
                             static_cast<std::size_t>(surface.h));
            target = {reinterpret_cast<std::uint8_t*>(m_scratch.data()),
                      surface.w * 4,
                      {surface.w, surface.h}};
        }
        if (whole) {
            // Cleared row by row, because the pitch can be larger than the pixels of a row.
            for (int y = 0; y < target.size.height; ++y)
                std::memset(target.pixels + static_cast<std::ptrdiff_t>(y) * target.pitch, 0,
                            static_cast<std::size_t>(target.size.width) * 4);
        }
        // Everything is drawn again on a cleared surface, whatever changed last.
        Rect drawn = draw_scaled(image, part, placement, target,
                                 whole ? std::span<const RowSpan>{} : changed_rows);
        // The cleared black is new as well, so all of it must be converted and sent, not just the
        // picture.
        if (whole) drawn = {0, 0, target.size.width, target.size.height};
        if (!ours && !drawn.is_empty()) {
            // The two sides step by different pixel sizes: at x = 10 a 16-bit surface is written
            // from byte 20 of the row, while the scratch row is read from byte 40.
            const int bytes = surface.format->BytesPerPixel;
            SDL_ConvertPixels(
                drawn.width, drawn.height, SDL_PIXELFORMAT_RGB888,
                target.pixels + static_cast<std::ptrdiff_t>(drawn.y) * target.pitch + drawn.x * 4,
                target.pitch, format,
                static_cast<std::uint8_t*>(surface.pixels) +
                    static_cast<std::ptrdiff_t>(drawn.y) * surface.pitch + drawn.x * bytes,
                surface.pitch);
        }
        return drawn;
    }

    SDL_Window* const m_window;
    // Compared to detect a new surface, not owned. Null before the first show and after
    // show_lent(), which makes own_pixels() refuse and the next show() draw everything.
    SDL_Surface* m_surface = nullptr;
    Size m_surface_size;
    Rect m_placement;
    std::vector<std::uint32_t> m_scratch;  // surfaces in another format than XRGB
    std::unique_ptr<SharedImage> m_shared; // lendable memory, once asked for
    bool m_no_shared_image = false;
};

} // namespace

bool display_has_gpu() {
    // The static local runs the probe on the first call and keeps its answer, so later windows do
    // not pay for another OpenGL context.
    static const bool has = [] {
        SDL_Window* probe = SDL_CreateWindow(
            "", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL | SDL_WINDOW_BORDERLESS);
        if (!probe) return false;
        bool gpu = false;
        if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
            using GetString = const unsigned char* (*)(unsigned int);
            constexpr unsigned int gl_renderer = 0x1F01;
            // SDL looks the function up at run time, so nothing here links to OpenGL. It needs a
            // current context, which SDL_GL_CreateContext has just made.
            const auto get_string =
                reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
            const unsigned char* name = get_string ? get_string(gl_renderer) : nullptr;
            // Must be read before the context is deleted, as the string belongs to it. A missing
            // name counts as no GPU.
            gpu = name && !is_software_renderer(reinterpret_cast<const char*>(name));
            SDL_GL_DeleteContext(context);
        }
        SDL_DestroyWindow(probe);
        return gpu;
    }();
    return has;
}

// A GPU that passes the probe may still give no renderer; that RendererOutput is destroyed on
// leaving the block, before the surface output takes the window.
std::unique_ptr<Output> Output::create(SDL_Window* window) {
    if (display_has_gpu()) {
        auto renderer = std::make_unique<RendererOutput>(window);
        if (renderer->ok()) return renderer;
    }
    return std::make_unique<SurfaceOutput>(window);
}

} // namespace kivo::sdl2
