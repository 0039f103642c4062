// Ratios of a benchmark program's figures to their peer baselines, printed after
// the usual table. Every figure is measured in the same run as its baseline, so
// the ratio is what to read; the absolute times depend on the machine.
#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

// One line of the summary: how many times faster `ours` runs than `baseline`
// (the baseline's time per iteration over ours: above 1 is faster), or, with
// `time_ratio`, ours as a multiple of the other's time (below `target` is good).
// A target of 0 shows the ratio without one.
struct Ratio {
    const char* label;
    std::string ours;
    std::string baseline;
    double target;
    bool time_ratio = false;
};

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0) continue;
            seconds_[r.benchmark_name()] = r.real_accumulated_time / double(r.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void PrintRatios(const std::vector<Ratio>& ratios) const {
        std::printf("\nRatios (same run):\n");
        for (const Ratio& q : ratios) {
            auto a = seconds_.find(q.ours), b = seconds_.find(q.baseline);
            if (a == seconds_.end() || b == seconds_.end() || a->second <= 0 || b->second <= 0) continue;
            if (q.target <= 0) {
                std::printf("  %-58s %6.2fx the speed\n", q.label, b->second / a->second);
            } else if (q.time_ratio) {
                double v = a->second / b->second;
                std::printf("  %-58s %6.2fx the time   (target <= %.2f) %s\n", q.label, v, q.target,
                            v <= q.target ? "ok" : "MISSED");
            } else {
                double v = b->second / a->second;
                std::printf("  %-58s %6.2fx the speed  (target >= %.2f) %s\n", q.label, v, q.target,
                            v >= q.target ? "ok" : "MISSED");
            }
        }
    }

private:
    std::map<std::string, double> seconds_;
};

// The main of a benchmark program: the table, then the ratios.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios(ratios);
    benchmark::Shutdown();
    return 0;
}

}  // namespace bench
