// DirectDraw surfaces against the libraries a program would otherwise use: SDL2 software
// surfaces (with and without run-length encoded color keys), pixman, and memcpy/memset of
// the same destination bytes (the memory bandwidth floor). Every case runs at 16 and at
// 32 bits on 640 × 480 surfaces; each figure is the median of 9 interleaved repetitions,
// and a summary after the run gives each of ours as a ratio to its peers.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "core/base/display.h"
#include "platform/ddraw.h"

namespace {

// Times blits, keyed sprites, stretches, mirrors and fills at two pixel depths, running the same
// job through several implementations. Pictures and sprite positions come from fixed seeds, so
// ours and the peers work on identical data. Surfaces live in function-local statics built on
// first use, one set per depth, and the cases share and overwrite each set's destination. add()
// registers a body per depth under "case/bpp/impl"; the reporter stores medians under that same
// name, and the summary rebuilds it from the list of cases. So registration must precede the run,
// and the run must precede the summary.
constexpr int W = 640, H = 480;
// Both are magenta, full red and blue without green, in 5-6-5 and in 8-8-8.
constexpr std::uint32_t key16 = 0xF81F, key32 = 0xFF00FF;

// ---- Pictures ---------------------------------------------------------------------------

// Sprite-like: round opaque blobs on the key, about half the pixels opaque.
std::vector<std::uint32_t> blob_picture(std::uint32_t key, std::uint32_t value_mask) {
    // Starts as all key, so whatever no blob covers stays transparent.
    std::vector<std::uint32_t> p(static_cast<std::size_t>(W * H), key);
    std::mt19937 rng(7);
    std::size_t opaque = 0;
    while (opaque < p.size() / 2) {
        int cx = static_cast<int>(rng() % W), cy = static_cast<int>(rng() % H);
        int r = 12 + static_cast<int>(rng() % 28);
        // The low bit is forced on so a blob is never 0. A color that hits the key has bit 1
        // flipped: 0xF81F becomes 0xF81D. Without that step a blob could be invisible, and the
        // count below would go wrong.
        std::uint32_t color = (static_cast<std::uint32_t>(rng()) & value_mask) | 1u;
        if (color == key) color ^= 2;
        for (int y = std::max(0, cy - r); y < std::min(H, cy + r); ++y)
            for (int x = std::max(0, cx - r); x < std::min(W, cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) < r * r) {
                    auto& px = p[static_cast<std::size_t>(y * W + x)];
                    // Counts a pixel when it first leaves the key, so overlapping blobs are not
                    // counted twice. The loop needs 153,600 of the 307,200 pixels and finishes its
                    // last blob, so the result can be slightly over half.
                    if (px == key) ++opaque;
                    px = color;
                }
    }
    return p;
}

// Noise: every pixel is the key or not by a coin toss.
std::vector<std::uint32_t> noise_picture(std::uint32_t key, std::uint32_t value_mask) {
    std::vector<std::uint32_t> p(static_cast<std::size_t>(W * H));
    std::mt19937 rng(11);
    for (auto& px : p) {
        std::uint32_t color = (static_cast<std::uint32_t>(rng()) & value_mask) | 1u;
        if (color == key) color ^= 2;
        // The coin is a second draw, taken after the color whichever way it falls, so each pixel
        // uses exactly two random numbers.
        px = (rng() & 1) ? key : color;
    }
    return p;
}

// Copies the low 2 or 4 bytes of each value, which on a little-endian machine are the pixel
// itself. Rows are stepped by pitch because a surface may pad them: pixel (2, 1) at 16 bits goes
// to byte pitch + 4. The target must be at least W × H.
void write_pixels(std::uint8_t* bits, std::ptrdiff_t pitch, int bpp, const std::vector<std::uint32_t>& p) {
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            std::memcpy(bits + y * pitch + x * (bpp / 8), &p[static_cast<std::size_t>(y * W + x)],
                        static_cast<std::size_t>(bpp / 8));
}

struct Placement {
    int sx, sy, dx, dy;
};
// Random source and destination corners that keep a size × size square wholly inside a W × H
// surface. For size 64, x runs from 0 to 576, and 576 + 64 = 640 just touches the edge. The braces
// fix the order of the four draws, so a seed gives the same list each time.
std::vector<Placement> placements(int count, int size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Placement> out;
    for (int i = 0; i < count; ++i)
        out.push_back({static_cast<int>(rng() % (W - size + 1)), static_cast<int>(rng() % (H - size + 1)),
                       static_cast<int>(rng() % (W - size + 1)), static_cast<int>(rng() % (H - size + 1))});
    return out;
}

// ---- Our surfaces -----------------------------------------------------------------------

struct Ours {
    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7 *dst, *plain, *blobs, *noise, *small;
    int bpp;

