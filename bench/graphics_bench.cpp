// The graphics class's per-frame work against SDL2's software surfaces and memcpy of the
// same bytes (the memory floor): the half blend of a full-frame keyed sprite and of 1000
// small ones, the brightness pass with its snapshot, the sprite table of 1000 keyed
// sprites, and the composition of the sample's frame. Every case runs at 16 and 32 bits on
// a 640 × 480 display; each figure is the median of 9 interleaved repetitions, and the
// summary gives each of ours as a ratio to its peers.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "bench_report.h"

#include <graphics/xdraw.h>
#include <platform/windows.h>
#include <testing/ddraw_panel.h>

namespace {

using namespace kivo::bench::pictures;

// The mask cuts each random value to the depth's pixel: 0xFFFF for 16 bits, 0xFFFFFF for 32, which
// leaves the top byte zero. The fixed seed makes repeated calls with one mask return the same
// picture.
std::vector<std::uint32_t> plain_picture(std::uint32_t value_mask) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(W * H));
    std::mt19937 rng(3);
    for (auto& px : p)
        px = static_cast<std::uint32_t>(rng()) & value_mask;
    return p;
}

// Copies the low bpp / 8 bytes of each value, which relies on a little-endian machine. Rows step
// by pitch because a surface's rows may be longer than its pixels: at 32 bits, pixel (3, 2) lands
// at 2 * pitch + 12. The picture must hold W * H values.
void write_pixels(std::uint8_t* bits, std::ptrdiff_t pitch, int bpp,
                  const std::vector<std::uint32_t>& p) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            std::memcpy(bits + y * pitch + x * (bpp / 8), &p[static_cast<std::size_t>(y * W + x)],
                        static_cast<std::size_t>(bpp / 8));
}

// Top-left corners of a square in the source picture (sx, sy) and on the destination (dx, dy).
struct Placement {
    int sx, sy, dx, dy;
};
// The modulus keeps each square wholly inside the picture, so nothing needs clipping, and
// memcpy_sprites depends on that. With W = 640 and size 64, x runs from 0 to 576, and 576 + 64 =
// 640. The size must not exceed W or H.
std::vector<Placement> placements(int count, int size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i)
        out.push_back(
            {static_cast<int>(rng() % (W - size + 1)), static_cast<int>(rng() % (H - size + 1)),
             static_cast<int>(rng() % (W - size + 1)), static_cast<int>(rng() % (H - size + 1))});
    return out;
}
// Ours and the peers draw from this one list, so they touch the same places in the same order.
const std::vector<Placement>& sprites_64() {
    static auto p = placements(1000, 64, 3);
    return p;
}
const std::vector<Placement>& frame_stamps() {
    static auto p = placements(32, 64, 9);
    return p;
}

// ---- Ours: one XDRAW bound to a window on the in-memory desktop -------------------------

class Graphics : public XDRAW {
  public:
    // The using-declaration below makes m_brightness public here, so the cases can set it
    // directly.
    explicit Graphics(HWND window) : XDRAW(window) {}
    using XDRAW::m_brightness;
};

HWND make_window() {
    WNDCLASSEXA wc{};
    wc.cbSize = 48;
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "GraphicsBench";
    RegisterClassExA(&wc);
    return CreateWindowExA(0, "GraphicsBench", "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 700, 560,
                           nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
}

// The window and the object are created on the first call and shared by both depths. This function
// sets no display mode: a timed body that calls it relies on its prepare step having gone through
// ours().
Graphics& graphics() {
    static Graphics object(make_window());
    return object;
}

void fill_surface(IDirectDrawSurface7* s, int bpp, const std::vector<std::uint32_t>& p) {
    DDSURFACEDESC2 d{};
    // DirectDraw checks dwSize, so it is set before Lock. The pixel address and the pitch are
    // valid only between Lock and Unlock.
    d.dwSize = sizeof d;
    if (s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr) != DD_OK) std::abort();
    write_pixels(static_cast<std::uint8_t*>(d.lpSurface), d.lPitch, bpp, p);
    s->Unlock(nullptr);
}

