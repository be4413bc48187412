// The reward particle factory: image rewards taking turns, the emitter's place, touching
// particles away and the sub-burst.
#include <gtest/gtest.h>

#include <map>

#include "platform/particles/particles_service.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/particles/particle_factory.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using tamsel::particles::ParticleFactory;
using tamsel::particles::Reward;
using ui_testing::UiFixture;

namespace {

// Gives each test its own run with the factory, the particle kit and the recorded console. The
// tests start rewards through the factory and judge the result by the kit's live particles and
// emitters.
struct Factory : ::testing::Test {
  UiFixture fx;
  // Level 4 is the most talkative one; the tests count messages, so none may be held back by its
  // level.
  void SetUp() override { fx.f.run().use<tamsel::Logger>().setGlobalLogLevel(4); }
  ParticleFactory& factory() { return fx.f.run().use<ParticleFactory>(); }
  platform::particles::ParticleSystem& kit() {
    return fx.rt().service<platform::particles::ParticlesService>().system();
  }
  // The particles outlive every test and do not end outside the screen, so as long as none is
  // touched or cleaned up, the live count equals the number born.
  static Reward reward(std::vector<std::string> images, std::string name = "reward") {
    Reward r;
    r.name = std::move(name);
    r.images = std::move(images);
    r.params.lifeTime = 100000;
    r.params.endOutsideScreen = false;
    r.params.width = r.params.height = 40;
    return r;
  }
  // The time (ms) at which the first particle of each type was born.
  std::map<std::string, double> firstBirths(double untilMs) {
    std::map<std::string, double> first;
    double start = fx.rt().now();
    while (fx.rt().now() - start < untilMs) {
      fx.rt().step();
      // emplace leaves an existing key alone, so a type keeps the time of the frame in which it
      // was first seen.
      for (auto& p : kit().liveParticles())
        first.emplace(std::string(p.typeName), fx.rt().now() - start);
    }
    return first;
  }
  size_t consoleLines(const std::string& holding) {
    size_t n = 0;
    for (auto& e : fx.rt().log().of("console"))
      n += platform::textOf(e.value("line", platform::Json())).find(holding) != std::string::npos;
    return n;
  }
};

}  // namespace

TEST_F(Factory, ImagesTakeTurnsASecondApartAndAMissingOneDelaysNothing) {
  // The images start one second after another: gift.png as third starts at 2000 ms and first shows
  // at 3000. With the second image missing it moves up a turn, starts at 1000 and shows at 2000.
  struct Case {
    std::vector<std::string> images;
    std::map<std::string, double> births;  // at one particle a second: the first a second after its start
  } cases[] = {
      {{"star.png", "heart.png", "gift.png"}, {{"star.png", 1000}, {"heart.png", 2000}, {"gift.png", 3000}}},
      {{"star.png", "missing.png", "gift.png"}, {{"star.png", 1000}, {"gift.png", 2000}}},
  };
  for (auto& c : cases) {
    // Without this the long-lived particles of the previous case would be seen in the first frame
    // and spoil the birth times.
    factory().cleanup();
    auto r = reward(c.images);
    factory().initiateReward(r);
    auto births = firstBirths(3500);
    ASSERT_EQ(births.size(), c.births.size());
    for (auto& [type, at] : c.births) EXPECT_NEAR(births[type], at, 20) << type;
  }
  EXPECT_EQ(consoleLines("Image missing.png does not exist"), 1u);
}

TEST_F(Factory, ThePositionPlacesAndTurnsTheEmitter) {
  auto& g = fx.globals();
  // An absent or unknown position means the middle of the bottom edge. The directions fit angles
  // counted clockwise from straight up, which point into the screen: 90 from the left edge, 180
  // from the top.
  struct Case {
    std::optional<std::string> position;
    double x, y, direction;
  } cases[] = {
      {std::nullopt, g.w / 2, g.h, 0},        {"elsewhere", g.w / 2, g.h, 0}, {"top", g.w / 2, 0, 180},
      {"left", 0, g.h / 2, 90},               {"bottomleft", 1, 0.9 * g.h, 40}, {"right", g.w, g.h / 2, 270},
      {"bottomright", g.w - 1, 0.9 * g.h, 320},
  };
  for (auto& c : cases) {
    // The name differs per case because earlier emitters are still there and findEmitter() looks
    // them up by name.
    auto r = reward({"star.png"}, "at " + c.position.value_or("none"));
    r.position = c.position;
    factory().initiateReward(r);
    auto e = kit().findEmitter(r.name);
    ASSERT_TRUE(e);
    EXPECT_NEAR(e->x, c.x, 1e-3) << r.name;
    EXPECT_NEAR(e->y, c.y, 1e-3) << r.name;
    EXPECT_EQ(e->direction, c.direction) << r.name;
    EXPECT_TRUE(e->running && e->looping);
  }
}