    explicit Ours(int bits) : bpp(bits) {
        // The surfaces below ask for no pixel format and so take the display's; the depth has to
        // be set before the first of them is made.
        kivo::Display::instance().set_desktop(kivo::Display::instance().desktop_size(), bits);
        DirectDrawCreateEx(nullptr, reinterpret_cast<void**>(&dd), IID_IDirectDraw7, nullptr);
        dd->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
        const std::uint32_t key = bits == 16 ? key16 : key32;
        const std::uint32_t mask = bits == 16 ? 0xFFFF : 0xFFFFFF;
        dst = make(W, H);
        plain = make(W, H);
        blobs = make(W, H);
        noise = make(W, H);
        small = make(W / 2, H / 2);
        // The background here is 0x1234 and no color key is set on this surface, so the picture is
        // copied in full, background included.
        fill_with(plain, blob_picture(0x1234, mask));
        fill_with(blobs, blob_picture(key, mask));
        fill_with(noise, noise_picture(key, mask));
        // Low and high ends are equal, so exactly one value is transparent. The keyed blits take
        // their key from the source surface and depend on this being set.
        DDCOLORKEY ck{key, key};
        blobs->SetColorKey(DDCKEY_SRCBLT, &ck);
        noise->SetColorKey(DDCKEY_SRCBLT, &ck);
        // The top-left 320 × 240 pixels, the size of the small surface, so this is a plain copy
        // without scaling.
        RECT quarter{0, 0, W / 2, H / 2};
        small->Blt(nullptr, plain, &quarter, DDBLT_WAIT, nullptr);
    }
    // Creates an offscreen surface in the display's current format, and ends the program on
    // failure, since no case could run without it.
    IDirectDrawSurface7* make(int w, int h) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = static_cast<DWORD>(w);
        d.dwHeight = static_cast<DWORD>(h);
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        IDirectDrawSurface7* s = nullptr;
        if (dd->CreateSurface(&d, &s, nullptr) != DD_OK) std::abort();
        return s;
    }
    // Writes a whole W × H picture, so the surface must be that size; the small one is filled by a
    // blit instead. The pointer and pitch come from Lock and hold only until Unlock.
    void fill_with(IDirectDrawSurface7* s, const std::vector<std::uint32_t>& p) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        write_pixels(static_cast<std::uint8_t*>(d.lpSurface), d.lPitch, bpp, p);
        s->Unlock(nullptr);
    }
};

// The first call builds both depths, 16 then 32, whichever was asked for. The desktop is therefore
// left at 32 bits, while each set keeps the format it was created with.
Ours& ours(int bpp) {
    static Ours at16(16), at32(32);
    return bpp == 16 ? at16 : at32;
}

// ---- SDL2 surfaces ----------------------------------------------------------------------

