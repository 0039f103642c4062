// Ratios of a benchmark program's figures to their peer baselines, printed after
// the usual table. Every figure is measured in the same run as its baseline, so
// the ratio is what to read; the absolute times depend on the machine. With
// --benchmark_repetitions=N the ratios are of the median times. A program exits
// non-zero when a target is missed or a case a ratio reads failed, so that a
// script running the benches sees it.
#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

// One line of the summary: how many times faster `ours` runs than `baseline`
// (the baseline's time per iteration over ours: above 1 is faster), or, with
// `time_ratio`, ours as a multiple of the other's time (below `target` is good).
// A target of 0 shows the ratio (of speed, or with `time_ratio` of time)
// without one. With `per` naming a counter of ours' case the line is not a
// ratio but a cost per unit: (ours - baseline) / the counter's value in
// microseconds, at most `target` (shown without one at 0; e.g. the time an actor adds to a frame, from
// the frame with N actors and the one without, N as the case counted it).
struct Ratio {
    const char* label;
    std::string ours;
    std::string baseline;
    double target;
    bool time_ratio = false;
    std::string per = {};
    // A counter of ours' case shown after the figure (e.g. which path its
    // frames took); empty: none.
    std::string shown = {};
};

// A figure a program measures outside the benchmark's times (e.g. a peak
// resident size), printed and counted with the ratios: `value` at most
// `target` ("<= target"), in `unit` ("x the memory"), with a note after it.
struct Figure {
    const char* label;
    double value;
    double target;
    const char* unit;
    std::string note = {};
};

// The digits a figure is shown with: two, or as many more as it takes for a
// figure that missed its target not to read as the target itself (1.2004
// against <= 1.20 reads "1.2004", never "1.20 ... MISSED").
inline int ShownDigits(double value, double target, bool ok) {
    int digits = 2;
    if (ok || target <= 0) return digits;
    char a[32], b[32];
    for (; digits < 6; ++digits) {
        std::snprintf(a, sizeof a, "%.*f", digits, value);
        std::snprintf(b, sizeof b, "%.*f", digits, target);
        if (std::strcmp(a, b) != 0) break;
    }
    return digits;
}

// Which time the ratios are read from: the wall clock, or the processor time
// of the thread that runs the benchmark (steadier on a loaded machine, and
// what a frame costs the thread that makes it).
enum class Time { Real, Processor };

