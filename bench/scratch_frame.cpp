// One frame of the scratch game with its win show flying (update and render, software renderer,
// phone screen) against a frame that draws the same textures, the same triangles and the same
// live particles with plain SDL calls on an identical software renderer.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engines/scratch/Manager.hpp"
#include "platform/particles/particles_service.hpp"
#include "platform/render/renderer.hpp"
#include "draw_replay.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

using engines::scratch::Manager;
using bench::byte;
using bench::plainTexture;

void BM_ScratchFrameWithShow(benchmark::State& state) {
  std::string dir = bench::freshDir("frame");
  auto run = bench::phoneRun(dir, 7);
  auto& rt = run->runtime();
  auto& display = rt.display();
  auto layer = platform::newGroup(&display.sceneLayer());
  bench::showPicture(*run, layer, 1);
  auto& manager = run->use<Manager>();
  auto& particles = rt.service<platform::particles::ParticlesService>();
  manager.win();
  // The voice and the name sound play before the show flies (about 4 s); the picture's tweens
  // take 3 s, so the scene stands still from then on while the particles fly.
  for (int i = 0; i < 600 && particles.system().liveCount() < 20; ++i) rt.step();
  rt.advance(500);
  bool ready = particles.system().liveCount() > 0 && manager.picture() && manager.picture()->xScale > 1.149f &&
               !(manager.cover() && manager.cover()->shown());
  if (!ready) {
    state.SkipWithError("no show flying over a still picture after the win");
    return;
  }
  auto& renderer = rt.renderer();
  renderer.renderFrame();

  // The scene's drawing (shadow, picture, title; the frame's four edges).
  bench::Replay scene(display);
  const auto& rec = scene.recorded();
  SDL_Renderer* sdl = scene.renderer();
  std::map<std::string, SDL_Texture*, std::less<>> particleTextures;
  const float s = display.scale();
  double liveSum = 0;
  int frames = 0;

  auto gameFrame = [&] {
    rt.step();
    renderer.renderFrame();
  };
  auto plainFrame = [&] {
    scene.drawScene();
    int live = 0;
    for (auto& p : particles.system().liveParticles()) {
      auto it = particleTextures.find(p.image);
      if (it == particleTextures.end()) {
        auto t = particles.texture(std::string(p.image));
        it = particleTextures.emplace(std::string(p.image), t ? plainTexture(sdl, *t) : nullptr).first;
      }
      if (!it->second) continue;
      SDL_Texture* tex = it->second;
      SDL_SetTextureBlendMode(tex,
                              p.blend == platform::particles::BlendMode::add ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
      float hw = static_cast<float>(p.width * p.scale) * s / 2, hh = static_cast<float>(p.height * p.scale) * s / 2;
      auto c = display.toPixels(static_cast<float>(p.x), static_cast<float>(p.y));
      float turn = static_cast<float>(p.rotation * M_PI / 180), cs = std::cos(turn), sn = std::sin(turn);
      auto at = [&](float x, float y) { return platform::Point{c.x + cs * x - sn * y, c.y + sn * x + cs * y}; };
      platform::Point corners[4] = {at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh)};
      bench::drawQuad(sdl, tex, {0, 0, 1, 1}, corners, {byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.alpha)});
      ++live;
    }
    liveSum += live;
    ++frames;
  };
  bench::measureRatio(state, gameFrame, plainFrame);
  // Both draw the same particles once more, to tell how far their pixels agree.
  gameFrame();
  plainFrame();
  state.counters["same_pixels"] = scene.samePixels(*renderer.readPixels());
  state.counters["particles"] = frames ? liveSum / frames : 0;
  state.counters["scene_quads"] = static_cast<double>(rec.quads.size());
  for (auto& [k, t] : particleTextures)
    if (t) SDL_DestroyTexture(t);
  run.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ScratchFrameWithShow)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
