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
#include "test_support/dib_context.h"

namespace {

// Buffer sizes below are multiplied in int before the cast to size_t. The largest, 640 * 480 * 4 =
// 1228800 bytes, fits easily.
constexpr int width = 640, height = 480;

using kivo::test::DibContext;

// The 24-bit frame every copy reads, filled with noise once.
DibContext& source() {
    static DibContext dib(width, height, 24);
    // The static's initialiser is what runs the fill on the first call and skips it afterwards. It
    // writes through dib, so dib has to stay declared above it.
    static const bool filled = [] {
        // The fixed seed gives the same noise in every run.
        std::mt19937 random(7);
        // Counting pitch * height bytes, not width * 3 per row, also covers any padding at the row
        // ends.
        for (int i = 0; i < dib.pitch() * height; ++i)
            dib.bits()[i] = static_cast<std::uint8_t>(random());
        return true;
    }();
    static_cast<void>(filled);
    return dib;
}

// The destination is built before the loop, so its creation is not timed. Both contexts have the
// same dimensions, which leaves BitBlt a pure depth conversion without scaling.
void bench_bitblt(benchmark::State& state, int bits, bool rgb565) {
    DibContext dest(width, height, bits, {.rgb565 = rgb565});
    for (auto _ : state) {
        BitBlt(dest.dc(), 0, 0, width, height, source().dc(), 0, 0, SRCCOPY);
        // These two calls make the compiler treat the pixels as read, so the copy cannot be
        // dropped as unused work.
        benchmark::DoNotOptimize(dest.bits());
        benchmark::ClobberMemory();
    }
}

void bench_sdl_convert(benchmark::State& state, Uint32 format, int bytes) {
    std::vector<std::uint8_t> dest(static_cast<std::size_t>(width * height * bytes));
    for (auto _ : state) {
        // A 24-bit DIB stores blue, green, red in memory, which is SDL's BGR24. Destination rows
        // are packed: 1280 bytes at 2 bytes per pixel, 2560 at 4.
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_BGR24, source().bits(), source().pitch(),
                          format, dest.data(), width * bytes);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
}

void bench_sdl_blit(benchmark::State& state, Uint32 format) {
    // This surface borrows the DIB's pixels and does not copy them. source() is static and
    // outlives it, and freeing the surface leaves the pixels alone.
    SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(source().bits(), width, height, 24,
                                                           source().pitch(), SDL_PIXELFORMAT_BGR24);
    SDL_Surface* to =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, SDL_BITSPERPIXEL(format), format);
    for (auto _ : state) {
        SDL_BlitSurface(from, nullptr, to, nullptr);
        benchmark::DoNotOptimize(to->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(to);
    SDL_FreeSurface(from);
}

void bench_memcpy(benchmark::State& state, int bytes) {
    // The size follows the destination's pixel: 614400 bytes for 2, 1228800 for 4. The 24-bit
    // source plays no part here.
    const std::size_t size = static_cast<std::size_t>(width * height * bytes);
    std::vector<std::uint8_t> from(size, 1), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// print_ratios looks the medians up by these exact names, so a renamed case must be changed in
// both places.
void register_cases() {
    benchmark::RegisterBenchmark("BitBlt/24to565", bench_bitblt, 16, true);
    benchmark::RegisterBenchmark("BitBlt/24to32", bench_bitblt, 32, false);
    benchmark::RegisterBenchmark("SDL_ConvertPixels/24to565", bench_sdl_convert,
                                 SDL_PIXELFORMAT_RGB565, 2);
    // Despite its name, SDL_PIXELFORMAT_RGB888 takes 32 bits per pixel, hence the 4.
    benchmark::RegisterBenchmark("SDL_ConvertPixels/24to32", bench_sdl_convert,
                                 SDL_PIXELFORMAT_RGB888, 4);
    benchmark::RegisterBenchmark("SDL_BlitSurface/24to565", bench_sdl_blit, SDL_PIXELFORMAT_RGB565);
    benchmark::RegisterBenchmark("SDL_BlitSurface/24to32", bench_sdl_blit, SDL_PIXELFORMAT_RGB888);
    benchmark::RegisterBenchmark("memcpy/dest16", bench_memcpy, 2);
    benchmark::RegisterBenchmark("memcpy/dest32", bench_memcpy, 4);
}

void print_ratios(const kivo::bench::MedianReporter& report) {
    using kivo::bench::ratio;
    const double b16 = report.median("BitBlt/24to565"), b32 = report.median("BitBlt/24to32");
    // BitBlt is held against the faster of SDL2's two routes: with medians of 900 and 700, the
    // peer is 700.
    const double peer16 = std::min(report.median("SDL_ConvertPixels/24to565"),
                                   report.median("SDL_BlitSurface/24to565"));
    const double peer32 = std::min(report.median("SDL_ConvertPixels/24to32"),
                                   report.median("SDL_BlitSurface/24to32"));
    const double copy16 = report.median("memcpy/dest16"), copy32 = report.median("memcpy/dest32");
    std::printf(
        "\nMedians (us): BitBlt 24->565 %.1f, 24->32 %.1f; SDL2 best 24->565 %.1f, 24->32 %.1f; "
        "memcpy 16-bit frame %.1f, 32-bit frame %.1f\n",
        b16 / 1e3, b32 / 1e3, peer16 / 1e3, peer32 / 1e3, copy16 / 1e3, copy32 / 1e3);
    // Both ratios with SDL2 on top grow as BitBlt gets faster, while the memcpy ratio shrinks
    // towards 1. The goals are printed for the reader; nothing here compares against them or
    // changes the exit code.
    std::printf("24->565: SDL2 / BitBlt = %.2f (goal >= 8)\n", ratio(peer16, b16));
    std::printf("24->32:  BitBlt / memcpy = %.2f (goal <= 1.5), SDL2 / BitBlt = %.2f (goal >= 3)\n",
                ratio(b32, copy32), ratio(peer32, b32));
}

} // namespace

int main(int argc, char** argv) {
    kivo::bench::initialize_repeated(argc, argv);
    register_cases();
    kivo::bench::MedianReporter reporter;
    // The reporter gathers the medians during this call, so the ratios can be printed only after
    // it.
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    benchmark::Shutdown();
    return 0;
}
