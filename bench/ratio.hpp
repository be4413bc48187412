#pragma once
// Runs a subject and its baseline alternately inside one benchmark and reports the ratio of
// their median times as the counter "ratio" (subject / baseline), so machine load affects both
// alike. The time of an iteration is that of the pair, so a fast subject over a slow baseline
// still ends after the minimum time, not after thousands of slow baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline void measureRatio(benchmark::State& state, const std::function<void()>& subject,
                         const std::function<void()>& baseline) {
  using clock = std::chrono::steady_clock;
  std::vector<double> s, b;
  for (auto _ : state) {
    auto t0 = clock::now();
    subject();
    auto t1 = clock::now();
    baseline();
    auto t2 = clock::now();
    double ds = std::chrono::duration<double>(t1 - t0).count();
    s.push_back(ds);
    b.push_back(std::chrono::duration<double>(t2 - t1).count());
    state.SetIterationTime(ds + b.back());
  }
  auto median = [](std::vector<double>& v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  double ms = median(s), mb = median(b);
  state.counters["ratio"] = mb > 0 ? ms / mb : 0;
  state.counters["subject_us"] = ms * 1e6;
  state.counters["baseline_us"] = mb * 1e6;
}

}  // namespace bench