TEST_F(Factory, ATouchEndsOneParticleAndCallsTheLatestRewardsCallbackOnce) {
  std::vector<std::string> calls;
  auto first = reward({"star.png"}, "first");
  first.callback = [&](platform::particles::ParticleTouch&) { calls.push_back("first"); };
  factory().initiateReward(first);
  fx.rt().advance(400);  // three a second: one particle so far
  ASSERT_EQ(kit().liveCount(), 1u);
  auto second = reward({"heart.png"}, "second");
  // Starts away from the first reward at the bottom, so the touches below are aimed at the first
  // reward's particle alone.
  second.position = "top";
  second.callback = [&](platform::particles::ParticleTouch&) { calls.push_back("second"); };
  factory().initiateReward(second);

  auto p = kit().liveParticles().front();
  // The second round touches the same spot again and must find nothing, which shows that the
  // callback ran once for the particle. It is the second reward's callback although the particle
  // belongs to the first.
  for (int i = 0; i < 2; ++i) {
    fx.touch(platform::TouchPhase::Began, static_cast<float>(p.x), static_cast<float>(p.y));
    fx.touch(platform::TouchPhase::Ended, static_cast<float>(p.x), static_cast<float>(p.y));
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"second"}));
  EXPECT_EQ(kit().liveCount(), 0u);
  EXPECT_EQ(consoleLines("Particle destroyed"), 1u);
}

TEST_F(Factory, ARewardLoopsUntilDeleted) {
  auto r = reward({"candy.png"});
  factory().initiateReward(r);
  // Three a second for 4.1 s makes 12.3, so 12 have been born; the extra second after that must
  // add more.
  fx.rt().advance(4100);
  EXPECT_EQ(kit().liveCount(), 12u);
  fx.rt().advance(1000);
  EXPECT_GT(kit().liveCount(), 12u);
  factory().deleteReward("reward");
  EXPECT_FALSE(kit().findEmitter("reward"));
}

TEST_F(Factory, TheSubBurstFiresWhereAndInTheColourAsked) {
  auto r = reward({"star.png", "heart.png"});
  platform::particles::ParticleParams params;
  params.lifeTime = 5000;
  params.endOutsideScreen = false;
  factory().initiateSubParticle(r, "spark", "burst", params);
  fx.rt().advance(300);
  EXPECT_EQ(kit().liveCount(), 0u);  // prepared, not started

  factory().startEmitter("burst", {100, 120, "#FF0000", "spark"});
  fx.rt().advance(300);
  auto live = kit().liveParticles();
  ASSERT_EQ(live.size(), 10u);
  for (auto& p : live) {
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 120, 1e-3);
    EXPECT_EQ(p.color, (platform::particles::Color{1, 0, 0}));
    EXPECT_TRUE(p.image == "assets/game/rewards/star.png" || p.image == "assets/game/rewards/heart.png") << p.image;
  }
  // Counted relative to this point because the successful start above may have logged the same
  // word. An unknown emitter adds one message and does not throw.
  size_t before = consoleLines("startEmitter");
  factory().startEmitter("nothing", {0, 0, std::nullopt, "spark"});
  EXPECT_EQ(consoleLines("startEmitter"), before + 1);
}

TEST_F(Factory, ASheetRewardShowsEveryFrameOfItsSheetUnlessGivenItsOwnFrames) {
  std::vector<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  // Without frames of its own the reward gets all twelve of the sheet; with {2, 5} it gets just
  // those two.
  for (auto frames : {std::optional<std::vector<int>>(), std::optional<std::vector<int>>({2, 5})}) {
    factory().cleanup();
    auto r = reward({}, "gems");
    r.spriteSheet = tamsel::particles::SpriteSheetReward{"assets.game.rewards.gems", "assets/game/rewards/gems.png",
                                                         frames};
    factory().initiateReward(r);
    auto* type = kit().typeParams("gems");
    ASSERT_TRUE(type && type->sheet);
    EXPECT_EQ(type->frames, frames.value_or(all));
    // Ten a second for 1.05 s makes 10.5, so exactly 10 are alive; the extra 50 ms keep the check
    // off the edge of a birth.
    fx.rt().advance(1050);  // ten a second by default
    ASSERT_EQ(kit().liveCount(), 10u);
    for (auto& p : kit().liveParticles())
      EXPECT_TRUE(std::count(type->frames.begin(), type->frames.end(), p.frame)) << p.frame;
  }
  EXPECT_EQ(consoleLines("frames created : 12"), 1u);
}
