// One frame's update of 1,000 live particles against drawing the same 1,000 particles with
// plain SDL calls on the software renderer (the update should cost at most half the drawing).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <random>

#include "platform/particles/system.hpp"
#include "ratio.hpp"

namespace {

void BM_UpdateOf1000ParticlesAgainstDrawingThem(benchmark::State& state) {
  using namespace platform::particles;
  ParticleSystem sys;
  sys.setScreenBounds(0, 0, 320, 570);
  ParticleParams p;
  p.image = "star.png";
  p.width = p.height = 24;
  p.lifeTime = 1e9;
  p.startSpeed = 40;
  p.directionSpread = 360;
  p.rotationChange = 90;
  p.endOutsideScreen = false;
  p.bounceVertically = true;
  sys.createType("t", p);
  sys.createEmitter("e", 160, 285, 0);
  sys.attach("e", "t", 1000, 1000, 0);
  sys.startAnimation();
  sys.startEmitter("e");
  std::mt19937 rng(3);
  for (int i = 0; i < 70; ++i) sys.step(1000.0 / 60, rng);

  SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, 750, 1334, 32, SDL_PIXELFORMAT_ABGR8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surf);
  SDL_Texture* tex = SDL_CreateTexture(r, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, 24, 24);
  std::vector<Uint32> white(24 * 24, 0xffffffffu);
  SDL_UpdateTexture(tex, nullptr, white.data(), 24 * 4);
  SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  const float s = 750.0f / 320.0f;
  bench::measureRatio(
      state, [&] { sys.step(1000.0 / 60, rng); },
      [&] {
        for (auto& v : sys.liveParticles()) {
          SDL_FRect dst{static_cast<float>(v.x - 12) * s, static_cast<float>(v.y - 12) * s, 24 * s, 24 * s};
          SDL_SetTextureAlphaMod(tex, static_cast<Uint8>(v.alpha * 255));
          SDL_RenderCopyExF(r, tex, nullptr, &dst, v.rotation, nullptr, SDL_FLIP_NONE);
        }
      });
  state.counters["live"] = static_cast<double>(sys.liveCount());
  SDL_DestroyTexture(tex);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(surf);
}
BENCHMARK(BM_UpdateOf1000ParticlesAgainstDrawingThem)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
