// The program's start to the first frame of its menu in a headless run, against an empty SDL
// program's first frame. The virtual clock runs as fast as the program can, so the figure is the
// wall time from the spawn to the exit of a run whose script quits once the menu is entered: the
// run then takes one more frame and ends as the system would end it.
//
// The run's folders lie in memory where the machine offers it: the exit saves two small files,
// each flushed to the disk before it replaces the old one. That comes after the menu's first
// frame, and the disk's flush latency (3 to 15 ms apiece here) would drown the figure.
#include <benchmark/benchmark.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

std::string self;
constexpr const char* kMenu = "scenes.menu";

std::vector<std::string> game(const std::string& dir, const std::string& script, const std::string& data) {
  return {PELLOMAR_BINARY, "--headless", "--script", script, "--out", dir + "/out", "--data", data};
}

// When the menu is entered (ms on the run's clock) in a run of a few seconds; none when never.
std::optional<double> menuEntry(const std::string& dir) {
  std::string script = dir + "/probe.jsonl";
  std::ofstream(script) << "{\"at\": 3000, \"quit\": true}\n";
  if (!bench::runChild(game(dir, script, dir + "/probe-data")).ok) return std::nullopt;
  std::ifstream in(dir + "/out/events.jsonl");
  std::string line;
  while (std::getline(in, line)) {
    auto e = platform::parseJson(line);
    if (e && e->value("kind", "") == "scene" && e->value("name", "") == kMenu) return e->value("t", 0.0);
  }
  return std::nullopt;
}

void BM_StartToMenuFirstFrame(benchmark::State& state) {
  std::string dir = bench::freshDir("start", bench::memoryBackedTemp());
  auto entry = menuEntry(dir);
  if (!entry) {
    state.SkipWithError("the program never enters its menu");
    std::filesystem::remove_all(dir);
    return;
  }
  std::string script = dir + "/menu.jsonl";
  std::ofstream(script) << "{\"at\": " << *entry << ", \"quit\": true}\n";
  // Every start is a first start, over a data folder of its own.
  int n = 0;
  bool ok = true;
  bench::measureRatio(
      state, [&] { ok = bench::runChild(game(dir, script, dir + "/data-" + std::to_string(n++))).ok && ok; },
      [&] {
        bench::runChild({self, "--empty-sdl-program"});
      });
  if (!ok) state.SkipWithError("a start did not end cleanly");
  state.counters["menu_at_ms"] = *entry;
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToMenuFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-sdl-program") == 0) return bench::emptySdlProgram();
  self = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
