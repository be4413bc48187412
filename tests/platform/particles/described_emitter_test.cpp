/*
 * Checks how emitter descriptions are read from JSON and how an emitter built from one behaves
 * over time. The emitter tests turn a literal into a description, construct a DescribedEmitter,
 * advance it in fixed steps and read its live particles or its emitting and finished states. The
 * random generator starts from a fixed seed, so a failure repeats. Expected counts are rate times
 * emitting time, so changing a duration or rate changes the number to expect.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/particles/described_emitter.hpp"

namespace {

using namespace platform::particles;
using platform::Json;

// A failed parse is recorded without aborting, and the default description is returned so that the
// caller never dereferences an empty optional.
EmitterDescription described(const char* json) {
  std::string error;
  auto d = emitterDescriptionFromJson(Json::parse(json), error);
  EXPECT_TRUE(d) << error;
  return d.value_or(EmitterDescription{});
}

// Takes whole steps only, so an `ms` that is no multiple of `dt` overshoots. The 1e-9 slack keeps
// rounding in the summed `t` from adding a step: 1000 ms in steps of 1000/60 must be 60 steps, not
// 61.
void run(DescribedEmitter& e, double ms, std::mt19937& rng, double dt = 10) {
  for (double t = 0; t < ms - 1e-9; t += dt) e.step(dt, rng);
}

TEST(EmitterDescriptionJson, ReadsItsKeysAndKeepsDefaultsForTheRest) {
  auto d = described(R"({"textureFileName": "tamsel/particles/stars/star.png", "duration": 500,
    "emissionRate": 40, "maxParticles": 30, "life": 800, "lifeRange": 100,
    "direction": 90, "directionRange": 20, "speed": 120, "speedRange": 10,
    "gravityX": 1, "gravityY": 200, "sourceRangeX": 5, "sourceRangeY": 6,
    "startSize": 10, "startSizeRange": 1, "endSize": 30, "endSizeRange": 2,
    "rotation": 45, "rotationRange": 3, "rotationSpeed": 90, "rotationSpeedRange": 4,
    "startColor": [1, 0, 0, 1], "startColorRange": [0.1, 0, 0, 0],
    "endColor": [0, 0, 1, 0], "endColorRange": [0, 0, 0.1, 0], "blendMode": "add"})");
  EXPECT_EQ(d.textureFileName, "tamsel/particles/stars/star.png");
  EXPECT_EQ(d.duration, 500);
  EXPECT_EQ(d.emissionRate, 40);
  EXPECT_EQ(d.maxParticles, 30);
  EXPECT_EQ(d.lifeRange, 100);
  EXPECT_EQ(d.directionRange, 20);
  EXPECT_EQ(d.gravityY, 200);
  EXPECT_EQ(d.sourceRangeY, 6);
  EXPECT_EQ(d.endSize, 30);
  EXPECT_EQ(d.rotationSpeedRange, 4);
  EXPECT_EQ(d.startColor, (ColorAlpha{1, 0, 0, 1}));
  EXPECT_EQ(d.endColorRange.b, 0.1);
  EXPECT_EQ(d.blendMode, BlendMode::add);

  auto plain = described("{}");
  EXPECT_EQ(plain.duration, -1);
  EXPECT_EQ(plain.maxParticles, 100);
  EXPECT_EQ(plain.endSize, -1);
  EXPECT_EQ(plain.blendMode, BlendMode::normal);
}

TEST(EmitterDescriptionJson, BadInputIsRefusedNamingTheKey) {
  // In order: a misspelt key, a fractional count, a count too large, a negative life, a colour
  // without alpha, wrong types for two keys, and a top level that is no object.
  for (const char* json : {R"({"maxParticle": 3})", R"({"maxParticles": 2.5})",
                           R"({"maxParticles": 1e9})", R"({"life": -1})",
                           R"({"startColor": [1, 1, 1]})", R"({"blendMode": 1})",
                           R"({"textureFileName": 4})", R"([1])"}) {
    std::string error;
    EXPECT_FALSE(emitterDescriptionFromJson(Json::parse(json), error)) << json;
    EXPECT_FALSE(error.empty()) << json;
  }
  std::string error;
  emitterDescriptionFromJson(Json::parse(R"({"speed": "fast"})"), error);
  EXPECT_NE(error.find("\"speed\""), std::string::npos) << error;
}

TEST(DescribedEmitter, EmitsForItsDurationThenFinishesWhenTheLastParticleEnds) {
  std::mt19937 rng(3);
  // 100 per second for 500 ms makes 50 particles. At 1000 ms even the first is younger than its
  // life of 1000, so all 50 still count.
  DescribedEmitter e(described(R"({"duration": 500, "emissionRate": 100, "life": 1000})"), 50, 60);
  EXPECT_TRUE(e.emitting());
  run(e, 1000, rng, 1000.0 / 60);
  EXPECT_EQ(e.liveCount(), 50u);
  EXPECT_FALSE(e.emitting());
  EXPECT_FALSE(e.finished());
  // The last birth is near 500 ms and its end near 1500, so 1600 ms in total is enough.
  run(e, 600, rng);
  EXPECT_TRUE(e.finished());

  e.start();
  run(e, 100, rng);
  EXPECT_EQ(e.liveCount(), 10u) << "a start begins the emission anew";
  e.stop();
  run(e, 100, rng);
  EXPECT_EQ(e.liveCount(), 10u);
  EXPECT_FALSE(e.emitting());
}

TEST(DescribedEmitter, EndlessEmissionIsCappedByMaxParticles) {
  std::mt19937 rng(3);
  DescribedEmitter endless(described(R"({"emissionRate": 10, "life": 100000})"));
  run(endless, 2000, rng);
  EXPECT_EQ(endless.liveCount(), 20u);
  EXPECT_TRUE(endless.emitting());

  // Uncapped, 1000 per second for 500 ms would give 500.
  DescribedEmitter capped(described(R"({"emissionRate": 1000, "maxParticles": 5})"));
  run(capped, 500, rng);
  EXPECT_EQ(capped.liveCount(), 5u);
}

TEST(DescribedEmitter, ParticlesMoveAndBlendFromStartToEndOverTheirLife) {
  std::mt19937 rng(3);
  DescribedEmitter e(described(R"({"textureFileName": "tamsel/particles/p/dot.png",
    "duration": 10, "emissionRate": 100, "life": 1000, "direction": 90, "speed": 100,
    "gravityY": 100, "startSize": 10, "endSize": 30, "rotationSpeed": 90,
    "startColor": [1, 0, 0, 1], "endColor": [0, 0, 1, 0], "blendMode": "add"})"), 200, 300);
  // One 10 ms step covers the whole duration and yields exactly one particle; the next 500 ms
  // bring it to half its life.
  run(e, 10, rng);
  ASSERT_EQ(e.liveCount(), 1u);
  run(e, 500, rng);
  auto v = e.liveParticles().at(0);
  EXPECT_EQ(v.image, "tamsel/particles/p/dot.png");
  EXPECT_EQ(v.blend, BlendMode::add);
  EXPECT_NEAR(v.x, 250, 1e-9) << "direction 90 is to the right";
  // Stepping by 10 ms may miss the exact parabola by 0.5 * 100 * 0.5 * 0.01 = 0.25, hence the
  // tolerance of 0.3.
  EXPECT_NEAR(v.y, 300 + 0.5 * 100 * 0.25, 0.3) << "pulled down by gravity";
  EXPECT_NEAR(v.width, 20, 1e-9);
  EXPECT_NEAR(v.rotation, 45, 1e-9);
  EXPECT_NEAR(v.color.r, 0.5, 1e-9);
  EXPECT_NEAR(v.color.b, 0.5, 1e-9);
  EXPECT_NEAR(v.alpha, 0.5, 1e-9);
}

TEST(DescribedEmitter, LaterParticlesAreBornAroundTheNewPoint) {
  std::mt19937 rng(3);
  DescribedEmitter e(described(R"({"emissionRate": 100, "sourceRangeX": 4, "life": 5000})"));
  e.moveTo(100, 100);
  run(e, 50, rng);
  e.moveTo(700, 500);
  // A refused move must leave the earlier point in force, because the next five births are
  // expected at (700, 500).
  EXPECT_FALSE(e.moveTo(NAN, 0));
  run(e, 50, rng);
  auto live = e.liveParticles();
  ASSERT_EQ(live.size(), 10u);
  for (std::size_t i = 0; i < live.size(); ++i) {
    // Particles are listed oldest first, five from each 50 ms run. The first five must not follow
    // the emitter to its new point.
    double x0 = i < 5 ? 100 : 700, y0 = i < 5 ? 100 : 500;
    EXPECT_LE(std::fabs(live[i].x - x0), 4) << i;
    EXPECT_EQ(live[i].y, y0) << i;
  }
}

}  // namespace
