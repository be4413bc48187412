#pragma once
// Runs a subject and its baseline alternately inside one benchmark and reports the ratio of
// their median times as the counter "ratio" (subject / baseline). Times are wall-clock times:
// a software frame shares its drawing with helper threads, and the time this thread spends
// waiting for them is part of the frame. The medians keep out the moments a machine shared with
// other work takes the processor away, and the cache it shares affects both sides alike. The
// time of an iteration is that of the pair, so a fast subject over a slow baseline still ends
// after the minimum time, not after thousands of slow baselines.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace bench {

inline double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline void measureRatio(benchmark::State& state, const std::function<void()>& subject,
                         const std::function<void()>& baseline) {
  std::vector<double> s, b;
  for (auto _ : state) {
    const double t0 = wallSeconds();
    subject();
    const double t1 = wallSeconds();
    baseline();
    const double t2 = wallSeconds();
    s.push_back(t1 - t0);
    b.push_back(t2 - t1);
    state.SetIterationTime(s.back() + b.back());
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