// Sets the display (and the desktop it is shown on) to the depth, outside the timing;
// sprite surface 0 holds the blob picture on the key, BG2 a plain picture.
Graphics& ours(int bpp) {
    // Zero matches neither depth, so the first call always initialises. Later calls at the same
    // depth return at once and leave the surfaces, tables and brightness as the previous case left
    // them.
    static int current = 0;
    Graphics& g = graphics();
    if (current != bpp) {
        // The windowed surfaces take the desktop's format: a new initialisation builds them
        // anew on the desktop of the depth.
        kivo::testing::ddraw::set_desktop_depth(bpp);
        g.SetDisplayConfig(W, H, bpp, 4);
        if (g.InitDirectDraw(nullptr, 4) == 0) std::abort();
        const std::uint32_t mask = bpp == 16 ? 0xFFFF : 0xFFFFFF;
        // Both pictures are written again after each initialisation because the surfaces are new.
        // The key and the mask change with the depth.
        fill_surface(g.SelectSurface(0), bpp, blob_picture(bpp == 16 ? key16 : key32, mask));
        fill_surface(g.SelectSurface(XDRAW_BG2), bpp, plain_picture(mask));
        // Pattern 0 spans the whole picture until the sprite_list_64x1000 case redefines it.
        g.SetPattern(0, 0, 0, W, H, 0);
        current = bpp;
    }
    return g;
}

// ---- SDL2 surfaces ----------------------------------------------------------------------

struct Sdl {
    // dst is the common target. plain stands in for BG2, bright carries the colour modulation, and
    // the other three hold the same blob picture with different blend and run-length settings.
    SDL_Surface *dst, *plain, *blend, *blend_rle, *keyed_rle, *bright;
    explicit Sdl(int bpp) {
        const Uint32 format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        const std::uint32_t key = bpp == 16 ? key16 : key32;
        const std::uint32_t mask = bpp == 16 ? 0xFFFF : 0xFFFFFF;
        // Makes a W × H surface of the depth and copies the picture in. The lock brackets the
        // direct access to its pixels.
        auto make = [&](const std::vector<std::uint32_t>& p) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, W, H, bpp, format);
            SDL_LockSurface(s);
            write_pixels(static_cast<std::uint8_t*>(s->pixels), s->pitch, bpp, p);
            SDL_UnlockSurface(s);
            return s;
        };
        const auto blobs = blob_picture(key, mask);
        dst = make(plain_picture(mask));
        plain = make(plain_picture(mask));
        blend = make(blobs);
        blend_rle = make(blobs);
        keyed_rle = make(blobs);
        bright = make(plain_picture(mask));
        // An alpha of 128 out of 255 is about one half, and it takes effect through the blend
        // mode. keyed_rle is left out, so it stays an opaque keyed copy.
        for (SDL_Surface* s : {blend, blend_rle}) {
            SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_BLEND);
            SDL_SetSurfaceAlphaMod(s, 128);
        }
        SDL_SetColorKey(blend, SDL_TRUE, key);
        SDL_SetColorKey(blend_rle, SDL_TRUE | SDL_RLEACCEL, key);
        SDL_SetColorKey(keyed_rle, SDL_TRUE | SDL_RLEACCEL, key);
        // Each channel is scaled by 128 / 255 during the blit: 200 becomes 100.
        SDL_SetSurfaceColorMod(bright, 128, 128, 128);
        // The first blit encodes the runs; it is not what is measured.
        SDL_BlitSurface(blend_rle, nullptr, dst, nullptr);
        SDL_BlitSurface(keyed_rle, nullptr, dst, nullptr);
    }
};

// The first call builds the surfaces of both depths, whichever is asked for, and they live until
// the program ends.
Sdl& sdl(int bpp) {
    static Sdl at16(16), at32(32);
    return bpp == 16 ? at16 : at32;
}

void sdl_sprites(SDL_Surface* src, SDL_Surface* dst, const std::vector<Placement>& at, int size) {
    for (const Placement& p : at) {
        // SDL_BlitSurface writes the clipped rectangle back into its destination argument, so both
        // rectangles are built afresh for each sprite.
        SDL_Rect from{p.sx, p.sy, size, size}, to{p.dx, p.dy, size, size};
        SDL_BlitSurface(src, &from, dst, &to);
    }
}

// ---- Memory floor -----------------------------------------------------------------------

struct Floor {
    // Sized for 32-bit frames; the 16-bit cases use the first half. Copies go from a to b, two
    // separate buffers, so the ranges never overlap as memcpy requires.
    std::vector<std::uint8_t> a, b;
    Floor() : a(W * H * 4, 1), b(W * H * 4, 2) {}
};
Floor& floor_buffers() {
    static Floor f;
    return f;
}

void memcpy_frame(int bpp) {
    Floor& f = floor_buffers();
    std::memcpy(f.b.data(), f.a.data(), static_cast<std::size_t>(W * H * bpp / 8));
}

