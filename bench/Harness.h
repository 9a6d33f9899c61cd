#pragma once
// Timing for the benchmarks: each figure is measured beside its baseline in
// the same run, alternating the two, and reported as medians and a ratio.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace bench {

inline double Seconds(const std::function<void()>& fn) {
    const auto start = std::chrono::steady_clock::now();
    fn();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Pair {
    double subject;
    double baseline;
    double Ratio() const { return subject / baseline; }
};

// Runs subject and baseline alternately `runs` times (after one warm-up each).
inline Pair Compare(const std::function<void()>& subject, const std::function<void()>& baseline, int runs) {
    Seconds(subject);
    Seconds(baseline);
    std::vector<double> s, b;
    for (int i = 0; i < runs; ++i) {
        s.push_back(Seconds(subject));
        b.push_back(Seconds(baseline));
    }
    return {Median(s), Median(b)};
}

// One line of the report: figure, its time, the baseline's, the ratio and the goal.
inline bool Report(const char* figure, const char* baselineName, const Pair& p, double goal, const char* unit = "ms",
                   double scale = 1e3) {
    const bool met = p.Ratio() <= goal;
    std::printf("%-44s %10.3f %s  | %-34s %10.3f %s  | ratio %6.2f  goal <= %.2f  %s\n", figure, p.subject * scale,
                unit, baselineName, p.baseline * scale, unit, p.Ratio(), goal, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// One line of the report for a figure with a fixed limit instead of a baseline.
inline bool ReportLimit(const char* figure, double value, const char* unit, double goal) {
    const bool met = value <= goal;
    std::printf("%-44s %10.3f %s  | %-34s %10s %s  | %12s  goal <= %g %s  %s\n", figure, value, unit, "fixed limit", "",
                unit, "", goal, unit, met ? "met" : "MISSED");
    std::fflush(stdout);
    return met;
}

// Aborts the benchmark when its result is wrong: a fast wrong answer is no figure.
inline void Require(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "benchmark check failed: %s\n", what);
        std::exit(2);
    }
}

}  // namespace bench
