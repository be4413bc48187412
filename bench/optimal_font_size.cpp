// The font-size search of tamsel.fonts.fonts against the baseline it replaces: sizes tried one
// by one upward from 1. Compare BM_GetOptimalSize with BM_UpwardSearch at the same box.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/display/text.hpp"
#include "platform/run.hpp"
#include "tamsel/fonts/fonts.hpp"

namespace {

struct Box {
  const char* text;
  float w, h;
};
// The promotion bar's caption, a title line and a big label.
const Box kBoxes[] = {{"MORE GAMES", 32, 480}, {"Long object Name", 256, 43}, {"Fler spel", 600, 400}};

// One run over a temporary data folder, removed at exit.
struct BenchRun {
  BenchRun() {
    char tmpl[] = "/tmp/pellomar-bench-XXXXXX";
    platform::RuntimeOptions o;
    o.dataDir = dir = mkdtemp(tmpl);
    run = std::make_unique<platform::Run>(o);
  }
  ~BenchRun() {
    run.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string dir;
  std::unique_ptr<platform::Run> run;
};

platform::Run& run() {
  static BenchRun r;
  return *r.run;
}

void BM_UpwardSearch(benchmark::State& state) {
  const Box& b = kBoxes[state.range(0)];
  std::string font = run().use<tamsel::fonts::Fonts>().defaultFont;
  for (auto _ : state) {
    int size = 1;
    for (;;) {
      auto m = platform::measureText(font, static_cast<float>(size), b.text);
      if (!(m.width < b.w && m.height < b.h)) break;
      ++size;
    }
    benchmark::DoNotOptimize(size - 1);
  }
}

void BM_GetOptimalSize(benchmark::State& state) {
  const Box& b = kBoxes[state.range(0)];
  auto& fonts = run().use<tamsel::fonts::Fonts>();
  for (auto _ : state) benchmark::DoNotOptimize(fonts.getOptimalSize(fonts.defaultFont, b.text, b.w, b.h));
}

}  // namespace

BENCHMARK(BM_UpwardSearch)->DenseRange(0, 2);
BENCHMARK(BM_GetOptimalSize)->DenseRange(0, 2);
BENCHMARK_MAIN();
