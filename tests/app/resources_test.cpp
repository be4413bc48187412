// The game's own resources: its configuration agrees with the content list, and every block
// the framework reads is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"

using platform::Json;
using tamsel::configuration::App;

namespace {

Json readJson(const std::string& path) { return Json::parse(testing_support::readText(path)); }

}  // namespace

TEST(GameResources, ScratchPicturesFollowTheContentList) {
  testing_support::RunFixture fx;
  auto& app = fx.run().use<App>();
  ASSERT_FALSE(app.isLegacy());
  EXPECT_EQ(app.getEngines(), (std::vector<std::string>{"scratch", "memo"}));
  Json* scratch = app.getEngineConfig("scratch");
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ((*scratch)["images"], Json::parse(R"({"level": "level.png", "thumb": "thumb.png",
                                                  "levelBase": "assets/game/levels/"})"));
  Json pictures = readJson(std::string(PELLOMAR_SOURCE_DIR) + "/tools/content/pictures.json")["pictures"];
  Json& levels = (*scratch)["levels"];
  ASSERT_EQ(levels.size(), pictures.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    Json want = {{"name", pictures[i]["name"]}, {"text", pictures[i]["text"]}};
    if (pictures[i].contains("winParticle")) want["winParticle"] = pictures[i]["winParticle"];
    EXPECT_EQ(levels[i], want) << i;
  }
  Json* memo = app.getEngineConfig("memo");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ((*memo)["active"], true);
  EXPECT_GE((*memo)["objects"].size(), 2u);
  // Every picture the memory game shows is there.
  const std::string root = PELLOMAR_RESOURCE_DIR;
  for (auto& object : (*memo)["objects"]) {
    std::string image = (*memo)["paths"]["objects"].get<std::string>() + object["image"].get<std::string>();
    EXPECT_TRUE(std::filesystem::exists(root + "/" + image)) << image;
  }
  EXPECT_TRUE(std::filesystem::exists(root + "/" + (*memo)["paths"]["base"].get<std::string>() + "/cards.png"));
}

TEST(GameResources, EveryBlockTheFrameworkReadsIsThere) {
  testing_support::RunFixture fx;
  auto& app = fx.run().use<App>();
  EXPECT_EQ(app.isKidsGame(), true);
  for (const char* store : {"apple", "google", "amazon"}) {
    fx.run().use<tamsel::Globals>().platform = store;
    EXPECT_EQ(app.getPackageName(), "com.pellomar.scratch") << store;
    Json ads = app.getAds();
    EXPECT_EQ(ads, Json::parse(R"({"providers": {"house": {"active": true}}})")) << store;
  }
  Json sound = app.getSoundConfig();
  const std::map<std::string, std::vector<std::string>> wanted = {
      {"clicks", {"click", "error", "select", "back"}},
      {"effects", {"swish"}},
      {"memory", {"match", "not_match", "badge", "complete", "star_achieved1", "star_achieved2", "star_achieved3"}}};
  EXPECT_EQ(sound["sfx"]["baseDir"], "assets/sounds/");
  for (auto& [category, names] : wanted)
    for (auto& name : names) EXPECT_EQ(sound["sfx"][category][name], name + ".mp3") << category << "/" << name;
  EXPECT_EQ(sound["music"], Json::parse(R"({"baseDir": "assets/music/", "background": ["sunny_meadow.mp3", "bubble_parade.mp3", "little_waltz.mp3"]})"));
  EXPECT_EQ(sound["settings"]["recordedVoiceLanguages"], Json::parse(R"(["en"])"));

  Json images = app.getImageConfig();
  EXPECT_TRUE(images["baseDir"].is_string());
  EXPECT_TRUE(images["more_games"]["background"].is_string());
  EXPECT_TRUE(images["icons"]["cross_promo_bait_shadow"].is_string());
  EXPECT_TRUE(images["icons"]["white_heart_on_red_bkg"].is_string());
  EXPECT_TRUE(images["objects"]["glitter"].is_string());

  auto& state = fx.run().use<tamsel::configuration::State>();
  EXPECT_EQ(state.isSoundEnabled(), true);
  EXPECT_EQ(state.isMusicEnabled(), true);
}
