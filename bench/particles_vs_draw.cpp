// One frame's update of 1,000 live particles against drawing the same 1,000 particles with the
// game's renderer on a phone-sized software frame (the update should cost at most half the
// drawing). Counter: ratio = update / drawing (median times).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "platform/particles/system.hpp"
#include "platform/render/renderer.hpp"
#include "platform/run.hpp"
#include "ratio.hpp"

namespace {

using namespace platform::particles;

// The live particles of a system drawn as one batch, as the particle layer draws them.
class Layer : public platform::DisplayObject {
 public:
  Layer(const ParticleSystem& sys, platform::TexturePtr tex) : DisplayObject("particles"), sys_(sys), tex_(tex) {}
  void draw(platform::DrawContext& dc, const platform::Affine& t, float) override {
    std::vector<platform::TextureQuad> quads;
    for (auto& p : sys_.liveParticles()) {
      // Half the side comes from the width alone, so each quad is square: width 24 at scale 1
      // gives 12.
      const float h = static_cast<float>(p.width * p.scale / 2);
      // Read from the right: the corners turn about the particle's own centre, move to its
      // position, then take the layer's transform. Swapping the first two would swing particles
      // around the layer's origin.
      auto q = t * platform::Affine::translate(static_cast<float>(p.x), static_cast<float>(p.y)) *
               platform::Affine::rotateDegrees(static_cast<float>(p.rotation));
      quads.push_back({{q.apply(-h, -h), q.apply(h, -h), q.apply(h, h), q.apply(-h, h)},
                       {1, 1, 1, static_cast<float>(p.alpha)}});
    }
    dc.drawTextureQuads(tex_, {0, 0, tex_->width, tex_->height}, quads, platform::BlendMode::Normal,
                        platform::QuadQuality::Sprite);
  }

 private:
  // Held by reference and read afresh on each draw, so the system must outlive the last frame
  // drawn.
  const ParticleSystem& sys_;
  platform::TexturePtr tex_;
};

void BM_UpdateOf1000ParticlesAgainstDrawingThem(benchmark::State& state) {
  auto dir = std::filesystem::temp_directory_path() / ("pellomar-bench-particles-" + std::to_string(::getpid()));
  {
    platform::RuntimeOptions o;
    o.dataDir = dir.string();
    platform::Run run(o);
    auto& display = run.runtime().display();
    display.configure(320, 570);
    ParticleSystem sys;
    sys.setScreenBounds(0, 0, 320, 570);
    ParticleParams p;
    p.image = "star.png";
    p.width = p.height = 24;
    // At about 16.7 a step, 1e9 spans some 60 million steps, so age ends no particle while
    // measuring.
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
    // 70 steps of 1/60 s simulate about 1.17 s before timing starts; the fixed seed repeats the
    // same random sequence on every run.
    for (int i = 0; i < 70; ++i) sys.step(1000.0 / 60, rng);
    auto tex = std::make_shared<platform::Texture>(24, 24);
    for (auto& b : tex->rgba) b = 255;
    display.stage().insert(std::make_shared<Layer>(sys, tex));
    auto& renderer = run.runtime().renderer();
    // Only the subject moves the simulation on, so each drawing shows the state its paired update
    // has just computed.
    bench::measureRatio(state, [&] { sys.step(1000.0 / 60, rng); }, [&] { renderer.renderFrame(); });
    state.counters["live"] = static_cast<double>(sys.liveCount());
  }
  // The inner block has ended and destroyed the run by now, so its data folder is no longer in
  // use.
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UpdateOf1000ParticlesAgainstDrawingThem)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
