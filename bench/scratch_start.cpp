// The program's start to the menu's first drawn frame, against an empty SDL program's first
// drawn frame. Each side is a fresh process that says "drawn" on its standard output the moment
// its frame is drawn; the figure is the wall time from the spawn to that line, so what either
// does afterwards (the game saves its files as it ends) is not counted. The game's side starts
// as a headless run of the program does (SDL and the image decoders up, the run, its boot, the
// first frame, the frames of its virtual clock) and draws once the menu is entered; every start
// is a first start, over a data folder of its own on the disk.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

extern char** environ;

namespace {

std::string self;
constexpr const char* kMenu = "scenes.menu";

void sayDrawn() {
  std::fputs("drawn\n", stdout);
  std::fflush(stdout);
}

int gameStart(const std::string& data, const std::string& out) {
  if (SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) return 1;
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  std::filesystem::create_directories(data);
  int rc = 1;
  {
    platform::RuntimeOptions o;
    o.device = "phone";
    o.dataDir = data;
    o.outDir = out;
    platform::Run run(o);
    auto& rt = run.runtime();
    rt.invokeVoid([&] { app::boot(run); });
    rt.step();
    rt.renderer().renderFrame();
    for (int i = 0; i < 600 && rt.scenes().currentName() != kMenu; ++i) rt.step();
    if (rt.scenes().currentName() == kMenu) {
      rt.renderer().renderFrame();
      sayDrawn();
      rc = 0;
    }
    rt.dispatchSystem(platform::SystemEvent::ApplicationExit);
  }
  IMG_Quit();
  SDL_Quit();
  return rc;
}

// SDL up, one phone-sized frame drawn off-screen.
int emptySdlProgram() {
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  sayDrawn();
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  SDL_Quit();
  return 0;
}

// Seconds from the spawn to the child's "drawn" line; a negative value when it never said it.
double untilDrawn(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  const auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  double seconds = -1;
  if (rc == 0) {
    std::string seen;
    char buf[256];
    ssize_t n;
    while (seconds < 0 && (n = read(fds[0], buf, sizeof buf)) > 0) {
      seen.append(buf, static_cast<size_t>(n));
      if (seen.find("drawn\n") != std::string::npos)
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) seconds = -1;
  }
  close(fds[0]);
  return seconds;
}

void BM_StartToMenuFirstDrawnFrame(benchmark::State& state) {
  std::string dir = bench::freshDir("start");
  int n = 0;
  bool ok = true;
  std::vector<double> game, empty;
  for (auto _ : state) {
    const std::string run = dir + "/" + std::to_string(n++);
    const double g = untilDrawn({self, "--game-start", run + "/data", run + "/out"});
    const double e = untilDrawn({self, "--empty-sdl-program"});
    ok = ok && g > 0 && e > 0;
    game.push_back(g);
    empty.push_back(e);
    state.SetIterationTime(std::max(0.0, g) + std::max(0.0, e));
    std::filesystem::remove_all(run);
  }
  if (!ok) {
    state.SkipWithError("a start never drew its menu or did not end cleanly");
  } else {
    std::sort(game.begin(), game.end());
    std::sort(empty.begin(), empty.end());
    const double mg = game[game.size() / 2], me = empty[empty.size() / 2];
    state.counters["ratio"] = mg / me;
    state.counters["subject_us"] = mg * 1e6;
    state.counters["baseline_us"] = me * 1e6;
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StartToMenuFirstDrawnFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-sdl-program") == 0) return emptySdlProgram();
  if (argc > 3 && std::strcmp(argv[1], "--game-start") == 0) return gameStart(argv[2], argv[3]);
  self = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
