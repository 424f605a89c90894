// A framework program paced by the frame-rate wait alone: its Main waits for 300 frames
// at 60 frames a second and then says how much processor time the whole program used
// meanwhile ("cpu <used ms> <elapsed ms>") and closes. With PACED_MODE=single in its
// environment it runs Main on the window thread (single-thread mode), so the wait pumps the
// window's messages.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <framework/system.h>

namespace {

long long ProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (static_cast<long long>(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

class CPacedApp : public CSystem {
  public:
    CPacedApp() {
        SetTitle("Paced");
        const char* mode = std::getenv("PACED_MODE");
        if (mode && std::strcmp(mode, "single") == 0) SetThreadMode(0);
    }

    void Main() override {
        WaitFrame(60); // the first frame starts the schedule
        const long long cpuBefore = ProcessorMs();
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < 300 && IsRunning(); ++frame)
            WaitFrame(60);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        std::printf("cpu %lld %lld\n", ProcessorMs() - cpuBefore,
                    static_cast<long long>(
                        std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
        std::fflush(stdout);
        Close();
    }
};

CPacedApp application;

} // namespace
