// Touch dispatch in a large display tree.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "platform/display/shapes.hpp"
#include "platform/run.hpp"

namespace {

// The process id keeps the folders of benchmarks running at the same time apart.
std::string tempDir(const std::string& tag) {
  auto p = std::filesystem::temp_directory_path() / ("pellomar-bench-" + tag + "-" + std::to_string(::getpid()));
  std::filesystem::create_directories(p);
  return p.string();
}

platform::RuntimeOptions options(const std::string& dir) {
  platform::RuntimeOptions o;
  o.dataDir = dir;
  return o;
}

void BM_TouchThroughATreeOf1000Objects(benchmark::State& state) {
  platform::Run run(options(tempDir("touch")));
  auto& rt = run.runtime();
  auto& stage = rt.display().stage();
  int hits = 0;
  for (int g = 0; g < 50; ++g) {
    auto group = platform::newGroup(&stage);
    group->x = static_cast<float>(g % 5) * 10;
    for (int i = 0; i < 19; ++i) {
      auto r = platform::newRect(group.get(), static_cast<float>(i * 15), static_cast<float>(g * 10), 12, 8);
      r->addEventListener(platform::EventType::Touch, [&](platform::Event&) { ++hits; return false; });
    }
  }
  float x = 150, y = 240;
  // The touch begins once, outside the timing; each iteration then sends one move with the same id
  // and position, so the input never varies between iterations.
  rt.input().touch(platform::TouchPhase::Began, 1, x, y, 0);
  for (auto _ : state) rt.input().touch(platform::TouchPhase::Moved, 1, x, y, 0);
  benchmark::DoNotOptimize(hits);
  // 50 groups plus 50 * 19 = 950 rectangles. The figure is fixed, not counted, so it has to change
  // with the loop bounds.
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_TouchThroughATreeOf1000Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

// Initialize takes the flags it knows out of argv; whatever remains is ignored and the benchmarks
// still run.
int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
