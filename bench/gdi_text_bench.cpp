// TextOutA against SDL2_ttf, both drawing the same text in the same font file at the same
// pixel size onto a 640 × 480 image, RGB565 or XRGB8888: ours through a memory context
// holding a DIB section (BI_BITFIELDS 5-6-5, or BI_RGB at 32 bits), the peer as
// TTF_RenderUTF8_Blended (or _Solid) followed by SDL_BlitSurface onto a surface of the same
// format. Our glyphs are cached after the first call,
// which is the case that matters: a frame draws the same texts again and again.
//
// Run once; every case repeats 9 times, interleaved, and the summary at the end gives
// each case's median and the peer's median divided by ours (above 1: we are faster).
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "bench_report.h"
#include "core/base/cp932.h"
#include "core/text/face_names.h"
#include "core/text/font_matcher.h"
#include "platform/gdi.h"
#include "test_support/dib_context.h"

namespace {

constexpr int width = 640, height = 480;

struct Sample {
    const char* label;
    const char* face_utf8; // as a program names it
    const char* family;    // the installed family that face stands for
    const char* text_utf8;
};

const Sample samples[] = {
    {"score", "ＭＳ 明朝", "IPAMincho", "SCORE"},
    {"menu", "ＭＳ ゴシック", "IPAGothic", "フルスクリーン(F1)"},
};
constexpr int sizes[] = {32, 16};
constexpr int depths[] = {16, 32}; // RGB565, XRGB8888

void bench_text_out(benchmark::State& state, const Sample& sample, int pixels, int depth) {
    kivo::test::DibContext target(width, height, depth, {.rgb565 = depth == 16});
    if (!target.ok()) {
        state.SkipWithError("no DIB section");
        return;
    }
    SetBkMode(target.dc(), TRANSPARENT);
    SetTextColor(target.dc(), RGB(255, 255, 255));
    const std::string face = kivo::cp932::from_utf8(sample.face_utf8);
    HFONT font =
        CreateFontA(-pixels, 0, 0, 0, FW_DONTCARE, 0, 0, 0, SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS,
                    CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_ROMAN | DEFAULT_PITCH, face.c_str());
    HGDIOBJ previous = SelectObject(target.dc(), font);
    const std::string text = kivo::cp932::from_utf8(sample.text_utf8);
    const int count = static_cast<int>(text.size());
    TextOutA(target.dc(), 100, 200, text.data(), count); // glyphs into the cache
    for (auto _ : state)
        benchmark::DoNotOptimize(TextOutA(target.dc(), 100, 200, text.data(), count));
    SelectObject(target.dc(), previous);
    DeleteObject(font);
}

enum class TtfMode { blended, solid };

void bench_sdl_ttf(benchmark::State& state, const Sample& sample, int pixels, int depth,
                   TtfMode mode) {
    const kivo::text::FaceFile file = kivo::text::match_face(sample.family, 400, false);
    TTF_Font* font = TTF_OpenFontIndex(file.path.c_str(), pixels, file.index);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(
        0, width, height, depth, depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888);
    if (!font || !target) {
        state.SkipWithError("SDL2_ttf could not open the font or make the surface");
        return;
    }
    const SDL_Color white{255, 255, 255, 255};
    for (auto _ : state) {
        SDL_Surface* rendered = mode == TtfMode::blended
                                    ? TTF_RenderUTF8_Blended(font, sample.text_utf8, white)
                                    : TTF_RenderUTF8_Solid(font, sample.text_utf8, white);
        SDL_Rect at{100, 200, 0, 0};
        SDL_BlitSurface(rendered, nullptr, target, &at);
        SDL_FreeSurface(rendered);
    }
    SDL_FreeSurface(target);
    TTF_CloseFont(font);
}

std::string case_name(const char* who, const Sample& sample, int pixels, int depth) {
    return std::string(who) + "/" + sample.label + "/" + std::to_string(pixels) + "/" +
           std::to_string(depth);
}

void register_cases() {
    for (const Sample& sample : samples)
        for (int pixels : sizes)
            for (int depth : depths) {
                benchmark::RegisterBenchmark(case_name("TextOutA", sample, pixels, depth).c_str(),
                                             [&sample, pixels, depth](benchmark::State& s) {
                                                 bench_text_out(s, sample, pixels, depth);
                                             });
                benchmark::RegisterBenchmark(
                    case_name("TTF_Blended+Blit", sample, pixels, depth).c_str(),
                    [&sample, pixels, depth](benchmark::State& s) {
                        bench_sdl_ttf(s, sample, pixels, depth, TtfMode::blended);
                    });
                benchmark::RegisterBenchmark(
                    case_name("TTF_Solid+Blit", sample, pixels, depth).c_str(),
                    [&sample, pixels, depth](benchmark::State& s) {
                        bench_sdl_ttf(s, sample, pixels, depth, TtfMode::solid);
                    });
            }
}

void print_ratios(const kivo::bench::MedianReporter& report) {
    using kivo::bench::ratio;
    std::printf("\nMedian per call (ns) and peer / TextOutA (above 1: TextOutA is faster)\n");
    for (const Sample& sample : samples)
        for (int pixels : sizes)
            for (int depth : depths) {
                const double ours = report.median(case_name("TextOutA", sample, pixels, depth));
                const double blended =
                    report.median(case_name("TTF_Blended+Blit", sample, pixels, depth));
                const double solid =
                    report.median(case_name("TTF_Solid+Blit", sample, pixels, depth));
                std::printf("%-6s %2d px %2d bit  TextOutA %9.0f  TTF_Blended %9.0f (x%.1f)  "
                            "TTF_Solid %9.0f (x%.1f)\n",
                            sample.label, pixels, depth, ours, blended, ratio(blended, ours), solid,
                            ratio(solid, ours));
            }
}

} // namespace

int main(int argc, char** argv) {
    kivo::bench::initialize_repeated(argc, argv);
    if (TTF_Init() != 0) return 1;
    register_cases();
    kivo::bench::MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    print_ratios(reporter);
    TTF_Quit();
    benchmark::Shutdown();
    return 0;
}
