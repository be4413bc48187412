#pragma once
// What the scratch game's benchmarks share: a headless phone run configured as at start-up, the
// picture built as the game scene builds it, and child processes timed or weighed from outside.
#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/config.hpp"
#include "engines/scratch/Manager.hpp"
#include "engines/scratch/engine.hpp"
#include "platform/run.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/ui/ui.hpp"

extern char** environ;

namespace bench {

// A folder for temporary files that lives in memory (/dev/shm) where there is one, else the
// system's temporary folder.
inline std::string memoryBackedTemp() {
  std::error_code ec;
  return std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
             ? "/dev/shm"
             : std::filesystem::temp_directory_path().string();
}

// A fresh folder for one benchmark under `base` (default: the system's temporary folder),
// emptied if an earlier run left it.
inline std::string freshDir(const std::string& tag, std::string base = "") {
  namespace fs = std::filesystem;
  if (base.empty()) base = fs::temp_directory_path().string();
  auto p = fs::path(base) / ("pellomar-bench-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p.string();
}

// A headless phone run (750 x 1334) over the game's own resources, configured as at start-up.
inline std::unique_ptr<platform::Run> phoneRun(const std::string& dataDir, std::uint32_t seed) {
  platform::RuntimeOptions o;
  o.device = "phone";
  o.dataDir = dataDir;
  o.seed = seed;
  auto run = std::make_unique<platform::Run>(o);
  app::runConfig(*run);
  run->use<tamsel::ui::UI>().refreshGlobalScreenCoordinates();
  return run;
}

// Builds picture `scratchId` (from 1) inside `layer` in the game's play area, w - 112 by 0.8 h.
// A size of 0 x 0 when the picture is missing.
inline engines::scratch::ShownSize showPicture(platform::Run& run, const platform::GroupPtr& layer, int scratchId) {
  auto& g = run.use<tamsel::Globals>();
  auto pack = run.use<engines::scratch::Engine>().level(scratchId);
  if (!pack) return {};
  return run.use<engines::scratch::Manager>().initWithScratchPack(layer, *pack, g.w - 112, 0.8f * g.h);
}

// What a finished child process cost.
struct ChildRun {
  bool ok = false;     // started and exited with status 0
  double seconds = 0;  // wall time from the spawn to its exit
  double peakMb = 0;   // its peak resident set size
};

// Runs a program to its end, its standard output into `stdoutFile` when one is given.
inline ChildRun runChild(const std::vector<std::string>& args, const std::string& stdoutFile = "") {
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdoutFile.empty())
    posix_spawn_file_actions_addopen(&actions, 1, stdoutFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ChildRun out;
  auto t0 = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return out;
  int status = 0;
  struct rusage usage {};
  // wait4 answers this child's own peak, where RUSAGE_CHILDREN would keep the largest of all.
  if (wait4(pid, &status, 0, &usage) != pid) return out;
  out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  out.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
  out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return out;
}

// The baseline program: SDL up, one phone-sized frame drawn off-screen, as the game's headless
// run draws its first frame.
inline int emptySdlProgram() {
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

}  // namespace bench
