/*
 * Drives the particle system's touch entry point and checks which particles are asked, in what
 * order, and what follows when a handler ends one. Handlers made by poppable() write ids and
 * phases into the fixture's vectors, and the death handlers append to deaths. The tests then
 * compare those records with the return value of touch() and with the live count.
 */
#include <gtest/gtest.h>

#include "platform/particles/kit_fixture.hpp"

namespace particles_test {
namespace {

class Touch : public Kit {
 protected:
  // Pop handlers as the win show uses them: every phase over a figure ends it.
  ParticleParams poppable(bool handled) {
    ParticleParams p = lasting();
    p.width = 40;
    p.height = 20;
    // The handler captures this, so the parameters must not be used after the fixture is gone. The
    // flag only sets the answer: the particle ends in either case, even when touch() reports
    // nothing handled.
    p.onTouch = [this, handled](ParticleTouch& t) {
      touched.push_back(t.particleId);
      phases.emplace_back(platform::toString(t.phase));
      t.end = true;
      return handled;
    };
    return p;
  }

  std::vector<std::uint64_t> touched;
  std::vector<std::string> phases;
  std::vector<ParticleDeath> deaths;
};

TEST_F(Touch, HitRadiusIsHalfTheLargerSideTimesTheScale) {
  ParticleParams p = poppable(true);
  // Replaces the popping handler with one that leaves t.end alone, so the first particle is still
  // there for the second half.
  p.onTouch = [this](ParticleTouch& t) {
    touched.push_back(t.particleId);
    return true;
  };
  emitOne(p, 500, 400);
  // The larger side is 40, so the radius is 20: 19 to the right hits, 21 below misses.
  EXPECT_TRUE(sys.touch(519, 400, platform::TouchPhase::Began));
  EXPECT_FALSE(sys.touch(500, 421, platform::TouchPhase::Moved));
  EXPECT_EQ(touched.size(), 1u);

  p.startScale = 2;
  emitOne(p, 500, 400);  // a second, larger particle over the first
  // At scale 2 the radius is 40, so 39 below reaches the new particle but not the first one.
  EXPECT_TRUE(sys.touch(500, 439, platform::TouchPhase::Moved));
  EXPECT_EQ(touched.size(), 2u);
  EXPECT_EQ(sys.liveCount(), 2u) << "a handler that does not end the particle keeps it";
}

TEST_F(Touch, EndingATouchedParticleReportsItsDeathAtOnce) {
  ParticleParams p = poppable(false);
  p.startSpeed = 100;
  emitOne(p, 500, 400);
  sys.setDeathHandler("single", [&](const ParticleDeath& d) { deaths.push_back(d); });
  runFor(100, 10);  // now at (500, 390)
  EXPECT_FALSE(sys.touch(500, 392, platform::TouchPhase::Moved));
  EXPECT_EQ(phases, std::vector<std::string>{"moved"});
  EXPECT_EQ(sys.liveCount(), 0u);
  // No step runs between the touch and this check, so the report has to come from inside touch()
  // itself.
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].cause, DeathCause::touched);
  EXPECT_NEAR(deaths[0].y, 390, 1e-9);
  EXPECT_EQ(deaths[0].typeName, "one");

  EXPECT_FALSE(sys.touch(500, 392, platform::TouchPhase::Ended));
  runFor(100, 10);
  EXPECT_EQ(deaths.size(), 1u) << "an ended particle takes no further touch and no second report";
}

TEST_F(Touch, GoesFromTheNewestDownUntilOneAnswersHandled) {
  for (bool handled : {true, false}) {
    // Both rounds share one fixture. Ids left over from the first would spoil the list compared in
    // the second.
    sys.clear();
    sys.startAnimation();
    touched.clear();
    ParticleParams p = poppable(handled);
    sys.createType("t", p);
    sys.createEmitter("e", 500, 400, 0);
    sys.attach("e", "t", 1000, 3, 0);
    sys.startEmitter("e");
    sys.step(3, rng);
    // Taken before the touch, because ended particles are no longer listed afterwards. The newest
    // is last.
    const auto live = sys.liveParticles();
    ASSERT_EQ(live.size(), 3u);
    EXPECT_EQ(sys.touch(500, 400, platform::TouchPhase::Began), handled);
    if (handled) {
      EXPECT_EQ(touched, std::vector<std::uint64_t>{live[2].id}) << "only the top one";
      EXPECT_EQ(sys.liveCount(), 2u);
    } else {
      EXPECT_EQ(touched, (std::vector<std::uint64_t>{live[2].id, live[1].id, live[0].id}));
      EXPECT_EQ(sys.liveCount(), 0u);
    }
  }
}

TEST_F(Touch, ParticlesWithoutHandlerOrOpacityTakeNoTouch) {
  ParticleParams plain = lasting();
  plain.width = plain.height = 100;
  emitOne(plain);
  // The figure covers this point, so only the lack of a handler explains the miss.
  EXPECT_FALSE(sys.touch(500, 400, platform::TouchPhase::Began));

  ParticleParams unseen = poppable(true);
  unseen.startAlpha = 0;
  unseen.fadeInSpeed = 2;
  emitOne(unseen);
  EXPECT_FALSE(sys.touch(500, 400, platform::TouchPhase::Began)) << "not hit while fully transparent";
  runFor(50, 10);
  EXPECT_TRUE(sys.touch(500, 400, platform::TouchPhase::Moved)) << "hit once it has faded in a little";
}

TEST_F(Touch, ASlideAcrossFiguresPopsEachOne) {
  ParticleParams p = poppable(false);
  sys.createType("t", p);
  sys.createEmitter("e", 100, 400, 0);
  sys.attach("e", "t", 1000, 1, 0);
  sys.setDeathHandler("e", [&](const ParticleDeath& d) { deaths.push_back(d); });
  for (double x : {100, 300, 500}) {
    // Each start adds one particle at the emitter's current place, and those already emitted stay
    // where they are.
    sys.moveEmitter("e", x, 400);
    sys.startEmitter("e");
    sys.step(1, rng);
  }
  ASSERT_EQ(sys.liveCount(), 3u);
  // The moves are 10 apart and the radius is 20, so no figure can fall between two of them. The
  // first hit ends a figure, which keeps the count at three deaths.
  for (double x = 80; x <= 520; x += 10) sys.touch(x, 402, platform::TouchPhase::Moved);
  EXPECT_EQ(sys.liveCount(), 0u);
  ASSERT_EQ(deaths.size(), 3u);
  EXPECT_EQ(deaths[0].x, 100);
  EXPECT_EQ(deaths[2].x, 500);
}

}  // namespace
}  // namespace particles_test
