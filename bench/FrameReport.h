// The figures of a benchmark over frames timed in a game run: each frame is
// one iteration of manual time, and the counters say the mean, our side's
// and Mesa's share, the median, the 95th percentile, how many frames went
// over the 60 fps budget and the draw calls a frame.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

inline void ReportFrames(benchmark::State& state, const std::vector<double>& totalMs,
                         const std::vector<double>& mesaMs, double drawCallsPerFrame) {
    constexpr double kBudgetMs = 1000.0 / 60.0;
    size_t i = 0;
    double total = 0, mesa = 0;
    for (auto _ : state) {
        state.SetIterationTime(totalMs[i] / 1000.0);
        total += totalMs[i], mesa += mesaMs[i];
        ++i;
    }
    std::vector<double> sorted = totalMs;
    std::sort(sorted.begin(), sorted.end());
    const double n = double(i);
    state.counters["mean_ms"] = total / n;
    state.counters["our_ms"] = (total - mesa) / n;
    state.counters["mesa_ms"] = mesa / n;
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["p95_ms"] = sorted[sorted.size() * 95 / 100];
    state.counters["budget_ms"] = kBudgetMs;
    state.counters["frames_over_budget_pct"] =
        100.0 * double(std::count_if(sorted.begin(), sorted.end(), [](double t) { return t > kBudgetMs; })) /
        double(sorted.size());
    state.counters["drawcalls"] = drawCallsPerFrame;
}
