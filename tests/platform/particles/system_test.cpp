/*
 * Checks the particle system as a whole: how many particles emitters release and when, how endings
 * are reported, and how types and emitters can be changed, deleted or cleared while running. A
 * test creates types and emitters by name, attaches a type with a rate, duration and delay, starts
 * the emitter and steps the system. Creation has to come before attaching, since both names must
 * already exist. Particles take their values at birth, so later changes show only in those born
 * afterwards. Several tests call back into the system from death or touch handlers, in the middle
 * of its own work.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <ostream>
#include <set>

#include "platform/particles/kit_fixture.hpp"

namespace particles_test {
namespace {

// `expected` is the rate times the duration in seconds, rounded down; `dtMs` is only the step size
// and must not influence it.
struct EmissionCase {
  double rate, durationMs, dtMs;
  std::size_t expected;
};

void PrintTo(const EmissionCase& c, std::ostream* os) {
  *os << c.rate << "/s for " << c.durationMs << " ms";
}

class Emission : public Kit, public ::testing::WithParamInterface<EmissionCase> {};

// As many particles as rate x elapsed time, counted up frame by frame and never rounded up:
// 30/s for 50 ms is one spark, 100/s for 100 ms ten, 3/s for 5000 ms fifteen.
TEST_P(Emission, CountsRateTimesDurationAndStopsByItself) {
  const auto& c = GetParam();
  sys.createType("t", lasting());
  sys.createEmitter("e", 100, 100, 0);
  ASSERT_TRUE(sys.attach("e", "t", c.rate, c.durationMs, 0));
  ASSERT_TRUE(sys.startEmitter("e"));
  // The extra 100 ms would reveal births after the window has closed.
  runFor(c.durationMs + 100, c.dtMs);
  EXPECT_EQ(sys.liveCount(), c.expected);
  EXPECT_FALSE(sys.findEmitter("e")->running);
}

// The first three rows differ only in step size. With 7 ms steps the 50 ms window closes 1 ms into
// the eighth step, so only that part of the step may count. 3 per second for 2500 ms is 7.5 and
// gives 7. A rate or duration of 0 releases nothing, yet the emitter still has to stop.
INSTANTIATE_TEST_SUITE_P(Rates, Emission,
                         ::testing::Values(EmissionCase{30, 50, kFrame, 1},
                                           EmissionCase{30, 50, 7, 1},
                                           EmissionCase{30, 50, 50, 1},
                                           EmissionCase{100, 100, kFrame, 10},
                                           EmissionCase{3, 5000, kFrame, 15},
                                           EmissionCase{3, 2500, kFrame, 7},
                                           EmissionCase{0, 1000, kFrame, 0},
                                           EmissionCase{1000, 0, kFrame, 0}));

TEST_F(Kit, ParticleOfLife400EndsAt400msAndReportsItsDeathOnce) {
  ParticleParams p;
  p.lifeTime = 400;
  p.startSpeed = 60;  // up
  std::vector<ParticleDeath> deaths;
  emitOne(p, 300, 500);
  // Set after emitOne, which creates the emitter the handler hangs on.
  sys.setDeathHandler("single", [&](const ParticleDeath& d) { deaths.push_back(d); });
  // 23 frames of 16.67 ms are 383 ms; the next one reaches 400.
  for (int frame = 1; frame <= 23; ++frame) sys.step(kFrame, rng);
  ASSERT_EQ(sys.liveCount(), 1u) << "alive at 383 ms";
  EXPECT_TRUE(deaths.empty());
  sys.step(kFrame, rng);
  EXPECT_EQ(sys.liveCount(), 0u) << "ended at 400 ms";
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0].cause, DeathCause::lifeTime);
  EXPECT_EQ(deaths[0].typeName, "one");
  EXPECT_EQ(deaths[0].emitterName, "single");
  EXPECT_DOUBLE_EQ(deaths[0].x, 300);
  EXPECT_NEAR(deaths[0].y, 500 - 60 * 0.4, 1e-6) << "where it was when it ended";
  runFor(1000);
  EXPECT_EQ(deaths.size(), 1u);
}

// Particles that end by life time, by fading out and by leaving the screen, thrown by an
// emitter that is moved and restarted while earlier ones still fly: every particle that was
// ever drawn reaches the death handler exactly once, with the right cause.
TEST_F(Kit, EveryEndingReachesTheDeathHandlerExactlyOnce) {
  ParticleParams sitter;
  sitter.lifeTime = 200;
  ParticleParams fader;
  fader.fadeOutSpeed = -10;  // from birth on: below 0 after 100 ms
  ParticleParams runner;
  // At 3000 per second even the farthest corner is passed in under 300 ms, so leaving the screen
  // comes before the default life time of 1000.
  runner.startSpeed = 3000;
  runner.directionSpread = 360;
  sys.createType("sitter", sitter);
  sys.createType("fader", fader);
  sys.createType("runner", runner);
  sys.createEmitter("e", 500, 400, 0);
  for (const char* t : {"sitter", "fader", "runner"}) ASSERT_TRUE(sys.attach("e", t, 50, 300, 0));

  std::map<std::uint64_t, int> deathsById;
  std::map<std::string, DeathCause> causeByType;
  sys.setDeathHandler("e", [&](const ParticleDeath& d) {
    ++deathsById[d.id];
    causeByType[d.typeName] = d.cause;
  });
  std::set<std::uint64_t> seen;
  for (int frame = 0; frame < 120; ++frame) {
    // Restarts every 150 ms, in the middle of the 300 ms windows, six times in all, with x going
    // from 300 to 700 in steps of 80.
    if (frame % 9 == 0 && frame < 54) {
      sys.moveEmitter("e", 300 + 80 * (frame / 9), 400);
      sys.startEmitter("e");
    }
    sys.step(kFrame, rng);
    // Ids are collected after each step, so a particle is noted in the step that bears it.
    for (const auto& v : sys.liveParticles()) seen.insert(v.id);
  }
  EXPECT_EQ(sys.liveCount(), 0u);
  EXPECT_GT(seen.size(), 30u);
  // Equal sizes, together with the check below that each reported id was seen, mean that the two
  // sets of ids are the same.
  EXPECT_EQ(deathsById.size(), seen.size());
  for (const auto& [id, count] : deathsById) {
    EXPECT_TRUE(seen.count(id)) << id;
    EXPECT_EQ(count, 1) << id;
  }
  // The map keeps only the latest cause of each type.
  EXPECT_EQ(causeByType["sitter"], DeathCause::lifeTime);
  EXPECT_EQ(causeByType["fader"], DeathCause::fadedOut);
  EXPECT_EQ(causeByType["runner"], DeathCause::leftScreen);
}

// A show of three images: image k emits 3/s from (k-1) x 500 ms for 5000/3 ms after the start.
TEST_F(Kit, DelaysShiftEachTypesWindowAndTheEmitterStopsAfterTheLast) {
  sys.createEmitter("E1", 512, 768, 0);
  const std::vector<std::string> images = {"a.png", "b.png", "c.png"};
  for (std::size_t k = 0; k < images.size(); ++k) {
    sys.createType(images[k], lasting());
    // 3 per second for 5000/3 ms is exactly 5, so a rounding loss in the summed frames would show
    // as a missing fifth particle.
    ASSERT_TRUE(sys.attach("E1", images[k], 3, 5000.0 / 3, 500.0 * k));
  }
  sys.startEmitter("E1");
  std::map<std::string, double> firstBirth;
  std::map<std::string, int> born;
  std::set<std::uint64_t> seen;
  double now = 0;
  while (now < 3000) {
    sys.step(kFrame, rng);
    now += kFrame;
    for (const auto& v : sys.liveParticles()) {
      // insert reports false for an id already known, so each particle is counted once, at the
      // time it first appears.
      if (!seen.insert(v.id).second) continue;
      std::string type(v.typeName);
      if (!firstBirth.count(type)) firstBirth[type] = now;
      ++born[type];
    }
    // The last window runs from 1000 to about 2667 ms. The emitter must still be running just
    // before that, although the first two types finished at about 1667 and 2167 ms.
    if (now > 2600 && now < 2660) {
      EXPECT_TRUE(sys.findEmitter("E1")->running) << now;
    }
  }
  EXPECT_FALSE(sys.findEmitter("E1")->running);
  for (std::size_t k = 0; k < images.size(); ++k) {
    EXPECT_EQ(born[images[k]], 5) << images[k];
    // The first particle of each image is whole once a third of a second of its window passed.
    EXPECT_NEAR(firstBirth[images[k]], 500.0 * k + 1000.0 / 3, kFrame) << images[k];
  }
}

TEST_F(Kit, StartingAgainBeginsEveryTypeAnewFromThatMoment) {
  sys.createType("t", lasting());
  sys.createEmitter("e", 100, 100, 0);
  sys.attach("e", "t", 150, 50, 0);
  sys.startEmitter("e");
  runFor(30, 10);
  ASSERT_EQ(sys.liveCount(), 4u) << "4.5 counted up";
  // The half particle counted so far must be dropped. Carried over, it would make 0.5 + 7.5 = 8
  // births and a total of 12 instead of 11.
  sys.startEmitter("e");
  runFor(100, 10);
  EXPECT_EQ(sys.liveCount(), 11u) << "then a full 50 ms from nothing counted: 7.5";
  EXPECT_FALSE(sys.findEmitter("e")->running);
  sys.startEmitter("e");
  EXPECT_TRUE(sys.findEmitter("e")->running) << "a stopped emitter can start again";
  runFor(100, 10);
  // Another full window adds 7 to the 11.
  EXPECT_EQ(sys.liveCount(), 18u);
}

TEST_F(Kit, ParticlesAreBornAtTheEmittersPositionAndDirectionOfThatMoment) {
  ParticleParams p = lasting();
  p.startSpeed = 100;
  sys.createType("t", p);
  sys.createEmitter("e", 100, 100, 0);
  // At 100 per second each 10 ms step bears one particle.
  sys.attach("e", "t", 100, 1000, 0);
  sys.startEmitter("e");
  runFor(10, 10);
  sys.moveEmitter("e", 700, 300);
  sys.turnEmitter("e", 90);
  // This step moves the first particle and bears the second. The first keeps flying up from the
  // old position, since moving or turning the emitter does not touch particles already born.
  runFor(10, 10);
  auto live = sys.liveParticles();
  ASSERT_EQ(live.size(), 2u);
  EXPECT_NEAR(live[0].x, 100, 1e-9);
  EXPECT_NEAR(live[0].y, 100 - 1, 1e-9) << "flew up for one 10 ms frame";
  EXPECT_NEAR(live[1].x, 700, 1e-9);
  EXPECT_NEAR(live[1].y, 300, 1e-9);
  runFor(10, 10);
  live = sys.liveParticles();
  EXPECT_NEAR(live[1].x, 701, 1e-9) << "direction 90 points right";
  auto info = sys.findEmitter("e");
  EXPECT_EQ(info->x, 700);
  EXPECT_EQ(info->direction, 90);
}

TEST_F(Kit, UnknownNamesOnlyWriteALogLine) {
  sys.createType("t", lasting());
  sys.createEmitter("e", 0, 0, 0);
  sys.attach("e", "t", 100, 100, 0);
  sys.startEmitter("e");
  runFor(50, 10);
  const std::size_t before = sys.liveCount();

  // Besides unknown names, the calls cover coordinates that are not finite, a screen without
  // width, a negative rate and bad parameter values. Several aim at the existing "e" and "t", so a
  // partly applied change would show in the checks after the loop.
  const std::vector<std::pair<std::string, std::function<bool()>>> calls = {
      {"start", [&] { return sys.startEmitter("E1"); }},
      {"move", [&] { return sys.moveEmitter("E1", 1, 2); }},
      {"move nowhere", [&] { return sys.moveEmitter("e", NAN, 2); }},
      {"turn endlessly", [&] { return sys.turnEmitter("e", INFINITY); }},
      {"create nowhere", [&] { return sys.createEmitter("e", 0, NAN, 0); }},
      {"empty screen", [&] { return sys.setScreenBounds(0, 0, 0, 768); }},
      {"turn", [&] { return sys.turnEmitter("E1", 90); }},
      {"delete", [&] { return sys.deleteEmitter("E1"); }},
      {"death handler", [&] { return sys.setDeathHandler("E1", [](const ParticleDeath&) {}); }},
      {"attach to unknown emitter", [&] { return sys.attach("E1", "t", 1, 1, 0); }},
      {"attach unknown type", [&] { return sys.attach("e", "nope", 1, 1, 0); }},
      {"negative rate", [&] { return sys.attach("e", "t", -1, 1, 0); }},
      {"change unknown type", [&] { return sys.setTypeParameter("nope", "color", {1, 0, 0}); }},
      {"unknown parameter", [&] { return sys.setTypeParameter("t", "colour", {1, 0, 0}); }},
      {"bad value", [&] { return sys.setTypeParameter("t", "lifeTime", "long"); }},
      {"edit unknown type", [&] { return sys.changeType("nope", [](ParticleParams&) {}); }},
  };
  for (const auto& [what, call] : calls) {
    // Emptied before each call so that the count belongs to that call alone.
    logs.clear();
    EXPECT_FALSE(call()) << what;
    EXPECT_EQ(logs.size(), 1u) << what;
  }
  runFor(100, 10);
  // 50 of the 100 ms were left, good for 5 more. The refused creation and the refused attachment
  // with rate -1 must not have replaced the running ones.
  EXPECT_EQ(sys.liveCount(), before + 5) << "the running emitter went on undisturbed";
  EXPECT_EQ(sys.typeParams("t")->lifeTime, 1e9);
  EXPECT_EQ(sys.findEmitter("e")->x, 0);
  EXPECT_EQ(sys.screenBounds().right, 1024);
}

TEST_F(Kit, StartLogLineNamesTheEmitter) {
  EXPECT_FALSE(sys.startEmitter("E2"));
  ASSERT_EQ(logs.size(), 1u);
  EXPECT_NE(logs[0].find("\"E2\""), std::string::npos) << logs[0];
}

TEST_F(Kit, ClearRemovesEverythingSilentlyAndStopsTheAnimation) {
  int deaths = 0;
  sys.createType("t", lasting());
  sys.createEmitter("e", 0, 0, 0);
  sys.setDeathHandler("e", [&](const ParticleDeath&) { ++deaths; });
  sys.attach("e", "t", 100, 1000, 0);
  sys.startEmitter("e");
  runFor(100);
  ASSERT_GT(sys.liveCount(), 0u);

  sys.clear();
  EXPECT_EQ(deaths, 0) << "cleared particles vanish without a death report";
  EXPECT_EQ(sys.liveCount(), 0u);
  EXPECT_FALSE(sys.animating());
  // Types, emitters and handlers go as well, so anything needed afterwards has to be created
  // again.
  EXPECT_FALSE(sys.findEmitter("e"));
  EXPECT_EQ(sys.typeParams("t"), nullptr);
  EXPECT_FALSE(sys.startEmitter("e"));

  // Nothing moves until the animation is started again.
  sys.createType("t", lasting());
  sys.createEmitter("e", 0, 0, 0);
  sys.attach("e", "t", 100, 1000, 0);
  // Starting an emitter is possible while the animation stands still, but its time does not run.
  sys.startEmitter("e");
  runFor(100);
  EXPECT_EQ(sys.liveCount(), 0u);
  sys.startAnimation();
  runFor(100);
  // Exactly 10, so the 100 ms spent standing still counted nothing up.
  EXPECT_EQ(sys.liveCount(), 10u);
}

TEST_F(Kit, DeletedEmitterStopsButItsParticlesFlyOnUnreported) {
  int deaths = 0;
  ParticleParams p;
  p.lifeTime = 200;
  sys.createType("t", p);
  sys.createEmitter("e", 0, 0, 0);
  sys.setDeathHandler("e", [&](const ParticleDeath&) { ++deaths; });
  sys.attach("e", "t", 100, 1000, 0);
  sys.startEmitter("e");
  runFor(100, 10);
  ASSERT_EQ(sys.liveCount(), 10u);
  EXPECT_TRUE(sys.deleteEmitter("e"));
  // At 150 ms no particle has reached its 200 ms, and a running emitter would have added 5 more.
  runFor(50, 10);
  EXPECT_EQ(sys.liveCount(), 10u);
  runFor(300, 10);
  EXPECT_EQ(sys.liveCount(), 0u);
  // The handler went away with its emitter, so the later endings have nobody to report to.
  EXPECT_EQ(deaths, 0);
}

// The win show's wiring: each death of an "E1" figure moves "E2" there and starts a burst.
TEST_F(Kit, DeathHandlerMayMoveAndStartAnotherEmitter) {
  ParticleParams figure;
  figure.lifeTime = 100;
  ParticleParams burst = lasting();
  sys.createType("figure", figure);
  sys.createType("ballp.pngsub", burst);
  sys.createEmitter("E1", 100, 700, 0);
  sys.createEmitter("E2", 512, 768, 0);
  sys.attach("E1", "figure", 1000, 1, 0);
  sys.attach("E2", "ballp.pngsub", 100, 100, 0);
  // Runs while the system is handling the ending, so moving and starting another emitter has to
  // work from inside a step. The move comes first, because particles are born where the emitter
  // stands at that time.
  sys.setDeathHandler("E1", [&](const ParticleDeath& d) {
    sys.moveEmitter("E2", d.x, d.y);
    sys.startEmitter("E2");
  });
  sys.startEmitter("E1");
  // The figure ends after about 110 ms and the burst lasts 100 more, so 400 ms see both through.
  // The figure does not move, hence the burst at (100, 700) and not at the place where "E2" was
  // created.
  runFor(400, 10);
  auto live = sys.liveParticles();
  ASSERT_EQ(live.size(), 10u);
  for (const auto& v : live) {
    EXPECT_EQ(v.typeName, "ballp.pngsub");
    EXPECT_EQ(v.x, 100);
    EXPECT_EQ(v.y, 700);
  }
}

TEST_F(Kit, HandlersMayClearTheSystemMidDispatch) {
  ParticleParams p;
  p.lifeTime = 50;
  p.width = p.height = 100;
  p.onTouch = [&](ParticleTouch& t) {
    // Destroys the type that holds this very callback and the particle being touched, so the
    // system must not depend on either while the call runs.
    sys.clear();
    EXPECT_EQ(t.typeName, "t") << "the touch record stays readable";
    return false;
  };
  sys.createType("t", p);
  sys.createEmitter("e", 500, 400, 0);
  int deaths = 0;
  // Not reached in this half: the touch clears the system first, and clearing reports no deaths.
  sys.setDeathHandler("e", [&](const ParticleDeath&) {
    ++deaths;
    sys.clear();
  });
  sys.attach("e", "t", 1000, 5, 0);
  sys.startEmitter("e");
  sys.step(10, rng);
  ASSERT_EQ(sys.liveCount(), 5u);
  EXPECT_FALSE(sys.touch(500, 400, platform::TouchPhase::Began));
  EXPECT_EQ(sys.liveCount(), 0u);

  // The clear stopped the animation and removed type and emitter, so all of it is set up anew.
  sys.startAnimation();
  sys.createType("t", ParticleParams{});
  sys.createEmitter("e", 500, 400, 0);
  sys.setDeathHandler("e", [&](const ParticleDeath&) {
    ++deaths;
    sys.clear();
  });
  // All five are born in one step and so end in the same later step, which is what puts a clear
  // between the first report and the other four.
  sys.attach("e", "t", 1000, 5, 0);
  sys.startEmitter("e");
  sys.step(10, rng);
  runFor(2000, 10);
  EXPECT_EQ(deaths, 1) << "the first report clears the rest away";
}

TEST_F(Kit, ChangingATypeReachesLaterParticlesOnly) {
  ParticleParams p = lasting();
  p.color = Color{1, 0, 0};
  sys.createType("t", p);
  p.color = Color{0, 1, 0};  // the type keeps the values it was made from
  sys.createEmitter("e", 0, 0, 0);
  // One particle per start, so each start below samples the type as it is at that time.
  sys.attach("e", "t", 1000, 1, 0);
  sys.startEmitter("e");
  sys.step(1, rng);
  ASSERT_TRUE(sys.setTypeParameter("t", "color", {0, 0, 1}));
  sys.startEmitter("e");
  sys.step(1, rng);
  ASSERT_TRUE(sys.changeType("t", [](ParticleParams& k) { k.width = 64; }));
  sys.startEmitter("e");
  sys.step(1, rng);
  runFor(100);
  // Oldest first: red and 16 wide, then blue and 16, then blue and 64. Changes add up in the type,
  // while living particles keep what they were born with.
  auto live = sys.liveParticles();
  ASSERT_EQ(live.size(), 3u);
  EXPECT_EQ(live[0].color, (Color{1, 0, 0}));
  EXPECT_EQ(live[1].color, (Color{0, 0, 1}));
  EXPECT_EQ(live[1].width, 16);
  EXPECT_EQ(live[2].color, (Color{0, 0, 1}));
  EXPECT_EQ(live[2].width, 64);

  // Making the type anew under the same name reaches the emitters it is attached to.
  ParticleParams again = lasting();
  again.image = "new.png";
  // The attachment goes by name and survives the replacement, so no new attach is needed.
  sys.createType("t", again);
  sys.startEmitter("e");
  sys.step(1, rng);
  EXPECT_EQ(sys.liveParticles().back().image, "new.png");
}

TEST_F(Kit, ARunawayRateIsCappedWithOneLogLine) {
  sys.createType("t", lasting());
  sys.createEmitter("e", 0, 0, 0);
  sys.attach("e", "t", 1e9, 1000, 0);
  sys.startEmitter("e");
  // This asks for 50 million particles over three frames. Each frame runs into the limit, yet only
  // one line may be logged.
  runFor(50);
  EXPECT_EQ(sys.liveCount(), kMaxLiveParticles);
  EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
}  // namespace particles_test
