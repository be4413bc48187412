/*
 * Checks what each motion parameter does to a particle in flight: speed, weight, drag, fading,
 * scaling, rotation, wandering, edges and emission shapes. The tests fill in parameters, let the
 * fixture give birth to one particle, step the system and compare the resulting view with a value
 * worked out by hand. Simple parameters share one table, while those that involve randomness,
 * several particles or a path have their own tests. Screen y grows downwards and headings run
 * clockwise from straight up, so a rising particle has a falling y. Helpers that read the newest
 * particle rely on it being last in the live list.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <ostream>
#include <set>

#include "platform/particles/kit_fixture.hpp"

namespace particles_test {
namespace {

constexpr double kPi = 3.14159265358979323846;

// Gives degrees clockwise from up, in 0 to 360. Negating dy makes up positive: (0, -1) gives 0,
// (1, 0) gives 90, (0, 1) gives 180, and (-1, 0) comes out of atan2 as -90 and is lifted to 270.
double headingOf(double dx, double dy) {
  double h = std::atan2(dx, -dy) * 180 / kPi;
  return h < 0 ? h + 360 : h;
}

class Motion : public Kit {
 protected:
  // The one particle of `params` `ms` after its birth, or no value once it has ended.
  std::optional<ParticleView> after(const ParticleParams& params, double ms, double x = 500,
                                    double y = 400, double direction = 0) {
    // The id is kept because particles from earlier calls in the same test may still be alive, so
    // position in the list would not tell whether this one has ended.
    const std::uint64_t id = emitOne(params, x, y, direction).id;
    runFor(ms, 10);
    for (const auto& v : sys.liveParticles()) {
      if (v.id == id) return v;
    }
    return std::nullopt;
  }

  // Units per second, from one 10 ms step of the newest particle.
  std::pair<double, double> velocityNow() {
    // Advances the whole system by 10 ms as a side effect, so values read before the call are one
    // step old afterwards. A live particle is required, since back() on an empty list is
    // undefined, and the newest one must survive the step. The factor 100 turns units per 10 ms
    // into units per second.
    auto a = sys.liveParticles().back();
    sys.step(10, rng);
    auto b = sys.liveParticles().back();
    return {(b.x - a.x) * 100, (b.y - a.y) * 100};
  }
};

// One row of the table: `set` alters the long-lived defaults, the particle flies for `ms`, and
// `read` picks the number compared with `expected`. A tolerance of 0 demands the exact value, as
// for results held at a limit.
struct ValueCase {
  const char* name;
  std::function<void(ParticleParams&)> set;
  double ms;
  std::function<double(const ParticleView&)> read;
  double expected, tolerance;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// ValueCase; otherwise failures would print raw bytes.
void PrintTo(const ValueCase& c, std::ostream* os) { *os << c.name; }

class Value : public Motion, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(Value, ParameterKeepsItsMeaning) {
  const auto& c = GetParam();
  ParticleParams p = lasting();
  c.set(p);
  auto v = after(p, c.ms);
  // Stops here if the particle has ended, as the next line dereferences the optional.
  ASSERT_TRUE(v) << c.name;
  EXPECT_NEAR(c.read(*v), c.expected, c.tolerance) << c.name;
}

double yOf(const ParticleView& v) { return v.y; }
double alphaOf(const ParticleView& v) { return v.alpha; }
double scaleOf(const ParticleView& v) { return v.scale; }

// Weight 1 is an acceleration of 980, so a second's fall is 490 and y goes from 400 to 890; the
// tolerance of 6 covers the 4.9 that 10 ms steps can add. Speed change -1 decays the speed
// exponentially, for a path of 100 * (1 - 1/e), about 63. The fade-out delay of 505 falls inside a
// step on purpose: only the 245 ms after it may count, giving 0.755, where fading by whole steps
// would give 0.75 or 0.76.
INSTANTIATE_TEST_SUITE_P(
    Table, Value,
    ::testing::Values(
        ValueCase{"weight 1 falls 490 in a second", [](auto& p) { p.weight = 1; }, 1000, yOf,
                  890, 6},
        ValueCase{"negative weight rises", [](auto& p) { p.weight = -0.1; }, 1000, yOf, 351, 1},
        ValueCase{"speed change -1 slows to 1/e",
                  [](auto& p) { p.startSpeed = 100; p.speedChange = -1; }, 1000, yOf,
                  400 - 100 * (1 - std::exp(-1)), 0.5},
        ValueCase{"fade-in", [](auto& p) { p.startAlpha = 0; p.fadeInSpeed = 2; }, 250, alphaOf,
                  0.5, 1e-9},
        ValueCase{"fade-in stops at 1", [](auto& p) { p.startAlpha = 0.5; p.fadeInSpeed = 2; },
                  1000, alphaOf, 1, 0},
        ValueCase{"positive fade-out keeps it opaque",
                  [](auto& p) {
                    // Fading in at 2 per second reaches 1 just as the delay of 500 ms is over. The
                    // fade-out rate then takes over, but being positive it only pushes against the
                    // cap, so alpha stays at 1.
                    p.startAlpha = 0;
                    p.fadeInSpeed = 2;
                    p.fadeOutDelay = 500;
                    p.fadeOutSpeed = 0.01;
                  },
                  2000, alphaOf, 1, 0},
        ValueCase{"fade-out takes over at its delay",
                  [](auto& p) { p.fadeOutDelay = 505; p.fadeOutSpeed = -1; }, 750, alphaOf,
                  0.755, 1e-9},
        ValueCase{"start alpha above 1 counts as 1", [](auto& p) { p.alphaSpread = 0.3; }, 0,
                  alphaOf, 1, 0},
        ValueCase{"scale grows", [](auto& p) { p.startScale = 0.5; p.scaleInSpeed = 2; }, 2000,
                  scaleOf, 4.5, 1e-9},
        ValueCase{"scale stops at the maximum",
                  [](auto& p) { p.startScale = 0.5; p.scaleInSpeed = 2; p.maxScale = 3; }, 2000,
                  scaleOf, 3, 0},
        ValueCase{"start scale 0 counts as 0.0001", [](auto& p) { p.startScale = 0; }, 0, scaleOf,
                  0.0001, 0},
        ValueCase{"start scale 0 then grows",
                  [](auto& p) { p.startScale = 0; p.scaleInSpeed = 5; p.maxScale = 1; }, 100,
                  scaleOf, 0.5001, 1e-9},
        ValueCase{"rotation change", [](auto& p) { p.rotationChange = 70; }, 1000,
                  [](const ParticleView& v) { return v.rotation; }, 70, 1e-9},
        ValueCase{"colour change", [](auto& p) { p.colorChange = Color{-0.39, -0.39, -0.39}; },
                  1000, [](const ParticleView& v) { return v.color.r; }, 0.61, 1e-9}),
    [](const auto& info) {
      std::string n = info.param.name;
      // Test names may hold only letters, digits and underscores, and must stay distinct after the
      // replacement. The cast is needed because isalnum is undefined for negative char values.
      for (char& ch : n) if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

TEST_F(Motion, RotationSpreadAddsAWholeNumberFromOneToTheSpread) {
  // A spread below 1 leaves no whole number to draw, so the rotation is exactly the emitter's 90
  // plus the start rotation of 30.
  for (double spread : {0.0, 0.5}) {
    ParticleParams p = lasting();
    p.startRotation = 30;
    p.rotationSpread = spread;
    for (int i = 0; i < 10; ++i) {
      EXPECT_EQ(emitOne(p, 500, 400, 90).rotation, 120) << "spread " << spread;
    }
  }
  ParticleParams p = lasting();
  p.startRotation = 30;
  p.rotationSpread = 360;
  std::set<double> turns;
  for (int i = 0; i < 200; ++i) {
    double turn = emitOne(p, 500, 400, 90).rotation - 120;
    EXPECT_EQ(turn, std::floor(turn));
    EXPECT_GE(turn, 1);
    EXPECT_LE(turn, 360);
    turns.insert(turn);
  }
  // 200 even draws from 360 values give about 150 different ones, so 100 leaves a wide margin.
  EXPECT_GT(turns.size(), 100u);
}

// The spark set: wandering with interval 0 and amount 0 keeps the heading of the birth rotation.
TEST_F(Motion, WanderingWithoutAmountFliesStraightAlongTheBirthRotation) {
  ParticleParams p = lasting();
  p.rotationSpread = 360;
  p.startSpeed = 100;
  p.wander = true;
  for (int i = 0; i < 5; ++i) {
    sys.clear();
    // Clearing also stops the animation; without this call the next particle would never be born.
    sys.startAnimation();
    ParticleView birth = emitOne(p);
    runFor(300, 10);
    ParticleView now = sys.liveParticles().back();
    EXPECT_NEAR(std::hypot(now.x - birth.x, now.y - birth.y), 30, 1e-6);
    double h = headingOf(now.x - birth.x, now.y - birth.y);
    // The remainder folds the difference into -180 to 180, so headings of 359.9999 and 0.0001
    // count as equal.
    EXPECT_NEAR(std::remainder(h - birth.rotation, 360), 0, 1e-6);
  }
}

TEST_F(Motion, WanderingTurnsEveryIntervalAndKeepsTheSpeed) {
  ParticleParams p = lasting();
  p.startSpeed = 100;
  p.wander = true;
  p.wanderInterval = 300;
  p.wanderAmount = 60;
  ParticleView birth = emitOne(p);
  // Stops 10 ms short of the first interval of 300.
  runFor(290, 10);
  ParticleView before = sys.liveParticles().back();
  EXPECT_NEAR(before.x, birth.x, 1e-9) << "straight up until the first interval is over";
  std::set<long> headings;
  // A hundred steps make one second, enough for several intervals. Headings are stored as whole
  // thousandths of a degree so that rounding noise does not pass for a turn.
  for (int i = 0; i < 100; ++i) {
    auto [vx, vy] = velocityNow();
    EXPECT_NEAR(std::hypot(vx, vy), 100, 1e-6);
    headings.insert(std::lround(headingOf(vx, vy) * 1000));
  }
  EXPECT_GT(headings.size(), 10u);

  // An interval of 0 draws a new target every frame instead of hanging.
  p.wanderInterval = 0;
  emitOne(p);
  std::set<long> everyFrame;
  for (int i = 0; i < 10; ++i) {
    auto [vx, vy] = velocityNow();
    everyFrame.insert(std::lround(headingOf(vx, vy) * 1000));
  }
  EXPECT_EQ(everyFrame.size(), 10u);
}

TEST_F(Motion, DragAndNegativeWeightSettleIntoASteadyRise) {
  ParticleParams p = lasting();  // as the balloon show: speed 10, speed change -1.7, weight -0.1
  p.startSpeed = 10;
  p.speedChange = -1.7;
  p.weight = -0.1;
  emitOne(p, 500, 700);
  // The rise settles where drag cancels the lift: weight -0.1 accelerates by -98, and -98 / 1.7 is
  // about -57.6 per second. After nine seconds nothing is left of the start speed.
  runFor(9000, kFrame);
  auto [vx, vy] = velocityNow();
  EXPECT_NEAR(vx, 0, 1e-9);
  EXPECT_NEAR(vy, -98 / 1.7, 1.5);
}

TEST_F(Motion, SparkFadesOutAbout250msAfterBirth) {
  ParticleParams spark;
  spark.width = spark.height = 10;
  spark.fadeInSpeed = 50;
  spark.fadeOutDelay = 150;
  spark.fadeOutSpeed = -10;
  spark.lifeTime = 400;
  std::vector<DeathCause> causes;
  emitOne(spark);
  // Can only be set now, because the emitter it belongs to is created inside emitOne.
  sys.setDeathHandler("single", [&](const ParticleDeath& d) { causes.push_back(d.cause); });
  // Alpha is 1 until 150 ms and then loses 10 per second: 0.1 is left at 240 ms and nothing at
  // 250, well before the life time of 400.
  runFor(240, 10);
  EXPECT_EQ(sys.liveCount(), 1u);
  EXPECT_NEAR(sys.liveParticles()[0].alpha, 0.1, 1e-9);
  runFor(20, 10);
  EXPECT_EQ(sys.liveCount(), 0u);
  EXPECT_EQ(causes, std::vector<DeathCause>{DeathCause::fadedOut});
}

TEST_F(Motion, ScreenEdges) {
  ParticleParams up;
  // In 100 ms this covers 30 units, so a start at y 5 ends at -25, above the top edge.
  up.startSpeed = 300;
  up.lifeTime = 5000;
  EXPECT_FALSE(after(up, 100, 500, 5)) << "left through the top";

  ParticleParams still;
  still.lifeTime = 5000;
  EXPECT_TRUE(after(still, 100, 512, 768)) << "born on the bottom edge is still inside";

  ParticleParams keeps = up;
  keeps.endOutsideScreen = false;
  auto gone = after(keeps, 1000, 500, 5);
  ASSERT_TRUE(gone);
  EXPECT_LT(gone->y, -200);

  ParticleParams bouncer = up;
  bouncer.bounceVertically = true;
  auto bounced = after(bouncer, 100, 500, 5);
  ASSERT_TRUE(bounced);
  // The overshoot to -25 is mirrored to 25 rather than cut off at 0.
  EXPECT_NEAR(bounced->y, 25, 1e-6) << "reflected at the top edge";
  EXPECT_GT(velocityNow().second, 0);
  // Flying right from 1020 it would reach 1050, past the right edge at 1024.
  EXPECT_FALSE(after(bouncer, 100, 1020, 400, 90)) << "the sides still end it";

  ParticleSystem unbounded;  // no screen bounds set: no edges at all
  unbounded.startAnimation();
  ParticleParams far = up;
  unbounded.createType("t", far);
  unbounded.createEmitter("e", 500, 5, 0);
  unbounded.attach("e", "t", 1000, 1, 0);
  unbounded.startEmitter("e");
  // One second carries it to about -295, far above any screen but well within its life time.
  for (int i = 0; i < 100; ++i) unbounded.step(10, rng);
  EXPECT_EQ(unbounded.liveCount(), 1u);
}

TEST_F(Motion, LifeTimeZeroEndsInTheFirstFrame) {
  ParticleParams p;
  p.lifeTime = 0;
  emitOne(p);
  // The birth step leaves the particle alive, as emitOne checks; only the following step ends it.
  sys.step(kFrame, rng);
  EXPECT_EQ(sys.liveCount(), 0u);
}

TEST_F(Motion, LineEmissionLiesAcrossTheEmittersDirection) {
  ParticleParams p = lasting();
  p.emissionShape = EmissionShape::line;
  p.radius = 100;
  for (double direction : {0.0, 90.0}) {
    double lo = 1e9, hi = -1e9;
    for (int i = 0; i < 60; ++i) {
      auto v = emitOne(p, 500, 400, direction);
      // At direction 0 the line runs along x, at 90 along y. The other coordinate must stay on the
      // emitter exactly.
      double along = direction == 0 ? v.x : v.y;
      double across = direction == 0 ? v.y : v.x;
      EXPECT_NEAR(across, direction == 0 ? 400 : 500, 1e-9);
      lo = std::min(lo, along - (direction == 0 ? 500 : 400));
      hi = std::max(hi, along - (direction == 0 ? 500 : 400));
    }
    EXPECT_GE(lo, -100);
    EXPECT_LE(hi, 100);
    // Guards against offsets bunched near the middle: with even draws over -100 to 100, sixty in a
    // row would almost never all miss the outer 40 units.
    EXPECT_LT(lo, -60);
    EXPECT_GT(hi, 60);
  }
}

TEST_F(Motion, RingParticlesFlyOutwardsIgnoringTheEmittersTurn) {
  ParticleParams p = lasting();
  p.emissionShape = EmissionShape::ring;
  p.radius = 20;
  p.startSpeed = 100;
  p.flyOutwards = true;
  for (int i = 0; i < 10; ++i) {
    auto birth = emitOne(p, 500, 400, 45);
    EXPECT_NEAR(std::hypot(birth.x - 500, birth.y - 400), 20, 1e-9);
    double outward = headingOf(birth.x - 500, birth.y - 400);
    // The rotation is the outward heading alone; the emitter's 45 degrees must not be added.
    EXPECT_NEAR(std::remainder(birth.rotation - outward, 360), 0, 1e-9);
    auto [vx, vy] = velocityNow();
    EXPECT_NEAR(std::remainder(headingOf(vx, vy) - outward, 360), 0, 1e-6);
  }
}

TEST_F(Motion, StartValuesSpreadWithinTheirRanges) {
  ParticleParams p = lasting();
  p.startSpeed = 100;
  p.speedSpread = 200;
  p.directionSpread = 30;
  p.startScale = 0.5;
  p.scaleSpread = 1;
  // The spreads work differently: speed and scale add up to the full spread on top of the start
  // value (100 to 300, 0.5 to 1.5), while the direction spread is centred, so 30 around 90 gives
  // 75 to 105.
  for (int i = 0; i < 50; ++i) {
    auto birth = emitOne(p, 500, 400, 90);
    EXPECT_GE(birth.scale, 0.5);
    EXPECT_LE(birth.scale, 1.5);
    auto [vx, vy] = velocityNow();
    double speed = std::hypot(vx, vy);
    EXPECT_GE(speed, 100 - 1e-6);
    EXPECT_LE(speed, 300 + 1e-6);
    double h = headingOf(vx, vy);
    EXPECT_GE(h, 75 - 1e-6);
    EXPECT_LE(h, 105 + 1e-6);
  }
}

TEST_F(Motion, FacingTheMotionFollowsThePathInsteadOfRotating) {
  ParticleParams p = lasting();
  p.startSpeed = 200;
  p.weight = 0.5;
  // Must have no effect while the particle faces its motion; applied, it would turn it to 125 in
  // half a second.
  p.rotationChange = 70;
  p.faceMotion = true;
  EXPECT_NEAR(emitOne(p, 100, 100, 90).rotation, 90, 1e-9);
  runFor(500, 10);
  double rotation = sys.liveParticles().back().rotation;
  auto [vx, vy] = velocityNow();
  EXPECT_GT(rotation, 90);
  EXPECT_LT(rotation, 180);
  // The rotation is read again because velocityNow has moved the particle one step further along
  // its curve.
  EXPECT_NEAR(headingOf(vx, vy), sys.liveParticles().back().rotation, 1e-6);
}

}  // namespace
}  // namespace particles_test
