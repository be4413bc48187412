// Peak memory of a headless session through ten pictures of the scratch game, each rubbed free
// with a moving stroke and its show watched to the end. The session runs in a child process (this
// program again, with a flag) so that its peak resident set size is its own; an empty SDL
// program's peak is reported beside it.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engines/scratch/Manager.hpp"
#include "platform/particles/particles_service.hpp"
#include "platform/render/renderer.hpp"
#include "scratch_support.hpp"

namespace {

namespace fs = std::filesystem;
using engines::scratch::Manager;

std::string self;
constexpr int kPictures = 10;
constexpr int kRenderEvery = 60;   // frames: once a second of the run's clock uploads every texture in use
constexpr float kStrokeStep = 12;  // content units a finger moves in one frame

// The session's own process: answers 0 when every picture was won.
int tenPictures(const std::string& dir) {
  auto run = bench::phoneRun(dir + "/data", 11);
  auto& rt = run->runtime();
  auto& manager = run->use<Manager>();
  auto frame = [&] {
    rt.step();
    if (rt.frameCount() % kRenderEvery == 0) rt.renderer().renderFrame();
  };
  auto touch = [&](const char* phase, float x, float y) {
    platform::RawEvent e;
    e.kind = "touch";
    e.phase = phase;
    e.finger = 1;
    e.x = x;
    e.y = y;
    rt.post(e);
    frame();
  };
  int won = 0;
  for (int id = 1; id <= kPictures; ++id) {
    // Each picture gets a game layer of its own, as each game scene does.
    auto layer = platform::newGroup(&rt.display().sceneLayer());
    if (bench::showPicture(*run, layer, id).width <= 0) break;
    frame();
    // Rows one cell high, left to right then back, until the progress grid calls the win.
    platform::Bounds b = manager.picture()->contentBounds();
    float rowHeight = (b.yMax - b.yMin) / 10;
    touch("began", b.xMin + 2, b.yMin + rowHeight / 2);
    for (int row = 0; row < 10 && !manager.isWon(); ++row) {
      float y = b.yMin + rowHeight * (static_cast<float>(row) + 0.5f);
      bool right = row % 2 == 0;
      for (float t = 0; t <= 1.0f && !manager.isWon(); t += kStrokeStep / (b.xMax - b.xMin)) {
        float x = right ? b.xMin + 2 + t * (b.xMax - b.xMin - 4) : b.xMax - 2 - t * (b.xMax - b.xMin - 4);
        touch("moved", x, y);
      }
    }
    touch("ended", b.xMax - 2, b.yMax - 2);
    if (manager.isWon()) ++won;
    // The voice, the name and the show, then the next arrow: this picture goes.
    for (int i = 0; i < 6 * 60; ++i) frame();
    manager.destroy();
    layer->removeSelf();
    frame();
  }
  rt.renderer().renderFrame();
  std::ifstream status("/proc/self/status");
  std::string line, hwm;
  while (std::getline(status, line))
    if (line.rfind("VmHWM:", 0) == 0) hwm = line.substr(6);
  std::printf("won %d\nresident_textures %zu\nlog_entries %zu\nVmHWM %s\n", won, rt.renderer().residentTextures(),
              rt.log().entries().size(), hwm.c_str());
  return won == kPictures ? 0 : 3;
}

// A word's value in the child's report, 0 when absent.
double reported(const std::string& file, const std::string& word) {
  std::ifstream in(file);
  std::string w;
  double v = 0;
  while (in >> w)
    if (w == word && in >> v) return v;
  return 0;
}

void BM_PeakMemoryOfTenPictures(benchmark::State& state) {
  std::string dir = bench::freshDir("memory");
  std::string report = dir + "/report.txt";
  bench::ChildRun session, empty;
  for (auto _ : state) {
    session = bench::runChild({self, "--ten-pictures", dir}, report);
    empty = bench::runChild({self, "--empty-sdl-program"});
    state.SetIterationTime(session.seconds);
  }
  if (!session.ok) state.SkipWithError("the session did not win all ten pictures");
  state.counters["peak_mb"] = session.peakMb;
  state.counters["empty_sdl_mb"] = empty.peakMb;
  state.counters["pictures_won"] = reported(report, "won");
  state.counters["resident_textures"] = reported(report, "resident_textures");
  fs::remove_all(dir);
}
BENCHMARK(BM_PeakMemoryOfTenPictures)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-sdl-program") == 0) return bench::emptySdlProgram();
  if (argc > 2 && std::strcmp(argv[1], "--ten-pictures") == 0) return tenPictures(argv[2]);
  self = fs::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
