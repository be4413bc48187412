// The display tree's cost against plain SDL, touch dispatch in a large tree, and the program's
// start-up against an empty SDL program.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/display/image.hpp"
#include "platform/display/shapes.hpp"
#include "platform/render/renderer.hpp"
#include "platform/run.hpp"
#include "ratio.hpp"

extern char** environ;

namespace {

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

platform::TexturePtr checker(int n) {
  auto t = std::make_shared<platform::Texture>(n, n);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      auto* p = t->pixel(x, y);
      bool on = ((x / 8) + (y / 8)) % 2;
      p[0] = on ? 250 : 30;
      p[1] = 120;
      p[2] = on ? 40 : 220;
      p[3] = 255;
    }
  return t;
}

void BM_FrameOf200Images(benchmark::State& state) {
  platform::Run run(options(tempDir("frame")));
  auto& rt = run.runtime();
  rt.display().configure(320, 570);
  auto tex = checker(64);
  auto& stage = rt.display().stage();
  for (int i = 0; i < 200; ++i) {
    auto img = std::make_shared<platform::Image>(tex, 32, 32);
    img->x = static_cast<float>(16 + (i * 37) % 290);
    img->y = static_cast<float>(16 + (i * 53) % 540);
    img->rotation = static_cast<float>(i % 7 == 0 ? 15 : 0);
    stage.insert(img);
  }
  auto& r = rt.renderer();
  r.renderFrame();  // uploads the texture once
  SDL_Renderer* sdl = r.sdl();
  SDL_Texture* plain = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 64, 64);
  SDL_UpdateTexture(plain, nullptr, tex->rgba.data(), 64 * 4);
  SDL_SetTextureBlendMode(plain, SDL_BLENDMODE_BLEND);
  float s = rt.display().scale();
  bench::measureRatio(
      state, [&] { r.renderFrame(); },
      [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        for (int i = 0; i < 200; ++i) {
          SDL_FRect dst{(16 + (i * 37) % 290 - 16) * s + rt.display().offsetX(),
                        (16 + (i * 53) % 540 - 16) * s + rt.display().offsetY(), 32 * s, 32 * s};
          SDL_RenderCopyExF(sdl, plain, nullptr, &dst, i % 7 == 0 ? 15 : 0, nullptr, SDL_FLIP_NONE);
        }
      });
  SDL_DestroyTexture(plain);
}
BENCHMARK(BM_FrameOf200Images)->UseManualTime()->Unit(benchmark::kMillisecond);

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
  rt.input().touch(platform::TouchPhase::Began, 1, x, y, 0);
  for (auto _ : state) rt.input().touch(platform::TouchPhase::Moved, 1, x, y, 0);
  benchmark::DoNotOptimize(hits);
  state.counters["objects"] = 1000;
}
BENCHMARK(BM_TouchThroughATreeOf1000Objects)->Unit(benchmark::kMicrosecond);

double spawnAndWait(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return 0;
  int status = 0;
  waitpid(pid, &status, 0);
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::string self;

void BM_StartToFirstFrame(benchmark::State& state) {
  std::string dir = tempDir("start");
  std::ofstream(dir + "/first.jsonl") << "{\"at\": 0, \"quit\": true}\n";
  std::vector<std::string> game = {PELLOMAR_BINARY, "--headless", "--script", dir + "/first.jsonl", "--out",
                                   dir + "/out", "--data", dir + "/data"};
  std::vector<std::string> empty = {self, "--empty-sdl-program"};
  bench::measureRatio(state, [&] { spawnAndWait(game); }, [&] { spawnAndWait(empty); });
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// The baseline program: SDL up, one frame drawn off-screen and read back, as the game does.
int emptySdlProgram() {
  SDL_Init(SDL_INIT_EVENTS | SDL_INIT_TIMER);
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  SDL_RenderPresent(r);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
  SDL_Quit();
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "--empty-sdl-program") == 0) return emptySdlProgram();
  self = std::filesystem::canonical("/proc/self/exe").string();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