class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(Time time = Time::Real) : time_(time) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        const bool cpu = time_ == Time::Processor;
        for (const Run& r : runs) {
            if (r.error_occurred) failed_.insert(r.run_name.str());
            if (r.error_occurred || r.iterations <= 0) continue;
            // With repetitions the aggregates come under the same name: their
            // counters are the mean, median, deviation and variation of the
            // runs' (the last, cv, is 0 for a count that never changes).
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                for (const auto& [counter, value] : r.counters) counters_[r.run_name.str()][counter] = value;
            if (r.run_type == Run::RT_Iteration) {
                const double t = cpu ? r.cpu_accumulated_time : r.real_accumulated_time;
                seconds_[r.run_name.str()].push_back(t / double(r.iterations));
            } else if (r.aggregate_name == "median" && r.aggregate_unit == benchmark::kTime) {
                // --benchmark_report_aggregates_only: the repetitions come as their median
                medians_[r.run_name.str()] = (cpu ? r.GetAdjustedCPUTime() : r.GetAdjustedRealTime()) /
                                             benchmark::GetTimeUnitMultiplier(r.time_unit);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints the ratios; returns how many missed their target or read a
    // failed case. A line whose cases did not run (a filter) is left out.
    int PrintRatios(const std::vector<Ratio>& ratios, const std::vector<Figure>& figures = {}) const {
        std::printf("\nRatios (same run, %s):\n", time_ == Time::Processor ? "processor time" : "real time");
        int missed = 0;
        for (const Ratio& q : ratios) {
            if (failed_.count(q.ours) || failed_.count(q.baseline)) {
                std::printf("  %-58s FAILED (%s did not run to its end)\n", q.label,
                            failed_.count(q.ours) ? q.ours.c_str() : q.baseline.c_str());
                ++missed;
                continue;
            }
            const double a = Median(q.ours), b = Median(q.baseline);
            if (a <= 0 || b <= 0) continue;
            bool ok = true;
            if (!q.per.empty()) {
                const double units = Counter(q.ours, q.per);
                if (units <= 0) continue;
                const double v = (a - b) / units * 1e6;
                if (q.target <= 0) {
                    std::printf("  %-58s %6.2f us      (%g %s)\n", q.label, v, units, q.per.c_str());
                    continue;
                }
                ok = v <= q.target;
                std::printf("  %-58s %6.*f us      (target <= %.2f) %s   (%g %s)", q.label,
                            ShownDigits(v, q.target, ok), v, q.target, ok ? "ok" : "MISSED", units, q.per.c_str());
            } else if (q.target <= 0 && q.time_ratio) {
                std::printf("  %-58s %6.2fx the time", q.label, a / b);
            } else if (q.target <= 0) {
                std::printf("  %-58s %6.2fx the speed", q.label, b / a);
            } else if (q.time_ratio) {
                const double v = a / b;
                ok = v <= q.target;
                std::printf("  %-58s %6.*fx the time   (target <= %.2f) %s", q.label, ShownDigits(v, q.target, ok), v,
                            q.target, ok ? "ok" : "MISSED");
            } else {
                const double v = b / a;
                ok = v >= q.target;
                std::printf("  %-58s %6.*fx the speed  (target >= %.2f) %s", q.label, ShownDigits(v, q.target, ok), v,
                            q.target, ok ? "ok" : "MISSED");
            }
            if (!q.shown.empty()) std::printf("   (%s %.3g)", q.shown.c_str(), Counter(q.ours, q.shown));
            std::printf("\n");
            missed += ok ? 0 : 1;
        }
        for (const Figure& f : figures) {
            const bool ok = f.value <= f.target;
            std::printf("  %-58s %6.*fx %s (target <= %.2f) %s   %s\n", f.label, ShownDigits(f.value, f.target, ok),
                        f.value, f.unit, f.target, ok ? "ok" : "MISSED", f.note.c_str());
            missed += ok ? 0 : 1;
        }
        if (missed) std::printf("%d target%s missed or failed\n", missed, missed == 1 ? "" : "s");
        return missed;
    }

private:
    double Counter(const std::string& run, const std::string& counter) const {
        auto it = counters_.find(run);
        if (it == counters_.end()) return 0;
        auto c = it->second.find(counter);
        return c == it->second.end() ? 0 : double(c->second);
    }
    // The median time per iteration over the repetitions (--benchmark_repetitions).
    double Median(const std::string& name) const {
        auto it = seconds_.find(name);
        if (it == seconds_.end() || it->second.empty()) {
            auto m = medians_.find(name);
            return m == medians_.end() ? 0 : m->second;
        }
        std::vector<double> v = it->second;
        std::sort(v.begin(), v.end());
        const size_t m = v.size() / 2;
        return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
    }
    Time time_;
    std::map<std::string, std::vector<double>> seconds_;
    std::map<std::string, double> medians_;
    std::set<std::string> failed_;
    std::map<std::string, std::map<std::string, benchmark::Counter>> counters_;
};

// The main of a benchmark program: the table, then the ratios and the figures
// `more` gives once the cases ran. Exits 2 when a target was missed or a case
// a ratio reads failed.
inline int RunWithRatios(int argc, char** argv, const std::vector<Ratio>& ratios, Time time = Time::Real,
                         const std::function<std::vector<Figure>()>& more = {}) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter(time);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const int missed = reporter.PrintRatios(ratios, more ? more() : std::vector<Figure>{});
    benchmark::Shutdown();
    return missed ? 2 : 0;
}

}  // namespace bench
