// DirectDraw surfaces against the libraries a program would otherwise use: SDL2 software
// surfaces (with and without run-length encoded color keys), pixman, and memcpy/memset of
// the same destination bytes (the memory bandwidth floor). Every case runs at 16 and at
// 32 bits on 640 × 480 surfaces; each figure is the median of 9 interleaved repetitions,
// and a summary after the run gives each of ours as a ratio to its peers.
//
// Keyed sprites are swept over sizes from 8 to 256 pixels, cut from a sheet and drawn from
// standalone surfaces of their own size; the summary adds the per-blit fixed cost fitted
// through the small sizes. The kernel-after-kernel cases run operations right after a
// 256-bit row kernel and right after its SSE2 twin, which must come out the same.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench_pictures.h"
#include "bench_report.h"
#include "core/base/display.h"
#include "core/ddraw/row_kernels.h"
#include "platform/ddraw.h"

namespace {

using namespace kivo::bench::pictures;

// ---- Pictures ---------------------------------------------------------------------------

// Noise: every pixel is the key or not by a coin toss.
std::vector<std::uint32_t> noise_picture(std::uint32_t key, std::uint32_t value_mask) {
    // Left unfilled because the loop below writes each element. Two draws are taken per pixel, one
    // for the color and one for the coin, even when the key wins, and the seed is fixed. Two calls
    // with the same arguments therefore give the same picture, so our surfaces and SDL's hold
    // equal noise.
    std::vector<std::uint32_t> p(static_cast<std::size_t>(W * H));
    std::mt19937 rng(11);
    for (auto& px : p) {
        std::uint32_t color = (static_cast<std::uint32_t>(rng()) & value_mask) | 1u;
        // The color must differ from the key, or an opaque pixel would turn transparent. Flipping
        // bit 1 is enough: 0xF81F becomes 0xF81D, and 0xFF00FF becomes 0xFF00FD.
        if (color == key) color ^= 2;
        px = (rng() & 1) ? key : color;
    }
    return p;
}

// Stores a whole W × H picture through a byte pitch, so rows may have padding after them. The
// target must hold at least W × H pixels.
void write_pixels(std::uint8_t* bits, std::ptrdiff_t pitch, int bpp,
                  const std::vector<std::uint32_t>& p) {
    // The copy takes the low bpp / 8 bytes of each 32-bit value, which relies on little-endian
    // order: at 16 bits the value 0xF81F lands as the bytes 1F F8.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            std::memcpy(bits + y * pitch + x * (bpp / 8), &p[static_cast<std::size_t>(y * W + x)],
                        static_cast<std::size_t>(bpp / 8));
}

// The blob sheet of a depth, as pixel values.
const std::vector<std::uint32_t>& sheet_picture(int bpp) {
    // Both depths are built on the first call and kept, so the returned reference stays good for
    // the whole run. Key, mask and generator seed match those used for the blob surfaces, so
    // opaque pixels counted here are the ones the blits meet.
    static const std::vector<std::uint32_t> at16 = blob_picture(key16, 0xFFFF),
                                            at32 = blob_picture(key32, 0xFFFFFF);
    return bpp == 16 ? at16 : at32;
}

// The size × size piece of the sheet at (x, y) into pixel memory of its own size.
void write_piece(std::uint8_t* bits, std::ptrdiff_t pitch, int bpp,
                 const std::vector<std::uint32_t>& p, int x, int y, int size) {
    // The caller keeps x + size within W and y + size within H; nothing here clips. Source rows
    // are W values apart while target rows follow the surface's own pitch.
    for (int row = 0; row < size; ++row)
        for (int col = 0; col < size; ++col)
            std::memcpy(bits + row * pitch + col * (bpp / 8),
                        &p[static_cast<std::size_t>((y + row) * W + x + col)],
                        static_cast<std::size_t>(bpp / 8));
}

// The top-left corner of a piece in the source (sx, sy) and of its destination (dx, dy), in
// pixels. The size is kept by the user of the list.
struct Placement {
    int sx, sy, dx, dy;
};
// Random but repeatable positions: the seed alone decides the list for a given count and size, so
// rival implementations draw the same pieces at the same places. The size must not exceed H, since
// the moduli below have to stay positive.
std::vector<Placement> placements(int count, int size, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<Placement> out;
    // The + 1 lets a piece touch the far edge without crossing it. At size 64, sx runs from 0 to
    // 576 and sy from 0 to 416, so no blit needs clipping. The braces evaluate left to right,
    // which fixes the order of the four draws.
    for (int i = 0; i < count; ++i)
        out.push_back(
            {static_cast<int>(rng() % (W - size + 1)), static_cast<int>(rng() % (H - size + 1)),
             static_cast<int>(rng() % (W - size + 1)), static_cast<int>(rng() % (H - size + 1))});
    return out;
}

// ---- Our surfaces -----------------------------------------------------------------------

struct Ours {
    IDirectDraw7* dd = nullptr;
    // All W × H except small, which is half as wide and half as high. Only blobs and noise carry a
    // source color key; plain is drawn as opaque.
    IDirectDrawSurface7 *dst, *plain, *blobs, *noise, *small;
    int bpp;

