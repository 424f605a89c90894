// The soak run of the sample: the game runs headless for a number of frames with its
// frame-rate text on, and every so many frames its script thread reads what the process
// holds: resident memory, open file descriptors, and the platform's counts of GDI objects,
// device contexts, windows and DirectDraw objects, surfaces and clippers. After the first
// frames every count must stay where it was, and resident memory within a small margin
// (not checked under the sanitizers, whose own bookkeeping grows as the run goes). Then
// the window is closed and the run must end with exit code 0.
//
// Usage: soak [--frames N]      (default 5000)
#include <dirent.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>

#include <sample/sample_app.h>
#include <testing/live_objects.h>
#include <testing/wm_panel.h>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool memory_is_measured = false;
#else
constexpr bool memory_is_measured = true;
#endif
constexpr long warm_up_frames = 300;
constexpr long sample_every = 250;
constexpr long resident_margin = 8L << 20;

struct Holdings {
    long resident = 0; // bytes
    int descriptors = 0;
    kivo::panel::LiveObjects objects;
};

long resident_bytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return 0;
}

int open_descriptors() {
    int count = 0;
    if (DIR* dir = opendir("/proc/self/fd")) {
        while (dirent* entry = readdir(dir))
            if (entry->d_name[0] != '.') ++count;
        closedir(dir);
    }
    return count - 1; // the directory's own
}

Holdings holdings_now() {
    return {resident_bytes(), open_descriptors(), kivo::panel::live_objects()};
}

std::string describe(const Holdings& h) {
    char text[320];
    std::snprintf(text, sizeof text,
                  "RSS %.1f MiB, %d descriptors, %zu GDI objects, %zu contexts, %zu windows, "
                  "%d DirectDraw objects, %d surfaces, %d clippers",
                  static_cast<double>(h.resident) / (1 << 20), h.descriptors, h.objects.gdi_objects,
                  h.objects.device_contexts, h.objects.windows, h.objects.directdraw_objects,
                  h.objects.surfaces, h.objects.clippers);
    return text;
}

[[noreturn]] void fail(long frame, const std::string& what) {
    std::fprintf(stderr, "soak: frame %ld: %s\n", frame, what.c_str());
    std::fflush(stderr);
    std::_Exit(1);
}

// The sample, reading its holdings from its overlay hook every so many frames.
class SoakApp : public CSampleApp {
  public:
    explicit SoakApp(long frames_wanted) : m_frames_wanted(frames_wanted) {}

    std::atomic<long> frames{0};
    std::atomic<bool> done{false};

    void DrawOverlay(IDirectDrawSurface7* back) override {
        CSampleApp::DrawOverlay(back);
        const long frame = ++frames;
        std::lock_guard lock(m_mutex);
        if (frame == warm_up_frames) m_at_warm_up = m_largest = holdings_now();
        if (frame > warm_up_frames && frame % sample_every == 0) check(frame);
        if (frame == m_frames_wanted) done = true;
    }

    Holdings at_warm_up() {
        std::lock_guard lock(m_mutex);
        return m_at_warm_up;
    }
    long largest_resident() {
        std::lock_guard lock(m_mutex);
        return m_largest.resident;
    }

  private:
    void check(long frame) {
        Holdings& at_warm_up = m_at_warm_up;
        Holdings& largest = m_largest;
        const Holdings now = holdings_now();
        if (now.resident > largest.resident) largest.resident = now.resident;
        if (now.descriptors != at_warm_up.descriptors || !(now.objects == at_warm_up.objects))
            fail(frame, "holdings grew: " + describe(now) + "; after the first frames " +
                            describe(at_warm_up));
        if (memory_is_measured && now.resident > at_warm_up.resident + resident_margin)
            fail(frame, "resident memory grew: " + describe(now) + "; after the first frames " +
                            describe(at_warm_up));
    }

    const long m_frames_wanted;
    std::mutex m_mutex;
    Holdings m_at_warm_up;
    Holdings m_largest;
};

} // namespace

int main(int argc, char** argv) {
    long frames = 5000;
    if (argc == 3 && std::strcmp(argv[1], "--frames") == 0)
        frames = std::strtol(argv[2], nullptr, 10);
    else if (argc != 1) {
        std::fprintf(stderr, "usage: soak [--frames N]\n");
        return 2;
    }
    if (frames < warm_up_frames + sample_every) frames = warm_up_frames + sample_every;

    SoakApp program(frames);
    std::atomic<bool> run_over{false};
    Clock::time_point start;
    std::thread driver([&] {
        const auto started = Clock::now() + 60s;
        while (!(CSystem::GetHwnd() && program.frames > 0)) {
            if (Clock::now() > started) fail(0, "the game does not start");
            std::this_thread::sleep_for(1ms);
        }
        start = Clock::now();
        kivo::panel::choose_menu_command(CSystem::GetHwnd(), 1023); // the frame-rate text on
        while (!program.done) {
            if (run_over) fail(program.frames, "the run ended by itself");
            std::this_thread::sleep_for(5ms);
        }
        kivo::panel::click_close_box(CSystem::GetHwnd());
    });

    char command_line[] = "";
    const int exit_code = WinMain(GetModuleHandleA(nullptr), nullptr, command_line, SW_SHOWDEFAULT);
    run_over = true;
    driver.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (exit_code != 0)
        fail(program.frames, "the run ended with exit code " + std::to_string(exit_code));
    std::printf("soak: %ld frames in %.1f s (%.0f frames/s); after %ld frames: %s; largest RSS "
                "%.1f MiB; every count flat\n",
                program.frames.load(), seconds, static_cast<double>(program.frames) / seconds,
                warm_up_frames, describe(program.at_warm_up()).c_str(),
                static_cast<double>(program.largest_resident()) / (1 << 20));
    return 0;
}