struct Sdl {
    // The _rle surfaces hold the same pictures as their namesakes and differ only in how the key
    // is set.
    SDL_Surface *dst, *plain, *blobs, *blobs_rle, *noise, *noise_rle, *small;
    explicit Sdl(int bpp) {
        const Uint32 format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        const std::uint32_t key = bpp == 16 ? key16 : key32;
        const std::uint32_t mask = bpp == 16 ? 0xFFFF : 0xFFFFFF;
        auto make = [&](int w, int h) { return SDL_CreateRGBSurfaceWithFormat(0, w, h, bpp, format); };
        // Writes straight through the pixels pointer without locking, which SDL permits as long as
        // the surface is not run-length encoded. That is why the pictures go in before the keys
        // are set below.
        auto with = [&](SDL_Surface* s, const std::vector<std::uint32_t>& p) {
            write_pixels(static_cast<std::uint8_t*>(s->pixels), s->pitch, bpp, p);
            return s;
        };
        dst = make(W, H);
        plain = with(make(W, H), blob_picture(0x1234, mask));
        blobs = with(make(W, H), blob_picture(key, mask));
        blobs_rle = with(make(W, H), blob_picture(key, mask));
        noise = with(make(W, H), noise_picture(key, mask));
        noise_rle = with(make(W, H), noise_picture(key, mask));
        small = make(W / 2, H / 2);
        SDL_Rect quarter{0, 0, W / 2, H / 2};
        SDL_BlitSurface(plain, &quarter, small, nullptr);
        SDL_SetColorKey(blobs, SDL_TRUE, key);
        SDL_SetColorKey(noise, SDL_TRUE, key);
        // SDL_RLEACCEL lets SDL encode the surface into runs, so that a blit can skip transparent
        // stretches instead of testing each pixel.
        SDL_SetColorKey(blobs_rle, SDL_TRUE | SDL_RLEACCEL, key);
        SDL_SetColorKey(noise_rle, SDL_TRUE | SDL_RLEACCEL, key);
    }
};

Sdl& sdl(int bpp) {
    static Sdl at16(16), at32(32);
    return bpp == 16 ? at16 : at32;
}

// ---- pixman -----------------------------------------------------------------------------

struct Pixman {
    pixman_image_t *dst, *plain, *small;
    explicit Pixman(int bpp) {
        // Calling sdl() first makes sure the memory exists. The pixman images only point into it
        // and do not own it, so the SDL surfaces must never be freed while these are in use.
        Sdl& s = sdl(bpp); // shares the SDL surfaces' memory
        const pixman_format_code_t format = bpp == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
        auto wrap = [&](SDL_Surface* surface) {
            return pixman_image_create_bits(format, surface->w, surface->h,
                                            static_cast<std::uint32_t*>(surface->pixels), surface->pitch);
        };
        dst = wrap(s.dst);
        plain = wrap(s.plain);
        small = wrap(s.small);
    }
};

Pixman& pix(int bpp) {
    static Pixman at16(16), at32(32);
    return bpp == 16 ? at16 : at32;
}

// ---- Memory floor -----------------------------------------------------------------------

struct Floor {
    // Each holds 1,228,800 bytes, a full 32-bit frame; 16-bit cases use the first half. Filling
    // them at construction touches the memory before any copy runs.
    std::vector<std::uint8_t> a, b;
    Floor() : a(W * H * 4, 1), b(W * H * 4, 2) {}
};
Floor& floor_buffers() {
    static Floor f;
    return f;
}

// ---- Cases ------------------------------------------------------------------------------

using Body = std::function<void(int bpp)>;

// Name and implementations must match the strings given to add() exactly, because the summary
// looks medians up by them. A name without a match is left out of the printout.
struct Case {
    std::string name;
    std::string ours_impl;
    std::vector<std::string> peers; // the targets the summary prints ratios against
};
std::vector<Case> cases;
std::map<std::string, double> medians; // "case/bpp/impl" -> ns

// Registers the body once at 16 and once at 32 bits. The lambda keeps its own copy of the body, as
// it runs long after this function returns. ClobberMemory makes the compiler treat the written
// pixels as observed, so it cannot drop a copy nobody reads. The unit set here is also the one the
// reporter receives, hence the microseconds in the summary.
void add(const std::string& name, const std::string& impl, Body body) {
    for (int bpp : {16, 32}) {
        std::string full = name + "/" + std::to_string(bpp) + "/" + impl;
        benchmark::RegisterBenchmark(full.c_str(), [body, bpp](benchmark::State& state) {
            for (auto _ : state) {
                body(bpp);
                benchmark::ClobberMemory();
            }
        })->Repetitions(9)->ReportAggregatesOnly(true)->MinTime(0.05)->Unit(benchmark::kMicrosecond);
    }
}

// A null source rectangle means the whole surface, placed at the top-left corner. A failure ends
// the program rather than timing a call that drew nothing.
void ours_blit_fast(IDirectDrawSurface7* dst, IDirectDrawSurface7* src, DWORD flags) {
    if (dst->BltFast(0, 0, src, nullptr, flags) != DD_OK) std::abort();
}

