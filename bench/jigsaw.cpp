// The jigsaw's 100-piece board on a phone (software renderer):
// - building it (the board, its guides and the cut, the masks applied once into the pieces'
//   cached textures by a first frame) against decoding the same picture, masks, outline and
//   background with SDL_image;
// - a frame while one piece is dragged over the board against a frame that draws the same
//   textures with plain SDL calls on an identical software renderer.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "draw_replay.hpp"
#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"
#include "tamsel/PackageHandler.hpp"
#include "tamsel/levels/LevelsForPackages.hpp"
#include "tamsel/levels/levels.hpp"

namespace {

using engines::jigsaw_puzzle_engine::PuzzleEngine;
using platform::Json;

constexpr const char* kPkg = "pellomar_base";
constexpr int kPieces = 100;

struct Jigsaw {
  std::string dir = bench::freshDir("jigsaw");
  std::unique_ptr<platform::Run> run = bench::phoneRun(dir, 5);
  platform::GroupPtr scene;
  std::string picture;

  Jigsaw() {
    Json config = {{"levels", *run->use<tamsel::levels::LevelsForPackages>().getLevels(kPkg)}};
    auto& levels = run->use<tamsel::levels::Levels>();
    levels.init(config, *run->use<tamsel::PackageHandler>().getCurrentPackage());
    levels.setCurrentLevel(1, kPkg);
    picture = (*levels.getLevel(1, kPkg))["imagePath"].get<std::string>();
  }
  ~Jigsaw() {
    run.reset();
    std::filesystem::remove_all(dir);
  }
  tamsel::Globals& g() { return run->use<tamsel::Globals>(); }
  // The board as the gallery's host lays it out: below a title bar, above the piece bar.
  platform::GroupPtr build() {
    scene = platform::newGroup(&run->runtime().display().sceneLayer());
    const float top = g().topSide + 64;
    return run->use<PuzzleEngine>().init(*scene, picture, platform::Folder::Resource, kPieces, g().w - 16,
                                         g().h - g().h / 7 - 8 - top, 8, top, 1, true);
  }
  void tearDown() {
    run->use<PuzzleEngine>().cleanup();
    scene->removeSelf();
    scene.reset();
    run->runtime().step();
    // The next build decodes its files again, as the first visit of a level does.
    run->runtime().display().clearTextureCache();
  }
};

std::string resource(const std::string& rel) { return std::string(PELLOMAR_RESOURCE_DIR) + "/" + rel; }

void BM_JigsawBuildBoard100(benchmark::State& state) {
  Jigsaw j;
  auto& renderer = j.run->runtime().renderer();
  std::vector<std::string> files{resource(j.picture), resource(PuzzleEngine::kBackground),
                                 resource("engines/jigsaw_puzzle_engine/PuzzlePieces/100/outline.png")};
  for (int i = 1; i <= kPieces; ++i)
    files.push_back(resource("engines/jigsaw_puzzle_engine/jigsaw/100/" + std::to_string(i) + ".png"));
  auto subject = [&] {
    j.build();
    renderer.renderFrame();
    j.tearDown();
  };
  auto baseline = [&] {
    for (auto& f : files)
      if (SDL_Surface* s = IMG_Load(f.c_str())) SDL_FreeSurface(s);
  };
  subject();  // the sheet-data module and the run's other first loads are behind us
  bench::measureRatio(state, subject, baseline);
}
BENCHMARK(BM_JigsawBuildBoard100)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_JigsawFrameDraggingOnePiece(benchmark::State& state) {
  Jigsaw j;
  auto& rt = j.run->runtime();
  auto group = j.build();
  auto& renderer = rt.renderer();
  // One piece out of the bar and over the board, as a finger holds it.
  auto piece = j.run->use<PuzzleEngine>().getAllPieces()[0].image;
  platform::Point at = piece->localToContent(0, 0);
  rt.input().touch(platform::TouchPhase::Began, 1, at.x, at.y, rt.now());
  rt.input().touch(platform::TouchPhase::Moved, 1, at.x, at.y - 40, rt.now());
  rt.step();
  renderer.renderFrame();
  bench::Replay scene(rt.display());
  float dx = 0;
  auto gameFrame = [&] {
    dx = dx > 120 ? 0 : dx + 3;
    rt.input().touch(platform::TouchPhase::Moved, 1, at.x - 60 + dx, j.g().centerY, rt.now());
    rt.step();
    renderer.renderFrame();
  };
  auto plainFrame = [&] { scene.drawScene(); };
  // The board has been up for a moment, as a player sees it: the first frames of the drag
  // have passed.
  for (int i = 0; i < 3; ++i) gameFrame();
  bench::measureRatio(state, gameFrame, plainFrame);
  state.counters["scene_quads"] = static_cast<double>(scene.recorded().quads.size());
  state.counters["in_bar"] = piece->fields.value("_isInBar", true) ? 1 : 0;
  group.reset();
}
BENCHMARK(BM_JigsawFrameDraggingOnePiece)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