// Copies each square row by row, as a blit without key or blend would. A 64-pixel square takes 64
// copies of 128 bytes at 16 bits, or of 256 bytes at 32. There is no bounds check, so placements
// must lie inside the frame.
void memcpy_sprites(int bpp, const std::vector<Placement>& at, int size) {
    Floor& f = floor_buffers();
    const int bytes = bpp / 8;
    for (const Placement& p : at)
        for (int y = 0; y < size; ++y)
            std::memcpy(&f.b[static_cast<std::size_t>(((p.dy + y) * W + p.dx) * bytes)],
                        &f.a[static_cast<std::size_t>(((p.sy + y) * W + p.sx) * bytes)],
                        static_cast<std::size_t>(size * bytes));
}

// ---- Cases ------------------------------------------------------------------------------

using Body = std::function<void(int bpp)>;

// The peers are the impl labels passed to add(), in the order the summary prints them. "ours" is
// not listed because print_summary looks it up separately.
struct Case {
    std::string name;
    std::vector<std::string> peers;
};
std::vector<Case> cases;
std::map<std::string, double> medians; // "case/bpp/impl" -> ns

// `prepare` runs before the timing of each repetition (ours needs its depth set).
void add(const std::string& name, const std::string& impl, Body body, Body prepare = {}) {
    kivo::bench::register_per_depth(name, impl, std::move(body), std::move(prepare));
}

// Drops the reference ours() returns, to fit the Body signature.
void prepare_ours(int bpp) {
    ours(bpp);
}

void register_cases() {
    cases.push_back({"blend4_frame", {"memcpy", "sdl_alpha_key", "sdl_alpha_key_rle"}});
    // The body calls graphics() and not ours(), which keeps the depth check out of the timing;
    // prepare_ours has already set the depth.
    add(
        "blend4_frame", "ours", [](int) { graphics().DrawSprite(0, 0, W, H, 0, 0, 0, 0, 0, 4); },
        prepare_ours);
    add("blend4_frame", "memcpy", memcpy_frame);
    add("blend4_frame", "sdl_alpha_key",
        [](int bpp) { SDL_BlitSurface(sdl(bpp).blend, nullptr, sdl(bpp).dst, nullptr); });
    add("blend4_frame", "sdl_alpha_key_rle",
        [](int bpp) { SDL_BlitSurface(sdl(bpp).blend_rle, nullptr, sdl(bpp).dst, nullptr); });

    // A thousand 64 × 64 squares are 4096000 pixels, about 13 times the 307200 of a full frame, so
    // the times are not comparable with blend4_frame.
    cases.push_back({"blend4_sprites_64x1000", {"memcpy", "sdl_alpha_key", "sdl_alpha_key_rle"}});
    add(
        "blend4_sprites_64x1000", "ours",
        [](int) {
            Graphics& g = graphics();
            for (const Placement& p : sprites_64())
                g.DrawSprite(p.dx, p.dy, 64, 64, p.sx, p.sy, 0, 0, 0, 4);
        },
        prepare_ours);
    add("blend4_sprites_64x1000", "memcpy", [](int bpp) { memcpy_sprites(bpp, sprites_64(), 64); });
    add("blend4_sprites_64x1000", "sdl_alpha_key",
        [](int bpp) { sdl_sprites(sdl(bpp).blend, sdl(bpp).dst, sprites_64(), 64); });
    add("blend4_sprites_64x1000", "sdl_alpha_key_rle",
        [](int bpp) { sdl_sprites(sdl(bpp).blend_rle, sdl(bpp).dst, sprites_64(), 64); });

    cases.push_back({"brightness_128", {"memcpy", "sdl_color_mod"}});
    // The brightness stays on the shared object after this case. That is why the later cases that
    // compose a frame set it back to 256 in their prepare step.
    add(
        "brightness_128", "ours", [](int) { graphics().ApplyBrightness(); },
        [](int bpp) { ours(bpp).m_brightness = 128; });
    add("brightness_128", "memcpy", memcpy_frame);
    add("brightness_128", "sdl_color_mod",
        [](int bpp) { SDL_BlitSurface(sdl(bpp).bright, nullptr, sdl(bpp).dst, nullptr); });

    // The sprite table: BG2 copied onto the back surface, then 1000 keyed 64 × 64 sprites;
    // SDL2 does the same frame copy and 1000 run-length encoded keyed blits.
    cases.push_back({"sprite_list_64x1000", {"memcpy", "sdl_rle"}});
    add(
        "sprite_list_64x1000", "ours", [](int) { graphics().DrawSpriteList(); },
        [](int bpp) {
            Graphics& g = ours(bpp);
            g.m_brightness = 256;
            // Sprite i shows pattern i, so each entry carries its own source square. The count
            // must not exceed the length of sprites_64(), which is indexed here.
            for (int i = 0; i < 1000; ++i) {
                const Placement& p = sprites_64()[static_cast<std::size_t>(i)];
                g.SetPattern(i, p.sx, p.sy, 64, 64, 0);
                g.SetSprite(i, p.dx, p.dy, i, 0, 0, 0);
            }
        });
    // Moves the same number of bytes as the case draws at most: one frame, then the thousand
    // squares.
    add("sprite_list_64x1000", "memcpy", [](int bpp) {
        memcpy_frame(bpp);
        memcpy_sprites(bpp, sprites_64(), 64);
    });
    add("sprite_list_64x1000", "sdl_rle", [](int bpp) {
        // The background goes first, since copied later it would cover the sprites.
        SDL_BlitSurface(sdl(bpp).plain, nullptr, sdl(bpp).dst, nullptr);
        sdl_sprites(sdl(bpp).keyed_rle, sdl(bpp).dst, sprites_64(), 64);
    });

    // The sample's frame: 32 keyed 64 × 64 stamps onto the back surface and BG2, then the
    // composition from BG2 with an empty sprite table (the show itself left out).
    cases.push_back({"sample_frame", {"memcpy", "sdl_rle"}});
    add(
        "sample_frame", "ours",
        [](int) {
            Graphics& g = graphics();
            for (const Placement& p : frame_stamps())
                g.StampSprite(p.dx, p.dy, 64, 64, p.sx, p.sy, 0, 0, 0, 1);
            g.DrawSpriteList();
        },
        [](int bpp) {
            // Sprite_list_64x1000 leaves a thousand entries in the table and the order of cases is
            // random, so the whole table is hidden before each repetition.
            Graphics& g = ours(bpp);
            g.m_brightness = 256;
            for (int i = 0; i < XDRAW::kTableSize; ++i)
                g.HideSprite(i);
        });
    // Two rounds of stamps, one for the back surface and one for BG2, then the frame copy of the
    // composition.
    add("sample_frame", "memcpy", [](int bpp) {
        memcpy_sprites(bpp, frame_stamps(), 64);
        memcpy_sprites(bpp, frame_stamps(), 64);
        memcpy_frame(bpp);
    });
    add("sample_frame", "sdl_rle", [](int bpp) {
        sdl_sprites(sdl(bpp).keyed_rle, sdl(bpp).dst, frame_stamps(), 64);
        // These stamps land on plain, which is then copied whole over dst, as the composition does
        // from BG2.
        sdl_sprites(sdl(bpp).keyed_rle, sdl(bpp).plain, frame_stamps(), 64);
        SDL_BlitSurface(sdl(bpp).plain, nullptr, sdl(bpp).dst, nullptr);
    });
}