// Built once and shared by ours, SDL and memcpy at both depths, so they all draw the same squares
// in the same order.
const std::vector<Placement>& sprites_64() {
    static auto p = placements(1000, 64, 3);
    return p;
}
const std::vector<Placement>& sprites_8() {
    static auto p = placements(1000, 8, 5);
    return p;
}
const std::vector<Placement>& frame_sprites() {
    static auto p = placements(32, 64, 9);
    return p;
}

// The size must be the one the list was generated with: BltFast does not clip, so a larger square
// could reach past an edge and be refused. RECT holds edges, with right and bottom exclusive.
void ours_sprites(int bpp, const std::vector<Placement>& at, int size) {
    Ours& o = ours(bpp);
    for (const Placement& p : at) {
        RECT from{p.sx, p.sy, p.sx + size, p.sy + size};
        o.dst->BltFast(static_cast<DWORD>(p.dx), static_cast<DWORD>(p.dy), o.blobs, &from,
                       DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

// SDL rectangles hold width and height rather than edges. SDL_BlitSurface writes the clipped
// result back into the destination rectangle, so a fresh one is made for each sprite.
void sdl_sprites(SDL_Surface* src, SDL_Surface* dst, const std::vector<Placement>& at, int size) {
    for (const Placement& p : at) {
        SDL_Rect from{p.sx, p.sy, size, size}, to{p.dx, p.dy, size, size};
        SDL_BlitSurface(src, &from, dst, &to);
    }
}

// Copies whole squares, transparent pixels included, one row at a time. A 16-bit sprite at (10, 2)
// starts at byte (2 * 640 + 10) * 2 = 2580, and each of its 64-pixel rows is 128 bytes.
void memcpy_sprites(int bpp, const std::vector<Placement>& at, int size) {
    Floor& f = floor_buffers();
    const int bytes = bpp / 8;
    for (const Placement& p : at)
        for (int y = 0; y < size; ++y)
            std::memcpy(&f.b[static_cast<std::size_t>(((p.dy + y) * W + p.dx) * bytes)],
                        &f.a[static_cast<std::size_t>(((p.sy + y) * W + p.sx) * bytes)],
                        static_cast<std::size_t>(size * bytes));
}

// 614,400 bytes at 16 bits, 1,228,800 at 32.
void memcpy_frame(int bpp) {
    Floor& f = floor_buffers();
    std::memcpy(f.b.data(), f.a.data(), static_cast<std::size_t>(W * H * bpp / 8));
}

// Each block lists a case for the summary and then registers its implementations under the same
// name.
void register_cases() {
    cases.push_back({"copy", "ours", {"memcpy", "sdl", "pixman"}});
    add("copy", "ours", [](int bpp) { ours_blit_fast(ours(bpp).dst, ours(bpp).plain, DDBLTFAST_WAIT); });
    add("copy", "sdl", [](int bpp) { SDL_BlitSurface(sdl(bpp).plain, nullptr, sdl(bpp).dst, nullptr); });
    add("copy", "pixman", [](int bpp) {
        pixman_image_composite32(PIXMAN_OP_SRC, pix(bpp).plain, nullptr, pix(bpp).dst, 0, 0, 0, 0, 0, 0, W, H);
    });
    add("copy", "memcpy", memcpy_frame);

    for (const char* picture : {"keyed_blobs", "keyed_noise"}) {
        // Captured by value, since the bodies run after this loop has ended.
        const bool blobs = std::string(picture) == "keyed_blobs";
        cases.push_back({picture, "ours", {"memcpy", "sdl", "sdl_rle"}});
        add(picture, "ours", [blobs](int bpp) {
            ours_blit_fast(ours(bpp).dst, blobs ? ours(bpp).blobs : ours(bpp).noise,
                           DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        });
        add(picture, "sdl", [blobs](int bpp) {
            SDL_BlitSurface(blobs ? sdl(bpp).blobs : sdl(bpp).noise, nullptr, sdl(bpp).dst, nullptr);
        });
        add(picture, "sdl_rle", [blobs](int bpp) {
            SDL_BlitSurface(blobs ? sdl(bpp).blobs_rle : sdl(bpp).noise_rle, nullptr, sdl(bpp).dst, nullptr);
        });
        add(picture, "memcpy", memcpy_frame);
    }

    cases.push_back({"sprites_64x1000", "ours", {"memcpy", "sdl", "sdl_rle"}});
    add("sprites_64x1000", "ours", [](int bpp) { ours_sprites(bpp, sprites_64(), 64); });
    add("sprites_64x1000", "sdl", [](int bpp) { sdl_sprites(sdl(bpp).blobs, sdl(bpp).dst, sprites_64(), 64); });
    add("sprites_64x1000", "sdl_rle", [](int bpp) { sdl_sprites(sdl(bpp).blobs_rle, sdl(bpp).dst, sprites_64(), 64); });
    add("sprites_64x1000", "memcpy", [](int bpp) { memcpy_sprites(bpp, sprites_64(), 64); });

    cases.push_back({"sprites_8x1000", "ours", {"sdl", "sdl_rle"}});
    add("sprites_8x1000", "ours", [](int bpp) { ours_sprites(bpp, sprites_8(), 8); });
    add("sprites_8x1000", "sdl", [](int bpp) { sdl_sprites(sdl(bpp).blobs, sdl(bpp).dst, sprites_8(), 8); });
    add("sprites_8x1000", "sdl_rle", [](int bpp) { sdl_sprites(sdl(bpp).blobs_rle, sdl(bpp).dst, sprites_8(), 8); });

    cases.push_back({"frame", "ours", {"memcpy", "sdl_rle"}});
    add("frame", "ours", [](int bpp) {
        // The opaque background covers the sprites of the previous iteration, so each iteration
        // draws onto the same picture.
        ours_blit_fast(ours(bpp).dst, ours(bpp).plain, DDBLTFAST_WAIT);
        ours_sprites(bpp, frame_sprites(), 64);
    });
    add("frame", "sdl_rle", [](int bpp) {
        SDL_BlitSurface(sdl(bpp).plain, nullptr, sdl(bpp).dst, nullptr);
        sdl_sprites(sdl(bpp).blobs_rle, sdl(bpp).dst, frame_sprites(), 64);
    });
    add("frame", "memcpy", [](int bpp) {
        memcpy_frame(bpp);
        memcpy_sprites(bpp, frame_sprites(), 64);
    });

    cases.push_back({"stretch_sprite_keyed", "ours", {"sdl"}});
    add("stretch_sprite_keyed", "ours", [](int bpp) {
        // The same 64 to 128 pixel enlargement as in the SDL version below, given here as edges
        // and there as sizes.
        RECT from{100, 100, 164, 164}, to{200, 200, 328, 328};
        ours(bpp).dst->Blt(&to, ours(bpp).blobs, &from, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    });
    add("stretch_sprite_keyed", "sdl", [](int bpp) {
        SDL_Rect from{100, 100, 64, 64}, to{200, 200, 128, 128};
        SDL_BlitScaled(sdl(bpp).blobs, &from, sdl(bpp).dst, &to);
    });

    cases.push_back({"stretch_2x", "ours", {"memcpy", "sdl", "pixman"}});
    add("stretch_2x", "ours", [](int bpp) {
        if (ours(bpp).dst->Blt(nullptr, ours(bpp).small, nullptr, DDBLT_WAIT, nullptr) != DD_OK) std::abort();
    });
    add("stretch_2x", "sdl", [](int bpp) { SDL_BlitScaled(sdl(bpp).small, nullptr, sdl(bpp).dst, nullptr); });
    add("stretch_2x", "pixman", [](int bpp) {
        // The transform stays on the image once set, so it is set once per depth: slot 0 for 16
        // bits, slot 1 for 32. This case is the only user of the small image, so nothing else sees
        // the scaling.
        static bool ready[2];
        pixman_image_t* src = pix(bpp).small;
        if (!ready[bpp == 32]) {
            pixman_transform_t t;
            // The transform maps destination to source, so 0.5 enlarges twofold: the centre of
            // column 639 is 639.5, which maps to 319.75 and reads source column 319.
            pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5), pixman_double_to_fixed(0.5));
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
            ready[bpp == 32] = true;
        }
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, pix(bpp).dst, 0, 0, 0, 0, 0, 0, W, H);
    });
    add("stretch_2x", "memcpy", memcpy_frame);

    cases.push_back({"mirror_180", "ours", {"memcpy", "pixman"}});
    add("mirror_180", "ours", [](int bpp) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
        if (ours(bpp).dst->Blt(nullptr, ours(bpp).plain, nullptr, DDBLT_DDFX, &fx) != DD_OK) std::abort();
    });
    add("mirror_180", "pixman", [](int bpp) {
        // A separate image over the same pixels, one per depth. Setting the transform on the
        // shared plain image would turn the copy case's source as well.
        static pixman_image_t* turned[2];
        // A reference to the slot, so the assignment below is remembered for later iterations.
        pixman_image_t*& src = turned[bpp == 32];
        if (!src) {
            Sdl& s = sdl(bpp);
            src = pixman_image_create_bits(bpp == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, W, H,
                                           static_cast<std::uint32_t*>(s.plain->pixels), s.plain->pitch);
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            // Maps x to 640 - x and y to 480 - y. The centre of column 0, 0.5, goes to 639.5 and
            // reads column 639; column 639 reads column 0. Without the offsets the coordinates
            // would be negative and miss the picture.
            t.matrix[0][0] = pixman_int_to_fixed(-1);
            t.matrix[1][1] = pixman_int_to_fixed(-1);
            t.matrix[0][2] = pixman_int_to_fixed(W);
            t.matrix[1][2] = pixman_int_to_fixed(H);
            pixman_image_set_transform(src, &t);
            pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
        }
        pixman_image_composite32(PIXMAN_OP_SRC, src, nullptr, pix(bpp).dst, 0, 0, 0, 0, 0, 0, W, H);
    });
    add("mirror_180", "memcpy", memcpy_frame);

    cases.push_back({"fill", "ours", {"memset", "sdl"}});
    add("fill", "ours", [](int bpp) {
        DDBLTFX fx{};
        fx.dwSize = sizeof fx;
        // A raw pixel value in the surface's own format, which is why each depth has its own;
        // SDL_FillRect takes the same kind of value.
        fx.dwFillColor = bpp == 16 ? 0x1234 : 0x123456;
        if (ours(bpp).dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) != DD_OK) std::abort();
    });
    add("fill", "sdl", [](int bpp) { SDL_FillRect(sdl(bpp).dst, nullptr, bpp == 16 ? 0x1234 : 0x123456); });
    add("fill", "memset", [](int bpp) {
        std::memset(floor_buffers().b.data(), 0x12, static_cast<std::size_t>(W * H * bpp / 8));
    });
}

