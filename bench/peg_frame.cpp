// One frame of the peg puzzle (update and render, software renderer, phone screen) with four of
// the cat's five pieces placed, the completion shine turning behind them and the fifth piece
// dragged by a finger that moves every frame, against a frame that draws the same textures with
// plain SDL calls on an identical software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "draw_replay.hpp"
#include "engines/peg/PegPuzzleEngine.hpp"
#include "platform/display/shapes.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/sound/sound.hpp"

namespace {

// The opaque pixel of the image nearest its centre, in content units.
platform::Point opaquePoint(const platform::Image& image) {
  auto tex = image.texture();
  auto frame = image.frame();
  if (frame.empty()) frame = {0, 0, tex->width, tex->height};
  float best = 1e30f, bx = frame.w / 2.0f, by = frame.h / 2.0f;
  for (int y = 0; y < frame.h; y += 2)
    for (int x = 0; x < frame.w; x += 2)
      if (tex->pixel(frame.x + x, frame.y + y)[3] > 200) {
        float d = (x - frame.w / 2.0f) * (x - frame.w / 2.0f) + (y - frame.h / 2.0f) * (y - frame.h / 2.0f);
        if (d < best) best = d, bx = x + 0.5f, by = y + 0.5f;
      }
  return image.localToContent((bx / frame.w - image.anchorX) * image.width(),
                              (by / frame.h - image.anchorY) * image.height());
}

void BM_PegFrameShineTurningOnePieceDragged(benchmark::State& state) {
  std::string dir = bench::freshDir("peg-frame");
  auto run = bench::phoneRun(dir, 5);
  auto& rt = run->runtime();
  auto& display = rt.display();
  auto& g = run->use<tamsel::Globals>();
  run->use<tamsel::sound::Sound>().init(run->use<tamsel::configuration::App>().getSoundConfig());
  auto host = platform::newGroup(&display.sceneLayer());
  platform::newRect(host.get(), g.centerX, g.centerY, g.w, g.h)->setFillColor(0.95f, 0.94f, 0.9f);
  auto engine = engines::peg::PegPuzzleEngine::create(*run, "cat", {}, host);
  engine->create(g.w, 0.75f * g.h, g.centerX, 0.375f * g.h);
  engine->start();
  bench::stepUntil(rt, [] { return false; }, 1500);
  if (engine->piecesStarted.size() != 5) {
    state.SkipWithError("the cat did not break apart into five pieces");
    return;
  }
  for (size_t i = 0; i + 1 < engine->piecesStarted.size(); ++i) {
    auto& piece = *engine->piecesStarted[i];
    piece.resizeToTargetSize();
    piece.setPosition(piece.targetX, piece.targetY, true);
    piece.complete();
  }
  engine->onPuzzleCompletion();
  auto dragged = engine->piecesStarted.back();
  platform::Point at = opaquePoint(*dragged->image);
  bench::touch(rt, platform::TouchPhase::Began, 1, at);
  rt.step();
  if (dragged->image->parent() != dragged->frontGroup.get()) {
    state.SkipWithError("the fifth piece was not taken by the finger");
    return;
  }
  auto& renderer = rt.renderer();
  renderer.renderFrame();
  bench::Replay scene(display);

  int frame = 0;
  auto pegFrame = [&] {
    ++frame;
    bench::touch(rt, platform::TouchPhase::Moved, 1, {at.x - 40 + (frame % 20) * 2.0f, at.y + (frame % 10)});
    rt.step();
    renderer.renderFrame();
  };
  auto plainFrame = [&] { scene.drawScene(); };
  bench::measureRatio(state, pegFrame, plainFrame);
  state.counters["scene_quads"] = static_cast<double>(scene.recorded().quads.size());
  engine->destroy();
  run.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PegFrameShineTurningOnePieceDragged)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
