// One frame with 20,000 live particles of an emitter built from a description, as the game
// runs it (the particle phase steps the emitter, the renderer draws the particle layer on the
// software renderer of the phone screen), against drawing the same 20,000 textured quads with
// plain SDL calls on an identical software renderer. The game's frame should cost at most
// 1.15 times the plain drawing.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/particles/emitter_description.hpp"
#include "platform/particles/particles_service.hpp"
#include "platform/render/renderer.hpp"
#include "ratio.hpp"
#include "scratch_support.hpp"

namespace {

Uint8 byte(double v) { return static_cast<Uint8>(std::clamp(v, 0.0, 1.0) * 255.0 + 0.5); }

void BM_DescribedEmitterFrameWith20000ParticlesAgainstPlainSdl(benchmark::State& state) {
  std::string dir = bench::freshDir("emitter");
  auto run = bench::phoneRun(dir, 11);
  auto& rt = run->runtime();
  auto& display = rt.display();
  auto& service = rt.service<platform::particles::ParticlesService>();
  // Long-lived sparks drifting slowly all over the screen, each 6 units: what a busy burst of
  // the "pieceCompleted" kind looks like, held at 20,000 at once.
  std::string error;
  auto description = platform::particles::emitterDescriptionFromJson(
      platform::Json{{"textureFileName", "tamsel/particles/pieceCompleted/particle.png"},
                     {"emissionRate", 2.0e6},
                     {"maxParticles", 20000},
                     {"life", 1.0e9},
                     {"direction", 0},
                     {"directionRange", 180},
                     {"speed", 4},
                     {"speedRange", 3},
                     {"sourceRangeX", 160},
                     {"sourceRangeY", 285},
                     {"startSize", 6},
                     {"rotationRange", 180},
                     {"rotationSpeed", 30},
                     {"startColor", {1.0, 0.85, 0.35, 0.9}},
                     {"endColor", {1.0, 0.85, 0.35, 0.9}}},
      error);
  if (!description) {
    state.SkipWithError(error.c_str());
    return;
  }
  auto emitter = std::make_shared<platform::particles::DescribedEmitter>(*description, 160, 285);
  service.addEmitter(emitter);
  for (int i = 0; i < 5 && emitter->liveCount() < 20000; ++i) rt.step();
  if (emitter->liveCount() != 20000 || !service.texture(description->textureFileName)) {
    state.SkipWithError("the emitter did not reach 20,000 live particles");
    return;
  }
  auto& renderer = rt.renderer();
  renderer.renderFrame();

  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, display.pixelWidth(), display.pixelHeight(), 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  auto image = service.texture(description->textureFileName);
  SDL_Texture* tex = SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, image->width, image->height);
  SDL_UpdateTexture(tex, nullptr, image->rgba.data(), image->width * 4);
  SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const float s = display.scale();

  auto gameFrame = [&] {
    rt.step();
    renderer.renderFrame();
  };
  auto plainFrame = [&] {
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    for (auto& p : emitter->liveParticles()) {
      float hw = static_cast<float>(p.width * p.scale) * s / 2, hh = static_cast<float>(p.height * p.scale) * s / 2;
      auto c = display.toPixels(static_cast<float>(p.x), static_cast<float>(p.y));
      float turn = static_cast<float>(p.rotation * M_PI / 180), cs = std::cos(turn), sn = std::sin(turn);
      auto at = [&](float x, float y) { return SDL_FPoint{c.x + cs * x - sn * y, c.y + sn * x + cs * y}; };
      SDL_Color col{byte(p.color.r), byte(p.color.g), byte(p.color.b), byte(p.alpha)};
      SDL_Vertex v[4] = {{at(-hw, -hh), col, {0, 0}}, {at(hw, -hh), col, {1, 0}}, {at(hw, hh), col, {1, 1}},
                         {at(-hw, hh), col, {0, 1}}};
      int idx[6] = {0, 1, 2, 0, 2, 3};
      SDL_RenderGeometry(sdl, tex, v, 4, idx, 6);
    }
  };
  bench::measureRatio(state, gameFrame, plainFrame);
  state.counters["live"] = static_cast<double>(emitter->liveCount());
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
  run.reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_DescribedEmitterFrameWith20000ParticlesAgainstPlainSdl)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