class MedianCollector : public benchmark::ConsoleReporter {
  public:
    // Stores medians on their way to the console. function_name is the registered name without the
    // repetition and time suffixes the console shows, so it equals the key built in print_summary.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

void print_summary() {
    std::printf("\nSummary (medians, microseconds; ratio = ours / peer, below 1 is faster than the peer)\n");
    for (const Case& c : cases)
        for (int bpp : {16, 32}) {
            std::string base = c.name + "/" + std::to_string(bpp) + "/";
            auto found = medians.find(base + c.ours_impl);
            // A case removed by a command-line filter has no median; its line is skipped, and
            // below so is a missing peer.
            if (found == medians.end()) continue;
            std::printf("%-22s %2d bit  ours %9.2f", c.name.c_str(), bpp, found->second);
            for (const std::string& peer : c.peers) {
                auto p = medians.find(base + peer);
                // Ours at 120 against a peer's 100 prints x1.20, so ours took a fifth longer.
                if (p != medians.end())
                    std::printf("  %s %9.2f (x%.2f)", peer.c_str(), p->second, found->second / p->second);
            }
            std::printf("\n");
        }
}

} // namespace

int main(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Goes right after the program name and before the user's flags, so that a later flag
    // overrides it. The string must outlive Initialize, which gets a pointer into it.
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    register_cases();
    benchmark::Initialize(&count, args.data());
    MedianCollector reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary();
    benchmark::Shutdown();
    return 0;
}
