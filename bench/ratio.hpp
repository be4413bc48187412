#pragma once
// Runs a subject and its baseline alternately inside one benchmark and reports the ratio of
// their median times as the counter "ratio" (subject / baseline). Times are the CPU time of the
// running thread, so a machine shared with other work (which takes the processor away at any
// moment) lengthens neither side, and the cache it shares affects both alike. The time of an
// iteration is that of the pair, so a fast subject over a slow baseline still ends after the
// minimum time, not after thousands of slow baselines.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace bench {

// Seconds of CPU time the calling thread has used.
inline double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + t.tv_nsec * 1e-9;
}

inline void measureRatio(benchmark::State& state, const std::function<void()>& subject,
                         const std::function<void()>& baseline) {
  std::vector<double> s, b;
  for (auto _ : state) {
    const double t0 = threadSeconds();
    subject();
    const double t1 = threadSeconds();
    baseline();
    const double t2 = threadSeconds();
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
