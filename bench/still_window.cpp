// CPU time over wall time of the simulator window on a still menu, against a plain SDL window
// that only waits for events, both measured over the same length of wall time in one run.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>

#include "app/boot.hpp"
#include "platform/host/sdl_session.hpp"
#include "platform/host/window_host.hpp"
#include "platform/run.hpp"
#include "scratch_support.hpp"

namespace {

constexpr double kSettleMs = 3000;   // the menu's entry has played out by then
constexpr double kMeasureMs = 2000;

double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

double wallSeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The floor: a window that sleeps in SDL's event wait and draws nothing.
double plainWindowShare() {
  SDL_Window* w = SDL_CreateWindow("floor", 0, 0, 375, 667, SDL_WINDOW_HIDDEN);
  double cpu0 = cpuSeconds(), wall0 = wallSeconds();
  while (wallSeconds() - wall0 < kMeasureMs / 1000) {
    SDL_Event ev;
    SDL_WaitEventTimeout(&ev, 1000);
  }
  double share = (cpuSeconds() - cpu0) / (wallSeconds() - wall0);
  SDL_DestroyWindow(w);
  return share;
}

double stillMenuShare() {
  platform::RuntimeOptions o;
  o.window = true;
  o.silentAudio = true;  // the sound device is not what is measured
  o.dataDir = bench::freshDir("still-window", bench::memoryBackedTemp());
  double cpu0 = 0, wall0 = 0, share = 0;
  {
    platform::Run run(o);
    auto& rt = run.runtime();
    platform::host::runWindow(rt, [&] {
      app::boot(run);
      rt.timers().performWithDelay(kSettleMs, [&](platform::TimerEvent&) {
        cpu0 = cpuSeconds();
        wall0 = wallSeconds();
      });
      rt.timers().performWithDelay(kSettleMs + kMeasureMs, [&](platform::TimerEvent&) {
        share = (cpuSeconds() - cpu0) / (wallSeconds() - wall0);
        rt.quit();
      });
    });
  }
  std::filesystem::remove_all(o.dataDir);
  return share;
}

void BM_StillWindowCpuOverWallTime(benchmark::State& state) {
  platform::host::SdlSession sdl(true);
  double share = 0, floor = 0;
  for (auto _ : state) {
    floor = plainWindowShare();
    share = stillMenuShare();
  }
  state.counters["cpu_per_wall"] = share;  // target: at most 0.02 (2 % of a core)
  state.counters["floor_cpu_per_wall"] = floor;
}
BENCHMARK(BM_StillWindowCpuOverWallTime)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
