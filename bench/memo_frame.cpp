// One frame of the memory game scene (update and render, software renderer, phone screen) on
// its 20-card board with two cards hopping, after PLAY took the start popup away, against a frame that draws the same textures and the
// same triangles with plain SDL calls on an identical software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "app/scenes.hpp"
#include "draw_replay.hpp"
#include "engines/memo/config.hpp"
#include "engines/memo/engine.hpp"
#include "engines/memo/scenes/game.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/sound/sound.hpp"

namespace {

void BM_MemoFrameTwoCardsHopping(benchmark::State& state) {
  std::string dir = bench::freshDir("memo-frame");
  auto run = bench::phoneRun(dir, 7);
  auto& rt = run->runtime();
  auto& display = rt.display();
  run->use<tamsel::sound::Sound>().init(run->use<tamsel::configuration::App>().getSoundConfig());
  app::registerScenes(*run);
  run->use<engines::memo::Config>().setBoard(20);
  rt.scenes().gotoScene("engines.memo.scenes.game");
  rt.step();
  auto* game = dynamic_cast<engines::memo::scenes::Game*>(rt.scenes().getScene("engines.memo.scenes.game"));
  auto& engine = run->use<engines::memo::Engine>();
  if (!game || !game->popup() || engine.cards().size() != 20) {
    state.SkipWithError("no game scene with a board of 20 cards under its start popup");
    return;
  }
  game->popup()->removeSelf();
  rt.step();
  auto& renderer = rt.renderer();
  renderer.renderFrame();
  bench::Replay scene(display);

  // Two cards of different pairs hop on and on: each hop of 300 ms starts as the last ends.
  auto first = engine.cards()[0], second = engine.cards()[2];
  auto gameFrame = [&] {
    if (rt.tweens().size() == 0) {
      first->flipBack();
      second->flipBack();
    }
    rt.step();
    renderer.renderFrame();
  };
  auto plainFrame = [&] { scene.drawScene(); };
  // Pictures drawn the same way in two frames running are cached from the second on: the
  // frames measured are those of a board that has been up for a moment.
  for (int i = 0; i < 3; ++i) gameFrame();
  bench::measureRatio(state, gameFrame, plainFrame);
  gameFrame();
  plainFrame();
  state.counters["same_pixels"] = scene.samePixels(*renderer.readPixels());
  state.counters["scene_quads"] = static_cast<double>(scene.recorded().quads.size());
  state.counters["scene_polygons"] = static_cast<double>(scene.recorded().polygons.size());
  run.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_MemoFrameTwoCardsHopping)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
