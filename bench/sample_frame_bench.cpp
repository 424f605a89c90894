// The sample game's whole frame: one pass of its main script (the texts on their boxes, 32
// keyed image stamps onto the back surface and BG2, the drawing surface cleared) and
// Present's composition (BG2 onto the back surface, the show onto the primary surface), on
// the in-memory desktop, which does not wait for a display. At 32 bits the game runs
// windowed on a 32-bit desktop; at 16 bits it runs on the full screen in its own 640 × 480
// × 16 mode. Its peers: the same frame written plainly with SDL2, and the frame's memory
// bandwidth floor (one fill and two copies of the frame).
//
// The benchmarks run inside the game's own main script, on its script thread, as the
// frames do. Every case repeats 9 times, interleaved; the summary gives the medians and the
// ratios.
#include <SDL.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include <unistd.h>

#include <sample/main_script.h>
#include <sample/sample_app.h>
#include <script/loop_stack.h>

#include "bench_report.h"
#include "core/text/font_matcher.h"
#include "sample_frame_peers.h"

namespace {

using kivo::bench::BandwidthFloor;
using kivo::bench::SdlFrame;

constexpr int kDepths[] = {16, 32};

std::string CaseName(const char* who, int bits) {
    return std::string(who) + "/" + std::to_string(bits);
}

class BenchedSample : public CSampleApp {
  public:
    void Main() override;

    kivo::bench::MedianReporter reporter;

  private:
    // Puts the game on the full screen (16 bits) or in its window (32 bits), as F1 does,
    // and lets Present carry the switch out.
    void EnterMode(int bits, kivo::sample::MainScript& script) {
        const int windowed = bits == 32 ? 1 : 0;
        if (IsWindowed() == windowed) return;
        SendMessageA(GetHwnd(), WM_KEYDOWN, VK_F1, 0);
        while (IsWindowed() != windowed)
            script.Pass();
        script.Pass();
    }
};

BenchedSample application;

void BenchedSample::Main() {
    kivo::sample::MainScript script(*this);
    LoopPush(0);
    script.Pass(); // the pictures go into the image cache

    const kivo::text::FaceFile font = kivo::text::match_face("IPAMincho", 400, false);
    for (int bits : kDepths) {
        benchmark::RegisterBenchmark(CaseName("Sample", bits).c_str(),
                                     [this, bits, &script](benchmark::State& state) {
                                         EnterMode(bits, script);
                                         for (auto _ : state)
                                             script.Pass();
                                     });
        benchmark::RegisterBenchmark(
            CaseName("SDL2", bits).c_str(), [bits, font](benchmark::State& state) {
                SdlFrame frame(KIVO_SAMPLE_PICTURES_DIR, font.path, font.index, bits);
                if (!frame.ok())
                    return state.SkipWithError("SDL2 could not load the pictures or the font");
                for (auto _ : state)
                    frame.Pass();
            });
        benchmark::RegisterBenchmark(CaseName("Floor", bits).c_str(),
                                     [bits](benchmark::State& state) {
                                         BandwidthFloor floor(bits / 8);
                                         for (auto _ : state) {
                                             floor.Pass();
                                             benchmark::DoNotOptimize(floor.screen());
                                         }
                                     });
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);

    using kivo::bench::ratio;
    std::printf("\nMedian per frame (us); the game against its floor (goal <= 2) and SDL2 against "
                "the game (goal >= 3)\n");
    for (int bits : kDepths) {
        const double game = reporter.median(CaseName("Sample", bits)) / 1000;
        const double sdl = reporter.median(CaseName("SDL2", bits)) / 1000;
        const double floor = reporter.median(CaseName("Floor", bits)) / 1000;
        std::printf(
            "%2d bit  game %7.1f  SDL2 %7.1f  floor %7.1f  game/floor %.2f  SDL2/game %.2f\n", bits,
            game, sdl, floor, ratio(game, floor), ratio(sdl, game));
    }
    std::fflush(stdout);
    Close();
}

} // namespace

int main(int argc, char** argv) {
    kivo::bench::initialize_repeated(argc, argv);
    if (TTF_Init() != 0) return 1;
    // The game reads its pictures from its working directory.
    if (chdir(KIVO_SAMPLE_PICTURES_DIR) != 0) return 1;
    char commandLine[] = "";
    const int result = WinMain(GetModuleHandleA(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
    TTF_Quit();
    benchmark::Shutdown();
    return result;
}
