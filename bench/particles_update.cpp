// Cost of one frame of the particle kit with 1,000 living particles, against a plain loop that
// moves the same number of particles as bare floats; the figure to watch is the ratio printed
// at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/particles/system.hpp"

namespace {

using namespace platform::particles;

constexpr int kParticles = 1000;
constexpr double kFrame = 1000.0 / 60;

// A set that exercises every per-frame rule at once and never lets a particle end.
ParticleParams busySet() {
  ParticleParams p;
  p.image = "assets/game/Particles/snowflake.png";
  p.startSpeed = 100;
  p.speedSpread = 200;
  p.speedChange = -1.7;
  p.weight = 0.1;
  p.directionSpread = 360;
  p.startAlpha = 0;
  p.fadeInSpeed = 2;
  p.fadeOutDelay = 500;
  p.fadeOutSpeed = 0.01;
  p.scaleInSpeed = 0.5;
  p.maxScale = 2;
  p.rotationSpread = 360;
  p.rotationChange = 70;
  p.wander = true;
  p.wanderInterval = 300;
  p.wanderAmount = 30;
  p.colorChange = Color{-0.01, -0.01, -0.01};
  p.lifeTime = 1e12;
  p.endOutsideScreen = false;
  return p;
}

void fill(ParticleSystem& sys, std::mt19937& rng) {
  sys.startAnimation();
  sys.createType("busy", busySet());
  sys.createEmitter("e", 512, 384, 0);
  sys.attach("e", "busy", kParticles * 1000.0, 1, 0);
  sys.startEmitter("e");
  sys.step(1, rng);
}

void ParticleUpdate(benchmark::State& state) {
  ParticleSystem sys;
  std::mt19937 rng(1);
  fill(sys, rng);
  if (sys.liveCount() != kParticles) state.SkipWithError("expected 1,000 living particles");
  for (auto _ : state) {
    sys.step(kFrame, rng);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

void ParticleDrawList(benchmark::State& state) {
  ParticleSystem sys;
  std::mt19937 rng(1);
  fill(sys, rng);
  for (auto _ : state) {
    auto views = sys.liveParticles();
    benchmark::DoNotOptimize(views.data());
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

// The floor: the same number of particles moved and written as eight floats each.
void BaselineFloatLoop(benchmark::State& state) {
  struct Bare {
    float x, y, vx, vy, rotation, scale, alpha, age;
  };
  std::vector<Bare> bare(kParticles, Bare{512, 384, 30, -40, 0, 1, 0, 0});
  const float dt = static_cast<float>(kFrame / 1000);
  for (auto _ : state) {
    for (auto& b : bare) {
      b.vy += 98 * dt;
      b.x += b.vx * dt;
      b.y += b.vy * dt;
      b.rotation += 70 * dt;
      b.scale += 0.5f * dt;
      b.alpha += 2 * dt;
      b.age += dt;
    }
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kParticles);
}

BENCHMARK(BaselineFloatLoop);
BENCHMARK(ParticleUpdate);
BENCHMARK(ParticleDrawList);

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const auto& r : runs) {
      if (r.run_type == Run::RT_Iteration && !r.error_occurred) {
        timeOf[r.benchmark_name()] = r.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> timeOf;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double base = reporter.timeOf["BaselineFloatLoop"];
  for (const char* name : {"ParticleUpdate", "ParticleDrawList"}) {
    auto it = reporter.timeOf.find(name);
    if (base > 0 && it != reporter.timeOf.end()) {
      std::printf("ratio %s / BaselineFloatLoop: %.1f\n", name, it->second / base);
    }
  }
  benchmark::Shutdown();
  return 0;
}
