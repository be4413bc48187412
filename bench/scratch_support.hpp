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

#include "app/boot.hpp"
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

// A headless run of `device` started as the program starts it (the configuration script and the
// start-up script), stepped on until its menu is entered. nullptr when the menu never comes.
inline std::unique_ptr<platform::Run> bootedRun(const std::string& device, const std::string& dataDir,
                                                std::uint32_t seed) {
  platform::RuntimeOptions o;
  o.device = device;
  o.dataDir = dataDir;
  o.seed = seed;
  auto run = std::make_unique<platform::Run>(o);
  auto& rt = run->runtime();
  rt.invokeVoid([&] { app::boot(*run); });
  for (int i = 0; i < 600 && rt.scenes().currentName() != "scenes.menu"; ++i) rt.step();
  if (rt.scenes().currentName() != "scenes.menu") return nullptr;
  return run;
}

// Steps the run until `done` answers true, for at most `ms` of its clock; answers `done()`.
template <class Done>
bool stepUntil(platform::Runtime& rt, Done done, double ms) {
  const double end = rt.now() + ms;
  while (!done() && rt.now() < end) rt.step();
  return done();
}

// The first object of the tree, depth first, that `match` accepts; nullptr when none does.
template <class Match>
platform::DisplayObject* findObject(platform::DisplayObject& root, Match match) {
  if (match(root)) return &root;
  if (auto* g = root.asGroup())
    for (auto& c : g->children())
      if (auto* hit = findObject(*c, match)) return hit;
  return nullptr;
}

// A finger's phase at a point in content units, delivered in the next frame.
inline void touch(platform::Runtime& rt, platform::TouchPhase phase, int finger, platform::Point p) {
  rt.post(platform::RawTouch{phase, finger, p.x, p.y});
}

// A tap on the middle of an object.
inline void tapOn(platform::Runtime& rt, const platform::DisplayObject& o) {
  platform::Bounds b = o.contentBounds();
  platform::Point p{(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  touch(rt, platform::TouchPhase::Began, 1000, p);
  touch(rt, platform::TouchPhase::Ended, 1000, p);
}

// From the menu of a booted run through its play button (or, when the menu shows a row of
// games, the scratch game's tile) and the chooser's first picture into the game scene, as a
// player goes; false when a step of the way is missing.
inline bool enterFirstPicture(platform::Run& run) {
  auto& rt = run.runtime();
  auto& stage = rt.display().stage();
  rt.advance(2500);  // the menu's buttons have come in
  auto* play = findObject(stage, [](platform::DisplayObject& o) {
    return o.name == "playButton" || o.name == "engine_scratch";
  });
  if (!play) return false;
  tapOn(rt, *play);
  if (!stepUntil(rt, [&] { return rt.scenes().currentName() == "engines.scratch.scenes.level"; }, 3000)) return false;
  rt.advance(1000);
  auto* tile = findObject(stage, [](platform::DisplayObject& o) {
    auto* img = dynamic_cast<platform::Image*>(&o);
    return img && img->file.size() > 9 && img->file.ends_with("thumb.png");
  });
  if (!tile) return false;
  tapOn(rt, *tile);
  if (!stepUntil(rt, [&] { return rt.scenes().currentName() == "engines.scratch.scenes.game"; }, 3000)) return false;
  rt.advance(1000);
  return run.use<engines::scratch::Manager>().picture() != nullptr;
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