    explicit Ours(int bits) : bpp(bits) {
        // Keeps the desktop's size and changes its depth, before the DirectDraw object is created.
        // The display is shared, so the object built last decides the depth that remains.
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
        // Here 0x1234 is just a background color, as plain gets no color key. The pictures go in
        // before the keys are set, and plain must be filled before small is taken from it.
        fill_with(plain, blob_picture(0x1234, mask));
        fill_with(blobs, blob_picture(key, mask));
        fill_with(noise, noise_picture(key, mask));
        // Low and high ends are equal, so the key is a single color and not a range.
        DDCOLORKEY ck{key, key};
        blobs->SetColorKey(DDCKEY_SRCBLT, &ck);
        noise->SetColorKey(DDCKEY_SRCBLT, &ck);
        // The top-left 320 × 240 of plain goes to the whole of small, which has that very size, so
        // this is a one-to-one copy. fill_with could not do it, as it writes a full W × H picture.
        RECT quarter{0, 0, W / 2, H / 2};
        small->Blt(nullptr, plain, &quarter, DDBLT_WAIT, nullptr);
    }
    // Creates an offscreen surface of the given size in this object's depth, with undefined pixels
    // that the caller fills or draws over. A failure ends the program, so callers need no null
    // check.
    IDirectDrawSurface7* make(int w, int h) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        d.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
        d.dwWidth = static_cast<DWORD>(w);
        d.dwHeight = static_cast<DWORD>(h);
        d.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;
        // In this object's depth whatever the display's is now (the other depth's object
        // may have set it since).
        d.dwFlags |= DDSD_PIXELFORMAT;
        d.ddpfPixelFormat.dwSize = sizeof d.ddpfPixelFormat;
        d.ddpfPixelFormat.dwFlags = DDPF_RGB;
        d.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bpp);
        // 5-6-5 at 16 bits and 8-8-8 at 32, the same layouts the SDL and pixman peers use, so no
        // blit between these surfaces has to convert pixels.
        d.ddpfPixelFormat.dwRBitMask = bpp == 16 ? 0xF800 : 0xFF0000;
        d.ddpfPixelFormat.dwGBitMask = bpp == 16 ? 0x07E0 : 0x00FF00;
        d.ddpfPixelFormat.dwBBitMask = bpp == 16 ? 0x001F : 0x0000FF;
        IDirectDrawSurface7* s = nullptr;
        if (dd->CreateSurface(&d, &s, nullptr) != DD_OK) std::abort();
        return s;
    }
    // Only for surfaces of at least W × H. Rows are placed by the pitch that Lock reports, since
    // it may be wider than the pixels need.
    void fill_with(IDirectDrawSurface7* s, const std::vector<std::uint32_t>& p) {
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        s->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        write_pixels(static_cast<std::uint8_t*>(d.lpSurface), d.lPitch, bpp, p);
        s->Unlock(nullptr);
    }
};

// Both depths are made on the first call, whichever depth is asked for, with 16 bits first. The
// display is thus left at 32 bits, and surfaces created later through the 16-bit object depend on
// the explicit pixel format in make.
Ours& ours(int bpp) {
    static Ours at16(16), at32(32);
    return bpp == 16 ? at16 : at32;
}

// ---- SDL2 surfaces ----------------------------------------------------------------------

