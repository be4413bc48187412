/*
 * Checks the particle presets, the registry that maps events to emitters and rewards, and the
 * glitter explosion. The fixture runs on a mirrored resource folder in which one picture is
 * replaced, so sizes in the explosion tests are known. Registry tests first hand a table to init()
 * and then ask for emitters or rewards by event name. Explosion tests step the clock and measure
 * the pieces found in a group. Presets are shared objects, so a reward lookup can change what
 * later lookups see.
 */
#include "tamsel/particles/particles.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/display/image.hpp"
#include "platform/display/texture.hpp"
#include "platform/particles/params.hpp"
#include "platform/particles/particles_service.hpp"
#include "support/fixture_files.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/imageresources/image_resources.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/particles/explosion.hpp"
#include "tamsel/particles/particle_effects.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using platform::Json;
using tamsel::particles::Explosion;
using tamsel::particles::ParticleEffects;
using tamsel::particles::Particles;
using ui_testing::UiFixture;

namespace {

namespace fs = std::filesystem;

// Mirrors `real` into `copy` by links, except along the path `rel`, whose folders are made for
// real so that the file at its end can be the test's own.
void linkAllBut(const fs::path& real, const fs::path& copy, const fs::path& rel) {
  fs::create_directories(copy);
  fs::path head = *rel.begin();
  for (auto& e : fs::directory_iterator(real))
    if (e.path().filename() != head) fs::create_symlink(e.path(), copy / e.path().filename());
  fs::path rest = rel.lexically_relative(head);
  // Nothing is left after head, so head is the file itself: it stays unlinked for the caller to
  // write.
  if (rest.empty() || rest == ".") return;
  // Where the real tree lacks this folder, an empty one is made so that the caller's file has a
  // place to go.
  if (fs::is_directory(real / head)) linkAllBut(real / head, copy / head, rest);
  else fs::create_directories(copy / head);
}

// The game's resources with a glitter piece of the test's own (a white 40 x 40 square), so the
// burst does not depend on the art in the resource folder.
std::string glitterResources(const testing_support::TempDir& dir) {
  const fs::path glitter = "assets/game/Particles/glitter.png";
  linkAllBut(PELLOMAR_RESOURCE_DIR, dir.path(), glitter);
  platform::Texture white(40, 40);
  std::fill(white.rgba.begin(), white.rgba.end(), 255);
  // The folders on this path are real ones in the copy; through a linked folder the write would
  // land in the game's own resources.
  platform::saveTexturePng(white, (fs::path(dir.path()) / glitter).string());
  return dir.path();
}

// The options hold only the path, so `dir` has to outlive the run built from them.
testing_support::RunOptions withGlitter(const testing_support::TempDir& dir) {
  testing_support::RunOptions o;
  o.resourceDir = glitterResources(dir);
  return o;
}

// The order of the members matters: fx's initializer fills `resources`, and fx is destroyed first,
// while the folder object still exists.
struct ParticlesTest : ::testing::Test {
  testing_support::TempDir resources;
  UiFixture fx{withGlitter(resources)};
  ParticlesTest() {
    fx.f.run().use<tamsel::imageresources::ImageResources>().init(
        fx.f.run().use<tamsel::configuration::App>().getImageConfig());
  }
  platform::Run& run() { return fx.f.run(); }
  Particles& registry() { return run().use<Particles>(); }
  int printed(const std::string& part) {
    int n = 0;
    for (auto& line : testing_support::consoleLines(fx.rt()))
      if (line.find(part) != std::string::npos) ++n;
    return n;
  }
  // The glitter pieces in a group.
  std::vector<std::shared_ptr<platform::Image>> pieces(platform::Group& g) {
    // Children that are not images, such as a test's placeholder rectangle, fail the cast and are
    // skipped.
    std::vector<std::shared_ptr<platform::Image>> out;
    for (auto& c : g.children())
      if (auto img = std::dynamic_pointer_cast<platform::Image>(c); img && img->file.find("glitter") != std::string::npos)
        out.push_back(img);
    return out;
  }
};

}  // namespace

TEST_F(ParticlesTest, EveryPresetIsAParameterSetOfTheKitSizedFromTheScreen) {
  auto& presets = run().use<ParticleEffects>();
  ASSERT_EQ(presets.names().size(), 12u);
  for (auto& name : presets.names()) {
    SCOPED_TRACE(name);
    std::string error;
    // The kit's own parser judges each preset, so a parameter it rejects shows up here with its
    // error text.
    EXPECT_TRUE(platform::particles::paramsFromJson(*presets.get(name), error)) << error;
  }
  auto& g = fx.globals();
  EXPECT_FLOAT_EQ((*presets.get("slide_right"))["radius"].get<float>(), 0.5f * g.h);
  EXPECT_FLOAT_EQ((*presets.get("confetti"))["radius"].get<float>(), g.w);
  EXPECT_EQ((*presets.get("slide_left"))["startRotation"], 90);
  EXPECT_EQ((*presets.get("balloon"))["endOutsideScreen"], false);
  EXPECT_EQ(presets.get("nothing"), nullptr);
}