class MedianCollector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // Keeps just the median aggregate, which the library reports when a case is repeated. The
        // function name serves as the key, so registration must produce "case/bpp/impl".
        // GetAdjustedRealTime answers in the run's own time unit, and print_summary prints that
        // figure unscaled.
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        // Passes the runs on so that the usual console table still appears.
        ConsoleReporter::ReportRuns(runs);
    }
};

void print_summary() {
    std::printf("\nSummary (medians, microseconds; ratio = ours / peer, below 1 is faster than the "
                "peer)\n");
    for (const Case& c : cases)
        for (int bpp : {16, 32}) {
            // Builds keys such as "blend4_frame/16/ours". A case filtered out on the command line
            // has no median: without ours the whole line is skipped, without a peer just that
            // column. Ours at 500 against a peer at 250 prints x2.00.
            std::string base = c.name + "/" + std::to_string(bpp) + "/";
            auto found = medians.find(base + "ours");
            if (found == medians.end()) continue;
            std::printf("%-24s %2d bit  ours %9.2f", c.name.c_str(), bpp, found->second);
            for (const std::string& peer : c.peers) {
                auto p = medians.find(base + peer);
                if (p != medians.end())
                    std::printf("  %s %9.2f (x%.2f)", peer.c_str(), p->second,
                                found->second / p->second);
            }
            std::printf("\n");
        }
}

} // namespace

int main(int argc, char** argv) {
    // The flag goes in right after the program name, ahead of the user's own flags, so a later one
    // on the command line can override it. The vector holds a pointer into interleave, which
    // therefore has to outlive the call to Initialize.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    register_cases();
    benchmark::Initialize(&count, args.data());
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // medians is filled while the benchmarks run, so the summary comes after them.
    print_summary();
    benchmark::Shutdown();
    return 0;
}
