// GDI copies on the frame path: a full 640 × 480 BitBlt from a 24-bit DIB section to an
// RGB565 and to a 32-bit DIB section, against SDL2's software conversion of the same
// pixels (SDL_ConvertPixels, SDL_BlitSurface) and against memcpy of the destination's
// bytes (the floor any copy of that much memory stands on).
//
// Run once; every case repeats 9 times, interleaved, and the summary at the end gives
// each case's median and the ratios the copies are held to.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench_report.h"
#include "platform/gdi.h"

namespace {

constexpr int width = 640, height = 480;

// A memory context holding a top-down DIB section.
class Dib {
  public:
    Dib(int bits, bool rgb565) {
        struct {
            BITMAPINFOHEADER header;
            DWORD masks[3];
        } info{};
        info.header.biSize = sizeof(BITMAPINFOHEADER);
        info.header.biWidth = width;
        info.header.biHeight = -height;
        info.header.biPlanes = 1;
        info.header.biBitCount = static_cast<WORD>(bits);
        info.header.biCompression = rgb565 ? BI_BITFIELDS : BI_RGB;
        info.masks[0] = 0xF800;
        info.masks[1] = 0x07E0;
        info.masks[2] = 0x001F;
        m_bitmap = CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(&info), DIB_RGB_COLORS,
                                    &m_bits, nullptr, 0);
        m_dc = CreateCompatibleDC(nullptr);
        m_previous = SelectObject(m_dc, m_bitmap);
        BITMAP bm{};
        GetObjectA(m_bitmap, sizeof bm, &bm);
        m_pitch = bm.bmWidthBytes;
    }
    ~Dib() {
        SelectObject(m_dc, m_previous);
        DeleteDC(m_dc);
        DeleteObject(m_bitmap);
    }
    HDC dc() const { return m_dc; }
    std::uint8_t* bits() const { return static_cast<std::uint8_t*>(m_bits); }
    int pitch() const { return m_pitch; }

  private:
    HBITMAP m_bitmap = nullptr;
    HDC m_dc = nullptr;
    HGDIOBJ m_previous = nullptr;
    void* m_bits = nullptr;
    int m_pitch = 0;
};

Dib& source() {
    static Dib dib = [] {
        Dib d(24, false);
        std::mt19937 random(7);
        for (int i = 0; i < d.pitch() * height; ++i) d.bits()[i] = static_cast<std::uint8_t>(random());
        return d;
    }();
    return dib;
}

void bench_bitblt(benchmark::State& state, int bits, bool rgb565) {
    Dib dest(bits, rgb565);
    for (auto _ : state) {
        BitBlt(dest.dc(), 0, 0, width, height, source().dc(), 0, 0, SRCCOPY);
        benchmark::DoNotOptimize(dest.bits());
        benchmark::ClobberMemory();
    }
}

void bench_sdl_convert(benchmark::State& state, Uint32 format, int bytes) {
    std::vector<std::uint8_t> dest(static_cast<std::size_t>(width * height * bytes));
    for (auto _ : state) {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_BGR24, source().bits(), source().pitch(), format,
                          dest.data(), width * bytes);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
}

void bench_sdl_blit(benchmark::State& state, Uint32 format) {
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source().bits(), width, height, 24, source().pitch(),
                                                           SDL_PIXELFORMAT_BGR24);
    SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}

void bench_memcpy(benchmark::State& state, int bytes) {
    const std::size_t size = static_cast<std::size_t>(width * height * bytes);
    std::vector<std::uint8_t> from(size, 1), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void register_cases() {
    benchmark::RegisterBenchmark("BitBlt/24to565", bench_bitblt, 16, true);
    benchmark::RegisterBenchmark("BitBlt/24to32", bench_bitblt, 32, false);
    benchmark::RegisterBenchmark("SDL_ConvertPixels/24to565", bench_sdl_convert, SDL_PIXELFORMAT_RGB565, 2);
    benchmark::RegisterBenchmark("SDL_ConvertPixels/24to32", bench_sdl_convert, SDL_PIXELFORMAT_RGB888, 4);
    benchmark::RegisterBenchmark("SDL_BlitSurface/24to565", bench_sdl_blit, SDL_PIXELFORMAT_RGB565);
    benchmark::RegisterBenchmark("SDL_BlitSurface/24to32", bench_sdl_blit, SDL_PIXELFORMAT_RGB888);
    benchmark::RegisterBenchmark("memcpy/dest16", bench_memcpy, 2);
    benchmark::RegisterBenchmark("memcpy/dest32", bench_memcpy, 4);
}

void print_ratios(const kivo::bench::MedianReporter& report) {
    using kivo::bench::ratio;
    const double b16 = report.median("BitBlt/24to565"), b32 = report.median("BitBlt/24to32");
    const double peer16 = std::min(report.median("SDL_ConvertPixels/24to565"),
                                   report.median("SDL_BlitSurface/24to565"));
    const double peer32 = std::min(report.median("SDL_ConvertPixels/24to32"),
                                   report.median("SDL_BlitSurface/24to32"));
    const double copy16 = report.median("memcpy/dest16"), copy32 = report.median("memcpy/dest32");
    std::printf("\nMedians (us): BitBlt 24->565 %.1f, 24->32 %.1f; SDL2 best 24->565 %.1f, 24->32 %.1f; "
                "memcpy 16-bit frame %.1f, 32-bit frame %.1f\n",
                b16 / 1e3, b32 / 1e3, peer16 / 1e3, peer32 / 1e3, copy16 / 1e3, copy32 / 1e3);
    std::printf("24->565: SDL2 / BitBlt = %.2f (goal >= 8)\n", ratio(peer16, b16));
    std::printf("24->32:  BitBlt / memcpy = %.2f (goal <= 1.5), SDL2 / BitBlt = %.2f (goal >= 3)\n",
                ratio(b32, copy32), ratio(peer32, b32));
}

} // namespace

int main(int argc, char** argv) {
    kivo::bench::initialize_repeated(argc, argv);
    register_cases();
    kivo::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