TEST_F(ParticlesTest, AnEventWithoutAnEntryAnswersNoEmitterAndLogsNothing) {
  // A copy is needed, as getHistory() returns a reference to the live list, which would equal
  // itself whatever was logged.
  auto before = run().use<tamsel::Logger>().getHistory();
  size_t lines = testing_support::consoleLines(fx.rt()).size();
  // init() has not been called yet, so no event has an entry.
  EXPECT_EQ(registry().newEmitter("pieceCompleted"), nullptr);
  EXPECT_EQ(run().use<tamsel::Logger>().getHistory(), before);
  EXPECT_EQ(testing_support::consoleLines(fx.rt()).size(), lines);
  EXPECT_THROW(registry().init(Json()), tamsel::AssertionError);
  EXPECT_EQ(printed("Particles config file is missing. Bailing out."), 1);
  // An entry whose description file is missing also answers nothing.
  registry().init(Json{{"gone", {{"path", "nowhere"}, {"emitter", "emitter.json"}, {"particle", "p.png"}}}});
  EXPECT_EQ(registry().newEmitter("gone"), nullptr);
}

TEST_F(ParticlesTest, ThePieceCompletedEmitterComesFromItsFilesAndShowsOnScreen) {
  auto config = fx.rt().files().loadTable("tamsel/particles/registry.json", platform::Folder::Resource);
  ASSERT_TRUE(config);
  registry().init(*config);
  auto paths = registry().getEmitterAndParticle("pieceCompleted");
  ASSERT_TRUE(paths);
  EXPECT_EQ(paths->first, "tamsel/particles/pieceCompleted/emitter.json");
  EXPECT_EQ(paths->second, "tamsel/particles/pieceCompleted/particle.png");
  auto emitter = registry().newEmitter("pieceCompleted");
  ASSERT_TRUE(emitter);
  EXPECT_EQ(emitter->description().textureFileName, paths->second);
  emitter->moveTo(160, 300);
  auto& service = fx.rt().service<platform::particles::ParticlesService>();
  // Asking for the emitter also registers it with the service and loads its texture, without a
  // further call from the test.
  ASSERT_EQ(service.emitters().size(), 1u);
  ASSERT_TRUE(service.texture(paths->second));
  fx.rt().advance(100);
  EXPECT_GT(emitter->liveCount(), 0u);
  for (auto& p : emitter->liveParticles()) EXPECT_LT(std::hypot(p.x - 160, p.y - 300), 60);
  fx.rt().advance(2000);
  // A finished emitter leaves the service's list by itself.
  EXPECT_TRUE(service.emitters().empty());
}

TEST_F(ParticlesTest, RewardsResolveToTheSharedPresetsAndRandomPicksEvenly) {
  registry().init(Json::parse(R"({
    "win": {
      "stars": {"param_set": "starsAndFireworks", "name": "stars",
                "subparticle": {"param_set": "pop", "color": "#FF0000"}},
      "pops": {"param_set": "pop"},
      "own": {"params": {"lifeTime": 1234}, "subparticle": {"param_set": "pop"}}
    }})"));
  auto& presets = run().use<ParticleEffects>();
  auto stars = registry().getReward("win", "stars");
  ASSERT_TRUE(stars);
  // Equal pointers, not equal contents: the reward refers to the preset itself, so a change
  // through either is seen by both.
  EXPECT_EQ(stars->params, presets.get("starsAndFireworks"));
  EXPECT_EQ(stars->entry["name"], "stars");
  ASSERT_TRUE(stars->subparticle);
  EXPECT_EQ(stars->subparticle->params, presets.get("pop"));
  // The colour lands in the shared preset ...
  EXPECT_EQ((*presets.get("pop"))["color"], Json::array({1.0, 0.0, 0.0}));
  EXPECT_EQ(registry().getReward("win", "pops")->params, presets.get("pop"));
  // ... until a reward whose sub-particle has none removes it again.
  auto own = registry().getReward("win", "own");
  // Params written in the entry are used as they are, without a preset. The lookup of this reward
  // has also visited its colourless sub-particle, which clears the red left in "pop".
  EXPECT_EQ((*own->params)["lifeTime"], 1234);
  EXPECT_FALSE(presets.get("pop")->contains("color"));
  EXPECT_EQ(registry().getReward("win", "own"), own);  // the registry's own record

  std::map<std::string, int> picks;
  // With three rewards, 3000 draws give about 1000 each with a standard deviation near 26, so a
  // margin of 150 hardly ever fails by chance.
  for (int i = 0; i < 3000; ++i) ++picks[registry().getReward("win", "random")->name];
  ASSERT_EQ(picks.size(), 3u);
  for (auto& [name, n] : picks) EXPECT_NEAR(n, 1000, 150) << name;

  EXPECT_EQ(registry().getReward("win", "nothing"), nullptr);
  EXPECT_EQ(registry().getReward("lose", "random"), nullptr);
  EXPECT_EQ(printed("Couldn't find reward nothing for event win"), 1);
}

