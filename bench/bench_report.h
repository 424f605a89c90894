// What every benchmark here reports: each case runs 9 times, interleaved with the others so
// that a slow patch of the machine falls on all of them alike, and the summary is built from
// each case's median.
#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace kivo::bench {

// Registers `body` at 16 and at 32 bits as "name/bpp/impl", with the repetitions every case
// here has; `prepare` (if any) runs before each repetition's timing.
inline void register_per_depth(const std::string& name, const std::string& impl,
                               std::function<void(int bpp)> body,
                               std::function<void(int bpp)> prepare = {}) {
    for (int bpp : {16, 32}) {
        std::string full = name + "/" + std::to_string(bpp) + "/" + impl;
        benchmark::RegisterBenchmark(full.c_str(),
                                     [body, prepare, bpp](benchmark::State& state) {
                                         if (prepare) prepare(bpp);
                                         for (auto _ : state) {
                                             body(bpp);
                                             benchmark::ClobberMemory();
                                         }
                                     })
            ->Repetitions(9)
            ->ReportAggregatesOnly(true)
            ->MinTime(0.05)
            ->Unit(benchmark::kMicrosecond);
    }
}

// Google Benchmark's set-up with our repetitions in front of the command line's own flags,
// so that a flag given on the command line still wins.
inline void initialize_repeated(int argc, char** argv) {
    static char repetitions[] = "--benchmark_repetitions=9";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char*> args(argv, argv + argc);
    args.insert(args.begin() + 1, {repetitions, interleave, aggregates});
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
}

// The console report, keeping each case's median time for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // The case's median in nanoseconds; 0 for a case that did not run (filtered out).
    double median(const std::string& name) const {
        auto found = m_medians.find(name);
        return found == m_medians.end() ? 0.0 : found->second;
    }

  private:
    std::map<std::string, double> m_medians;
};

// numerator / denominator, or 0 when the denominator's case did not run.
inline double ratio(double numerator, double denominator) {
    return denominator > 0 ? numerator / denominator : 0.0;
}

} // namespace kivo::bench