struct Sdl {
    // The same pictures as our surfaces, from the same seeds. The two _rle surfaces repeat blobs
    // and noise so that run-length encoding can be timed beside the ordinary keyed blit.
    SDL_Surface *dst, *plain, *blobs, *blobs_rle, *noise, *noise_rle, *small;
    explicit Sdl(int bpp) {
        const Uint32 format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        const std::uint32_t key = bpp == 16 ? key16 : key32;
        const std::uint32_t mask = bpp == 16 ? 0xFFFF : 0xFFFFFF;
        auto make = [&](int w, int h) {
            return SDL_CreateRGBSurfaceWithFormat(0, w, h, bpp, format);
        };
        // Writes straight to the pixel memory without a lock, which is allowed because the surface
        // has no RLE flag yet.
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
        // Keys come last. Once a surface is flagged SDL_RLEACCEL, its pixels may be touched only
        // between lock and unlock, so the pictures have to be in place before this.
        SDL_SetColorKey(blobs, SDL_TRUE, key);
        SDL_SetColorKey(noise, SDL_TRUE, key);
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
    // Views over SDL's pixel memory, not copies: a pixman case writes to the same destination
    // bytes as the SDL case it is compared with.
    pixman_image_t *dst, *plain, *small;
    explicit Pixman(int bpp) {
        // Building this also builds the SDL surfaces if no case has used them yet. They must
        // outlive the images, which they do as function statics. The three wrapped surfaces are
        // ones without RLE, so their pixels stay in plain form.
        Sdl& s = sdl(bpp); // shares the SDL surfaces' memory
        const pixman_format_code_t format = bpp == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8;
        auto wrap = [&](SDL_Surface* surface) {
            return pixman_image_create_bits(format, surface->w, surface->h,
                                            static_cast<std::uint32_t*>(surface->pixels),
                                            surface->pitch);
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
    // Each holds 640 × 480 × 4 = 1,228,800 bytes, enough for 32 bits; 16-bit cases use the first
    // half. Rows are packed, with a pitch of W times the pixel bytes. Copies go from a to b.
    std::vector<std::uint8_t> a, b;
    Floor() : a(W * H * 4, 1), b(W * H * 4, 2) {}
};
Floor& floor_buffers() {
    static Floor f;
    return f;
}

// ---- Cases ------------------------------------------------------------------------------

using Body = std::function<void(int bpp)>;

// One group of lines in the summary. The names here must match those passed to add, because
// print_summary finds the times by joining them into "case/bpp/impl"; a name that does not match
// is silently left out.
struct Case {
    std::string name;
    std::string ours_impl;
    std::vector<std::string> peers; // the targets the summary prints ratios against
};
// Filled by register_cases and printed in that same order.
std::vector<Case> cases;
std::map<std::string, double> medians; // "case/bpp/impl" -> ns

// Registers one implementation of a case at both depths. This alone does not bring it into the
// summary; that takes an entry in cases as well.
void add(const std::string& name, const std::string& impl, Body body) {
    kivo::bench::register_per_depth(name, impl, std::move(body));
}

// Draws the whole source at the top-left corner. Anything but DD_OK ends the program, since a blit
// that failed early would otherwise be reported as a very fast one.
void ours_blit_fast(IDirectDrawSurface7* dst, IDirectDrawSurface7* src, DWORD flags) {
    if (dst->BltFast(0, 0, src, nullptr, flags) != DD_OK) std::abort();
}

const std::vector<Placement>& frame_sprites() {
    // 32 sprites of 64 pixels, made once, so all the frame cases draw to the same places.
    static auto p = placements(32, 64, 9);
    return p;
}

void ours_sprites(int bpp, const std::vector<Placement>& at, int size) {
    Ours& o = ours(bpp);
    for (const Placement& p : at) {
        // The right and bottom edges of a RECT are exclusive: sx = 10 with size 64 gives 10 to 74,
        // which is 64 columns. SDL's rectangles below take width and height instead.
        RECT from{p.sx, p.sy, p.sx + size, p.sy + size};
        o.dst->BltFast(static_cast<DWORD>(p.dx), static_cast<DWORD>(p.dy), o.blobs, &from,
                       DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
}

void sdl_sprites(SDL_Surface* src, SDL_Surface* dst, const std::vector<Placement>& at, int size) {
    for (const Placement& p : at) {
        // Both rectangles are made anew for each sprite because SDL writes the clipped result back
        // into the destination one.
        SDL_Rect from{p.sx, p.sy, size, size}, to{p.dx, p.dy, size, size};
        SDL_BlitSurface(src, &from, dst, &to);
    }
}

void memcpy_sprites(int bpp, const std::vector<Placement>& at, int size) {
    Floor& f = floor_buffers();
    const int bytes = bpp / 8;
    // Copies full squares, key pixels included, unlike floor_sweep, which counts the opaque ones.
    // Row y of a sprite starts at ((dy + y) × W + dx) × bytes in the packed buffer.
    for (const Placement& p : at)
        for (int y = 0; y < size; ++y)
            std::memcpy(&f.b[static_cast<std::size_t>(((p.dy + y) * W + p.dx) * bytes)],
                        &f.a[static_cast<std::size_t>(((p.sy + y) * W + p.sx) * bytes)],
                        static_cast<std::size_t>(size * bytes));
}

void memcpy_frame(int bpp) {
    Floor& f = floor_buffers();
    // 614,400 bytes at 16 bits and 1,228,800 at 32.
    std::memcpy(f.b.data(), f.a.data(), static_cast<std::size_t>(W * H * bpp / 8));
}

// ---- Sprite sweep -----------------------------------------------------------------------

// 1000 keyed blits of one sprite size, from the blob sheet (source rectangles cut from it)
// or from standalone sprite surfaces of the sprite's size (16 of them, each a copy of a
// piece of the sheet, drawn in turn). The floor copies only each row's opaque bytes, one
// memcpy per row: what a blit that skipped every key pixel at no cost would move.
constexpr int sweep_sizes[] = {8, 16, 32, 64, 128, 256};
// The count of 1000 also makes the arithmetic easy: a case's time in microseconds is the same
// number as nanoseconds per blit.
constexpr int sweep_blits = 1000, standalone_count = 16;

// What one size at one depth needs, prepared ahead so that the timed loops do no random draws or
// pixel counting. Both opaque lists are flat, with the entry for blit i and row y at i × size + y.
struct Sweep {
    int size = 0;
    std::vector<Placement> at;     // every blit's piece of the sheet and its destination
    std::vector<int> opaque_sheet; // per blit and row: the opaque pixels of its source row
    std::vector<int> opaque_alone; // the same for the standalone surface the blit draws
    // These three lists hold standalone_count surfaces each. Index k in any of them has the pixels
    // of the sheet at placement k, and blit i draws index i % standalone_count.
    std::vector<IDirectDrawSurface7*> ours;
    std::vector<SDL_Surface*> sdl, sdl_rle;
};

int opaque_in_row(const std::vector<std::uint32_t>& p, std::uint32_t key, int x, int y, int size) {
    int opaque = 0;
    for (int col = 0; col < size; ++col)
        opaque += p[static_cast<std::size_t>(y * W + x + col)] != key;
    return opaque;
}

Sweep make_sweep(int bpp, int size) {
    Sweep sw;
    sw.size = size;
    // The seeds of the 8 and 64 pixel sweeps are those of the earlier fixed-size cases.
    sw.at = placements(sweep_blits, size,
                       size == 64  ? 3u
                       : size == 8 ? 5u
                                   : static_cast<unsigned>(size));
    const auto& picture = sheet_picture(bpp);
    const std::uint32_t key = bpp == 16 ? key16 : key32;
    for (int i = 0; i < sweep_blits; ++i)
        for (int y = 0; y < size; ++y) {
            // Blit 17 from the sheet uses its own piece, at[17], but from standalone surfaces it
            // draws surface 17 % 16 = 1, which was cut from at[1]. Its opaque rows must be counted
            // there.
            const Placement& own = sw.at[static_cast<std::size_t>(i)];
            const Placement& alone = sw.at[static_cast<std::size_t>(i % standalone_count)];
            sw.opaque_sheet.push_back(opaque_in_row(picture, key, own.sx, own.sy + y, size));
            sw.opaque_alone.push_back(opaque_in_row(picture, key, alone.sx, alone.sy + y, size));
        }
    Ours& o = ours(bpp);
    const Uint32 format = bpp == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
    for (int k = 0; k < standalone_count; ++k) {
        // The first 16 placements double as the pieces for the standalone surfaces, which is what
        // ties opaque_alone to the right pixels.
        const Placement& piece = sw.at[static_cast<std::size_t>(k)];
        IDirectDrawSurface7* surface = o.make(size, size);
        DDSURFACEDESC2 d{};
        d.dwSize = sizeof d;
        surface->Lock(nullptr, &d, DDLOCK_WAIT, nullptr);
        write_piece(static_cast<std::uint8_t*>(d.lpSurface), d.lPitch, bpp, picture, piece.sx,
                    piece.sy, size);
        // Unlocked before the color key is set and before any blit, as a surface cannot be blitted
        // while it is locked.
        surface->Unlock(nullptr);
        DDCOLORKEY ck{key, key};
        surface->SetColorKey(DDCKEY_SRCBLT, &ck);
        sw.ours.push_back(surface);
        // Two SDL copies of the same piece, one plain and one RLE. As in Sdl, the pixels are
        // written before the RLE flag is set.
        for (bool rle : {false, true}) {
            SDL_Surface* peer = SDL_CreateRGBSurfaceWithFormat(0, size, size, bpp, format);
            write_piece(static_cast<std::uint8_t*>(peer->pixels), peer->pitch, bpp, picture,
                        piece.sx, piece.sy, size);
            SDL_SetColorKey(peer, rle ? SDL_TRUE | SDL_RLEACCEL : SDL_TRUE, key);
            (rle ? sw.sdl_rle : sw.sdl).push_back(peer);
        }
    }
    return sw;
}

Sweep& sweep(int bpp, int size) {
    // Built on first use and kept for the run. A std::map does not move its elements, so a
    // reference returned for one size stays valid when other sizes are added.
    static std::map<std::pair<int, int>, Sweep> made;
    auto found = made.find({bpp, size});
    if (found == made.end())
        found = made.emplace(std::make_pair(bpp, size), make_sweep(bpp, size)).first;
    return found->second;
}

// Where a sweep's sprites come from: a rectangle of the big blob sheet, or a surface of the
// sprite's own size.
enum class From { sheet, alone };

// A standalone sprite is drawn with no source rectangle, which means its whole surface. The
// destinations are the same for both kinds of source, so the two sweeps differ in where the source
// pixels lie and which pieces are drawn.
void ours_sweep(int bpp, int size, From from) {
    Ours& o = ours(bpp);
    Sweep& sw = sweep(bpp, size);
    for (int i = 0; i < sweep_blits; ++i) {
        const Placement& p = sw.at[static_cast<std::size_t>(i)];
        RECT piece{p.sx, p.sy, p.sx + size, p.sy + size};
        IDirectDrawSurface7* source =
            from == From::sheet ? o.blobs : sw.ours[static_cast<std::size_t>(i % standalone_count)];
        if (o.dst->BltFast(static_cast<DWORD>(p.dx), static_cast<DWORD>(p.dy), source,
                           from == From::sheet ? &piece : nullptr,
                           DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) != DD_OK)
            std::abort();
    }
}

void sdl_sweep(int bpp, int size, From from, bool rle) {
    Sdl& s = sdl(bpp);
    Sweep& sw = sweep(bpp, size);
    for (int i = 0; i < sweep_blits; ++i) {
        const Placement& p = sw.at[static_cast<std::size_t>(i)];
        // The destination is rebuilt per blit, as SDL may change it while clipping.
        SDL_Rect piece{p.sx, p.sy, size, size}, to{p.dx, p.dy, size, size};
        if (from == From::sheet)
            SDL_BlitSurface(rle ? s.blobs_rle : s.blobs, &piece, s.dst, &to);
        else
            SDL_BlitSurface(
                (rle ? sw.sdl_rle : sw.sdl)[static_cast<std::size_t>(i % standalone_count)],
                nullptr, s.dst, &to);
    }
}

void floor_sweep(int bpp, int size, From from) {
    Floor& f = floor_buffers();
    Sweep& sw = sweep(bpp, size);
    const int bytes = bpp / 8;
    // The list must match the source, or the floor would move a different number of bytes than the
    // blits it is held against.
    const std::vector<int>& opaque = from == From::sheet ? sw.opaque_sheet : sw.opaque_alone;
    for (int i = 0; i < sweep_blits; ++i) {
        const Placement& p = sw.at[static_cast<std::size_t>(i)];
        // Copies the row's count of opaque pixels from the start of the row, wherever they really
        // lie, since just the amount matters. Three opaque pixels at 32 bits make 12 bytes; a row
        // with none copies nothing.
        for (int y = 0; y < size; ++y)
            std::memcpy(
                &f.b[static_cast<std::size_t>(((p.dy + y) * W + p.dx) * bytes)],
                &f.a[static_cast<std::size_t>(((p.sy + y) * W + p.sx) * bytes)],
                static_cast<std::size_t>(opaque[static_cast<std::size_t>(i * size + y)] * bytes));
    }
}

// The same 1000 blits of standalone sprites, all at one place: the destination stays in
// the first-level cache, so the time is the call's own path and the pixels' copy, with no
// memory waits. At 1 pixel it is what a blit costs besides its pixels.
constexpr int same_place_sizes[] = {1, 8};

// Reuses the standalone surfaces of the sweep but ignores its placements. Size 1 is not among
// sweep_sizes, so its set is made for this case alone.
void ours_same_place(int bpp, int size) {
    Ours& o = ours(bpp);
    Sweep& sw = sweep(bpp, size);
    for (int i = 0; i < sweep_blits; ++i)
        if (o.dst->BltFast(100, 100, sw.ours[static_cast<std::size_t>(i % standalone_count)],
                           nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT) != DD_OK)
            std::abort();
}

void sdl_same_place(int bpp, int size) {
    Sdl& s = sdl(bpp);
    Sweep& sw = sweep(bpp, size);
    for (int i = 0; i < sweep_blits; ++i) {
        SDL_Rect to{100, 100, size, size};
        SDL_BlitSurface(sw.sdl_rle[static_cast<std::size_t>(i % standalone_count)], nullptr, s.dst,
                        &to);
    }
}

// Registration and print_fixed_cost both build the name here, so the lookup of the 1-pixel case
// cannot drift from its registered name. sweep_case does the same for the sweeps.
std::string same_place_case(int size) {
    return "same_place_" + std::to_string(size);
}

std::string sweep_case(From from, int size) {
    return std::string(from == From::sheet ? "sprites_sheet_" : "sprites_alone_") +
           std::to_string(size);
}

// ---- Kernel after kernel ------------------------------------------------------------------

// An operation right after a call of a 256-bit row kernel, and right after the same call
// in the SSE2 set: a kernel that returned with the upper halves of the wide registers in
// use would slow down the SSE code of whatever runs next, and the two figures would part.
bool has_wide_kernels() {
    // Looks at the last set in the list, taking it to be the widest available. The std::string
    // makes this a comparison of text; two char pointers would compare addresses.
    return kivo::ddraw::available_row_kernels().back()->name != std::string("sse2");
}

void after_kernel(bool wide) {
    static const std::vector<const kivo::ddraw::RowKernels*> sets =
        kivo::ddraw::available_row_kernels();
    // Relies on the order of the list: index 1 is used as the SSE2 set and the last as the wide
    // one. Cases reach this only after has_wide_kernels has returned true.
    const kivo::ddraw::RowKernels& k = wide ? *sets.back() : *sets[1];
    // Room for 64 source pixels and 128 per output row, so a count of 40 fits even with each pixel
    // written twice. Static storage keeps the same buffers for both kernel sets.
    static std::uint32_t row[64], out[2][128];
    k.double_twice32(out[0], out[1], row, 40);
    benchmark::DoNotOptimize(out);
}

// Pairs each summary entry with its add calls. Nothing is drawn here: the bodies run later, from
// RunSpecifiedBenchmarks, and they create the surfaces on first use.
void register_cases() {
    cases.push_back({"copy", "ours", {"memcpy", "sdl", "pixman"}});
    add("copy", "ours",
        [](int bpp) { ours_blit_fast(ours(bpp).dst, ours(bpp).plain, DDBLTFAST_WAIT); });
    add("copy", "sdl",
        [](int bpp) { SDL_BlitSurface(sdl(bpp).plain, nullptr, sdl(bpp).dst, nullptr); });
    add("copy", "pixman", [](int bpp) {
        pixman_image_composite32(PIXMAN_OP_SRC, pix(bpp).plain, nullptr, pix(bpp).dst, 0, 0, 0, 0,
                                 0, 0, W, H);
    });
    add("copy", "memcpy", memcpy_frame);

    for (const char* picture : {"keyed_blobs", "keyed_noise"}) {
        const bool blobs = std::string(picture) == "keyed_blobs";
        cases.push_back({picture, "ours", {"memcpy", "sdl", "sdl_rle"}});
        // The flag is captured by value because the lambda outlives this loop.
        add(picture, "ours", [blobs](int bpp) {
            ours_blit_fast(ours(bpp).dst, blobs ? ours(bpp).blobs : ours(bpp).noise,
                           DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        });
        add(picture, "sdl", [blobs](int bpp) {
            SDL_BlitSurface(blobs ? sdl(bpp).blobs : sdl(bpp).noise, nullptr, sdl(bpp).dst,
                            nullptr);
        });
        add(picture, "sdl_rle", [blobs](int bpp) {
            SDL_BlitSurface(blobs ? sdl(bpp).blobs_rle : sdl(bpp).noise_rle, nullptr, sdl(bpp).dst,
                            nullptr);
        });
        add(picture, "memcpy", memcpy_frame);
    }

    // Two sources times six sizes give 12 cases, each at two depths with four implementations.
    for (From from : {From::sheet, From::alone})
        for (int size : sweep_sizes) {
            const std::string name = sweep_case(from, size);
            cases.push_back({name, "ours", {"floor", "sdl", "sdl_rle"}});
            add(name, "ours", [from, size](int bpp) { ours_sweep(bpp, size, from); });
            add(name, "sdl", [from, size](int bpp) { sdl_sweep(bpp, size, from, false); });
            add(name, "sdl_rle", [from, size](int bpp) { sdl_sweep(bpp, size, from, true); });
            add(name, "floor", [from, size](int bpp) { floor_sweep(bpp, size, from); });
        }

    for (int size : same_place_sizes) {
        const std::string name = same_place_case(size);
        cases.push_back({name, "ours", {"sdl_rle"}});
        add(name, "ours", [size](int bpp) { ours_same_place(bpp, size); });
        add(name, "sdl_rle", [size](int bpp) { sdl_same_place(bpp, size); });
    }

    cases.push_back({"frame", "ours", {"memcpy", "sdl_rle"}});
    add("frame", "ours", [](int bpp) {
        // The background copy comes first and covers the whole destination, so sprites from the
        // previous iteration are gone before the new ones are drawn.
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

    // The frame again with the sprites from standalone surfaces of their own size.
    cases.push_back({"frame_alone", "ours", {"floor", "sdl_rle"}});
    add("frame_alone", "ours", [](int bpp) {
        ours_blit_fast(ours(bpp).dst, ours(bpp).plain, DDBLTFAST_WAIT);
        Ours& o = ours(bpp);
        // The 64-pixel sweep lends its 16 standalone surfaces, while the positions come from
        // frame_sprites. The 32 sprites therefore draw each surface twice.
        Sweep& sw = sweep(bpp, 64);
        for (int i = 0; i < 32; ++i) {
            const Placement& p = frame_sprites()[static_cast<std::size_t>(i)];
            o.dst->BltFast(static_cast<DWORD>(p.dx), static_cast<DWORD>(p.dy),
                           sw.ours[static_cast<std::size_t>(i % standalone_count)], nullptr,
                           DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
        }
    });
    add("frame_alone", "sdl_rle", [](int bpp) {
        Sdl& s = sdl(bpp);
        SDL_BlitSurface(s.plain, nullptr, s.dst, nullptr);
        Sweep& sw = sweep(bpp, 64);
        for (int i = 0; i < 32; ++i) {
            const Placement& p = frame_sprites()[static_cast<std::size_t>(i)];
            SDL_Rect to{p.dx, p.dy, 64, 64};
            SDL_BlitSurface(sw.sdl_rle[static_cast<std::size_t>(i % standalone_count)], nullptr,
                            s.dst, &to);
        }
    });
    add("frame_alone", "floor", [](int bpp) {
        memcpy_frame(bpp);
        Floor& f = floor_buffers();
        Sweep& sw = sweep(bpp, 64);
        const int bytes = bpp / 8;
        for (int i = 0; i < 32; ++i) {
            const Placement& p = frame_sprites()[static_cast<std::size_t>(i)];
            // Sprite i draws surface i % 16, and the first 32 blits of opaque_alone follow the
            // same rule, so i × 64 + y finds the row's opaque count.
            for (int y = 0; y < 64; ++y)
                std::memcpy(&f.b[static_cast<std::size_t>(((p.dy + y) * W + p.dx) * bytes)],
                            &f.a[static_cast<std::size_t>(((p.sy + y) * W + p.sx) * bytes)],
                            static_cast<std::size_t>(
                                sw.opaque_alone[static_cast<std::size_t>(i * 64 + y)] * bytes));
        }
    });

    cases.push_back({"stretch_sprite_keyed", "ours", {"sdl"}});
    add("stretch_sprite_keyed", "ours", [](int bpp) {
        // A 64 × 64 piece doubled to 128 × 128: 100 to 164 in the source, 200 to 328 in the
        // destination. The SDL case gives the same areas as position and size.
        RECT from{100, 100, 164, 164}, to{200, 200, 328, 328};
        ours(bpp).dst->Blt(&to, ours(bpp).blobs, &from, DDBLT_KEYSRC | DDBLT_WAIT, nullptr);
    });
    add("stretch_sprite_keyed", "sdl", [](int bpp) {
        SDL_Rect from{100, 100, 64, 64}, to{200, 200, 128, 128};
        SDL_BlitScaled(sdl(bpp).blobs, &from, sdl(bpp).dst, &to);
    });

    cases.push_back({"stretch_2x", "ours", {"memcpy", "sdl", "pixman"}});
    add("stretch_2x", "ours", [](int bpp) {
        if (ours(bpp).dst->Blt(nullptr, ours(bpp).small, nullptr, DDBLT_WAIT, nullptr) != DD_OK)
            std::abort();
    });
    add("stretch_2x", "sdl",
        [](int bpp) { SDL_BlitScaled(sdl(bpp).small, nullptr, sdl(bpp).dst, nullptr); });
    add("stretch_2x", "pixman", [](int bpp) {
        // One flag per depth, index 0 for 16 bits and 1 for 32. The transform is set once and
        // stays on the image, which is fine because this case is the sole user of the pixman small
        // image.
        static bool ready[2];
        pixman_image_t* src = pix(bpp).small;
        if (!ready[bpp == 32]) {
            pixman_transform_t t;
            // A pixman transform maps destination to source, so doubling takes a scale of 0.5. The
            // center of destination pixel 3, at 3.5, maps to 1.75 and so to source pixel 1.
            pixman_transform_init_scale(&t, pixman_double_to_fixed(0.5),
                                        pixman_double_to_fixed(0.5));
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
        if (ours(bpp).dst->Blt(nullptr, ours(bpp).plain, nullptr, DDBLT_DDFX, &fx) != DD_OK)
            std::abort();
    });
    add("mirror_180", "pixman", [](int bpp) {
        // A separate image per depth over the same pixels as plain. Setting the transform on the
        // shared pix(bpp).plain would mirror the copy case too.
        static pixman_image_t* turned[2];
        pixman_image_t*& src = turned[bpp == 32];
        if (!src) {
            Sdl& s = sdl(bpp);
            src = pixman_image_create_bits(bpp == 16 ? PIXMAN_r5g6b5 : PIXMAN_x8r8g8b8, W, H,
                                           static_cast<std::uint32_t*>(s.plain->pixels),
                                           s.plain->pitch);
            pixman_transform_t t;
            pixman_transform_init_identity(&t);
            // Maps destination x to W − x and y to H − y. The center of destination column 0, at
            // 0.5, becomes 639.5, which lies in source column 639, so columns 0 and 639 swap.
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
        fx.dwFillColor = bpp == 16 ? 0x1234 : 0x123456;
        if (ours(bpp).dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) !=
            DD_OK)
            std::abort();
    });
    add("fill", "sdl",
        [](int bpp) { SDL_FillRect(sdl(bpp).dst, nullptr, bpp == 16 ? 0x1234 : 0x123456); });
    add("fill", "memset", [](int bpp) {
        // Fills as many bytes as a frame of this depth has. The byte differs from the color of the
        // other two, but the amount written is the same.
        std::memset(floor_buffers().b.data(), 0x12, static_cast<std::size_t>(W * H * bpp / 8));
    });

    // Without a wide set both figures would come from the same kernels. This leaves the function,
    // so cases that do not depend on wide kernels have to be registered above it.
    if (!has_wide_kernels()) return;
    // The bodies repeat those of the cases registered above under the same names, so the after_
    // figures can be read against them.
    const std::pair<const char*, Body> operations[] = {
        {"copy", [](int bpp) { ours_blit_fast(ours(bpp).dst, ours(bpp).plain, DDBLTFAST_WAIT); }},
        {"keyed_blobs",
         [](int bpp) {
             ours_blit_fast(ours(bpp).dst, ours(bpp).blobs, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
         }},
        {"sprites_alone_16", [](int bpp) { ours_sweep(bpp, 16, From::alone); }},
        {"stretch_2x",
         [](int bpp) {
             if (ours(bpp).dst->Blt(nullptr, ours(bpp).small, nullptr, DDBLT_WAIT, nullptr) !=
                 DD_OK)
                 std::abort();
         }},
        {"mirror_180",
         [](int bpp) {
             DDBLTFX fx{};
             fx.dwSize = sizeof fx;
             fx.dwDDFX = DDBLTFX_MIRRORLEFTRIGHT | DDBLTFX_MIRRORUPDOWN;
             if (ours(bpp).dst->Blt(nullptr, ours(bpp).plain, nullptr, DDBLT_DDFX, &fx) != DD_OK)
                 std::abort();
         }},
        {"fill",
         [](int bpp) {
             DDBLTFX fx{};
             fx.dwSize = sizeof fx;
             fx.dwFillColor = bpp == 16 ? 0x1234 : 0x123456;
             if (ours(bpp).dst->Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL | DDBLT_WAIT, &fx) !=
                 DD_OK)
                 std::abort();
         }},
    };
    for (const auto& [operation, body] : operations) {
        const std::string name = std::string("after_256bit_") + operation;
        cases.push_back({name, "ours", {"after_sse2"}});
        // The body is captured by copy because the operations array is gone when the benchmarks
        // run. The kernel call is timed along with the operation in both variants, so it weighs on
        // both sides of the ratio.
        add(name, "ours", [body](int bpp) {
            after_kernel(true);
            body(bpp);
        });
        add(name, "after_sse2", [body](int bpp) {
            after_kernel(false);
            body(bpp);
        });
    }
}

// Prints the usual console report and, on the way, stores the medians that print_summary and the
// fits read after the run.
class MedianCollector : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        // The function name is used as the key because it is the registered "case/bpp/impl"
        // without the suffixes the library adds for repetitions and minimum time. The value is in
        // the case's own unit, microseconds.
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

// The per-blit fixed cost: a least-squares line through time per blit against pixels per
// blit over the small sizes, whose intercept is what a blit costs besides its pixels. A
// line leaves the cost of each row in its intercept, since rows grow with the sizes too;
// the second fit, over the same sizes, gives the rows a term of their own:
// time = per blit + per row × rows + per pixel × pixels, by least squares. The peers'
// intercepts of the line are printed beside ours. Both fits take memory waits that come
// once a blit (a sprite's first rows) as fixed cost; the same-place case has none.
struct RowFit {
    // All three are in nanoseconds: per blit, per row of the sprite and per pixel.
    double per_blit = 0, per_row = 0, per_pixel = 0;
};

// The least-squares solution of the normal equations by Cramer's rule; false when the
// sizes do not determine the three terms.
bool fit_rows(const std::vector<double>& rows, const std::vector<double>& pixels,
              const std::vector<double>& ns, RowFit& fit) {
    // Three unknown terms need at least three sizes. On a false return, fit is left as it was.
    if (ns.size() < 3) return false;
    // Sums for the normal equations: a gathers the products of the inputs with each other, b their
    // products with the times. The input 1 stands for the per-blit term.
    double a[3][3] = {}, b[3] = {};
    for (std::size_t i = 0; i < ns.size(); ++i) {
        const double x[3] = {1, rows[i], pixels[i]};
        for (int r = 0; r < 3; ++r) {
            b[r] += x[r] * ns[i];
            for (int c = 0; c < 3; ++c)
                a[r][c] += x[r] * x[c];
        }
    }
    auto det = [](const double m[3][3]) {
        return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
               m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
               m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
    };
    const double d = det(a);
    // An exact test works here, as rows and pixels are whole numbers and the sums for these sizes
    // stay small enough to be exact in a double. Fewer than three different sizes give 0.
    if (d == 0) return false;
    double terms[3];
    // Column c is replaced by b, and the ratio of the determinants is term c. Times of 72.4, 107.6
    // and 216.4 ns at sizes 8, 16 and 32 give 50 per blit, 2 per row and 0.1 per pixel.
    for (int c = 0; c < 3; ++c) {
        double m[3][3];
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 3; ++k)
                m[r][k] = k == c ? b[r] : a[r][k];
        terms[c] = det(m) / d;
    }
    fit = {terms[0], terms[1], terms[2]};
    return true;
}

// The sweep's small sizes for one implementation: rows, pixels and ns per blit of each.
struct SweepPoints {
    // Parallel lists: one index means the same size in all three.
    std::vector<double> rows, pixels, ns;
};

SweepPoints sweep_points(From from, int bpp, const std::string& impl) {
    SweepPoints points;
    // Stops at 64, so the two largest sprites do not pull on the fit of the fixed cost.
    for (int size : {8, 16, 32, 64}) {
        auto found = medians.find(sweep_case(from, size) + "/" + std::to_string(bpp) + "/" + impl);
        // A size filtered out on the command line is skipped, so the lists may hold fewer than
        // four points; the fits check for that themselves.
        if (found == medians.end()) continue;
        points.rows.push_back(size);
        points.pixels.push_back(size * size);
        // Microseconds for the whole batch become nanoseconds for one blit: a median of 25 gives
        // 25 × 1000 / 1000 = 25 ns.
        points.ns.push_back(found->second * 1000.0 / sweep_blits);
    }
    return points;
}

// The least-squares line through ns per blit against pixels: {intercept, slope}.
std::optional<std::pair<double, double>> fit_line(const SweepPoints& points) {
    const auto n = static_cast<double>(points.ns.size());
    // One point does not fix a line. With two or more, the sizes differ, so the divisor of the
    // slope below is not zero.
    if (n < 2) return std::nullopt;
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (std::size_t i = 0; i < points.ns.size(); ++i) {
        const double x = points.pixels[i], y = points.ns[i];
        sx += x, sy += y, sxx += x * x, sxy += x * y;
    }
    // For 40 ns at 64 pixels and 59.2 ns at 256, the slope is 19.2 / 192 = 0.1 ns per pixel and
    // the intercept 40 − 6.4 = 33.6 ns.
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    return std::pair{(sy - slope * sx) / n, slope};
}

void print_fixed_cost() {
    for (int bpp : {16, 32}) {
        auto found = medians.find(same_place_case(1) + "/" + std::to_string(bpp) + "/ours");
        if (found != medians.end())
            std::printf("a blit's own path, 1 pixel at one place, %2d bit: %6.1f ns\n", bpp,
                        found->second * 1000.0 / sweep_blits);
    }
    for (From from : {From::sheet, From::alone})
        for (int bpp : {16, 32}) {
            const SweepPoints ours = sweep_points(from, bpp, "ours");
            const auto line = fit_line(ours);
            // Without at least two of our own sizes, nothing is printed for this source and depth,
            // even if peers ran.
            if (!line) continue;
            const char* what = from == From::sheet ? "cut from a sheet " : "standalone surface";
            std::printf("fixed cost per blit, %s, %2d bit: %6.1f ns (%.3f ns per pixel)", what, bpp,
                        line->first, line->second);
            for (const char* peer : {"sdl", "sdl_rle"})
                if (const auto theirs = fit_line(sweep_points(from, bpp, peer)))
                    std::printf("  %s %6.1f ns", peer, theirs->first);
            std::printf("\n");
            RowFit fit;
            // Needs three sizes where the line needs two, so with exactly two the line above
            // stands alone.
            if (fit_rows(ours.rows, ours.pixels, ours.ns, fit))
                std::printf("  with a term per row,  %s, %2d bit: %6.1f ns + %.2f ns per row "
                            "(%.3f ns per pixel)\n",
                            what, bpp, fit.per_blit, fit.per_row, fit.per_pixel);
        }
}

// Call after the run, when medians is filled. Cases whose own implementation did not run are left
// out, and so are single peers that did not.
void print_summary() {
    std::printf("\nSummary (medians, microseconds; ratio = ours / peer, below 1 is faster than the "
                "peer)\n");
    for (const Case& c : cases)
        for (int bpp : {16, 32}) {
            std::string base = c.name + "/" + std::to_string(bpp) + "/";
            auto found = medians.find(base + c.ours_impl);
            if (found == medians.end()) continue;
            std::printf("%-22s %2d bit  ours %9.2f", c.name.c_str(), bpp, found->second);
            for (const std::string& peer : c.peers) {
                // 50 µs for ours against 100 µs for a peer prints as x0.50.
                auto p = medians.find(base + peer);
                if (p != medians.end())
                    std::printf("  %s %9.2f (x%.2f)", peer.c_str(), p->second,
                                found->second / p->second);
            }
            std::printf("\n");
        }
    print_fixed_cost();
}

} // namespace

int main(int argc, char** argv) {
    // A copy of the argument pointers, since argv itself has no room for one more. The strings are
    // not copied.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    // Placed right after the program name and before the user's flags, so that a later flag of the
    // same kind on the command line overrides it. The string must live until Initialize has parsed
    // it.
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    register_cases();
    benchmark::Initialize(&count, args.data());
    MedianCollector reporter;
    // Runs the cases through the collector, which fills medians; print_summary therefore has to
    // follow it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_summary();
    benchmark::Shutdown();
    return 0;
}