TEST_F(ParticlesTest, AGlitterBurstFliesOutFadesAndRemovesItself) {
  struct Case {
    // The factor divides both scales: 2 turns 1 and 0.2 into 0.5 and 0.1.
    std::optional<float> factor;
    float startScale, endScale;
  } cases[] = {{std::nullopt, 1, 0.2f}, {2.0f, 0.5f, 0.1f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.factor.value_or(1));
    auto group = platform::newGroup(&fx.stage());
    auto holder = platform::newRect(group.get(), 0, 0, 10, 10);  // what the group already holds
    Json answer = run().use<Explosion>().newExplosion(group, 100, 200, c.factor);
    EXPECT_EQ(answer, Json::object());
    // The call itself adds nothing to the group; the pieces appear over the following frames, and
    // all 50 are there after 110 ms.
    EXPECT_TRUE(pieces(*group).empty());
    fx.rt().advance(110);
    auto all = pieces(*group);
    ASSERT_EQ(all.size(), 50u);
    EXPECT_EQ(group->children().back(), holder);  // every piece went behind what was there
    for (auto& p : all) {
      EXPECT_FLOAT_EQ(p->width(), 40);
      EXPECT_FLOAT_EQ(p->height(), 40);
    }
    // Linear flights: at progress p (= 1 - alpha) a piece lies 35 + (r - 35) p units out on its
    // ray, at a scale between the start and the end one; at p = 0 exactly 35 units out.
    std::vector<std::pair<std::shared_ptr<platform::Image>, float>> rays;
    for (auto& p : all) {
      float progress = 1 - p->alpha, d = std::hypot(p->x - 100, p->y - 200);
      // Alpha doubles as the clock of a flight. In the second case a piece at progress 0.5 must
      // have the scale 0.5 + (0.1 - 0.5) * 0.5 = 0.3.
      EXPECT_NEAR(p->xScale, c.startScale + (c.endScale - c.startScale) * progress, 1e-4);
      EXPECT_FLOAT_EQ(p->xScale, p->yScale);
      if (progress < 1e-6) EXPECT_NEAR(d, 35, 1e-3);
      // Solves the line above for r: at progress 0.5 and 60 units out, r = 35 + 25 / 0.5 = 85.
      // Very small progress is left out because dividing by it would magnify rounding errors.
      if (progress > 0.05f) {
        float r = 35 + (d - 35) / progress;
        EXPECT_GE(r, 70 - 0.05f);
        EXPECT_LE(r, 120 + 0.05f);
      }
      // Keeps the piece and its direction, so its final place can still be read after it has left
      // the group.
      rays.emplace_back(p, std::atan2(p->y - 200, p->x - 100));
    }
    fx.rt().advance(480);  // 590 ms: the shortest flights are over
    int ended = 0;
    for (auto& [p, angle] : rays) {
      // Pieces launched later or flying longer are still on their way and have no final values
      // yet.
      if (!p->isRemoved()) continue;
      ++ended;
      float r = std::hypot(p->x - 100, p->y - 200);
      EXPECT_GE(r, 70 - 1e-3);
      EXPECT_LE(r, 120 + 1e-3);
      EXPECT_NEAR(std::atan2(p->y - 200, p->x - 100), angle, 1e-3);
      EXPECT_NEAR(p->xScale, c.endScale, 1e-5);
      EXPECT_FLOAT_EQ(p->alpha, 0);
    }
    // Guards against the loop passing because it skipped every piece.
    EXPECT_GT(ended, 0);
    fx.rt().advance(110);  // 700 ms
    EXPECT_TRUE(pieces(*group).empty());
    // Each case uses a group of its own, so the old one is taken off the stage first.
    group->removeSelf();
  }
}

TEST_F(ParticlesTest, AGroupRemovedDuringTheBurstSkipsTheLaterPieces) {
  auto group = platform::newGroup(&fx.stage());
  run().use<Explosion>().newExplosion(group, 100, 200);
  fx.rt().advance(50);
  size_t made = pieces(*group).size();
  group->removeSelf();
  fx.rt().advance(100);
  EXPECT_GT(made, 0u);
  EXPECT_LT(made, 50u);
  // Each piece still due when the group went reports one error instead of appearing: with 20 made,
  // 30 lines are expected. The bounds above make sure that the removal fell in the middle of the
  // burst.
  EXPECT_EQ(printed("explosion error"), static_cast<int>(50 - made));
  EXPECT_EQ(pieces(*group).size(), made);  // nothing was added to the removed group
}
