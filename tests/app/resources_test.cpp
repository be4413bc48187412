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

// Every file that app.json names, each joined with the base folder of its block, paired with
// where in the configuration it is named.
std::vector<std::pair<std::string, std::string>> namedFiles(const Json& config) {
  // A list of pairs rather than a map, so a file named in two places is kept twice, each time with
  // its own place for the failure message.
  std::vector<std::pair<std::string, std::string>> files;
  auto add = [&](const std::string& where, const std::string& path) { files.emplace_back(where, path); };
  for (auto& [key, path] : config["fonts"].items()) add("fonts." + key, path.get<std::string>());
  for (auto& engine : config["engines"]) {
    std::string type = engine["engineType"];
    // Engines of other types add nothing here, so a new type needs its own branch before its files
    // are checked.
    if (type == "scratch") {
      auto& images = engine["images"];
      std::string base = images["levelBase"];
      for (auto& level : engine["levels"]) {
        std::string name = level["name"];
        // Each level has its own folder under the base: a level named "cat" gives
        // "assets/game/levels/" + "cat" + "/" + "level.png", and the same with the thumb's file
        // name.
        for (const char* kind : {"level", "thumb"})
          add("scratch " + name + " " + kind, base + name + "/" + images[kind].get<std::string>());
      }
    } else if (type == "memo") {
      std::string base = engine["paths"]["objects"];
      // No slash is put between folder and image, so paths.objects has to end with one.
      for (auto& object : engine["objects"]) add("memo " + object["id"].get<std::string>(), base + object["image"].get<std::string>());
    }
  }
  auto& sfx = config["sound"]["sfx"];
  for (auto& [category, sounds] : sfx.items()) {
    // baseDir is a plain string beside the categories. Skipping whatever is not an object keeps it
    // from being walked as a category of sounds.
    if (!sounds.is_object()) continue;
    for (auto& [name, file] : sounds.items()) add("sfx " + category + "/" + name, sfx["baseDir"].get<std::string>() + file.get<std::string>());
  }
  auto& music = config["sound"]["music"];
  for (auto& file : music["background"]) add("music", music["baseDir"].get<std::string>() + file.get<std::string>());
  auto& images = config["images"];
  for (auto& [group, names] : images.items()) {
    // The image block is built the same way, its baseDir standing among the groups.
    if (!names.is_object()) continue;
    for (auto& [name, file] : names.items()) add("images " + group + "/" + name, images["baseDir"].get<std::string>() + file.get<std::string>());
  }
  return files;
}

}  // namespace

TEST(GameResources, ScratchPicturesFollowTheContentList) {
  testing_support::RunFixture fx;
  auto& app = fx.run().use<App>();
  // The checks that must hold before the code below can index or dereference use ASSERT, which
  // ends the test at once; the others let it run on and report more.
  ASSERT_FALSE(app.isLegacy());
  EXPECT_EQ(app.getEngines(), (std::vector<std::string>{"scratch", "memo"}));
  Json* scratch = app.getEngineConfig("scratch");
  ASSERT_NE(scratch, nullptr);
  EXPECT_EQ((*scratch)["images"], Json::parse(R"({"level": "level.png", "thumb": "thumb.png",
                                                  "levelBase": "assets/game/levels/"})"));
  // The content list is read from the source tree, the configuration from the run's own resources,
  // so the two can drift apart and are compared here.
  Json pictures = readJson(std::string(PELLOMAR_SOURCE_DIR) + "/tools/content/pictures.json")["pictures"];
  Json& levels = (*scratch)["levels"];
  // The loop indexes pictures by the position in levels, so unequal lengths must stop the test
  // first.
  ASSERT_EQ(levels.size(), pictures.size());
  for (std::size_t i = 0; i < levels.size(); ++i) {
    // The whole record is compared, not single keys: a level with an additional key, or in another
    // order than the pictures, fails. winParticle is expected only where the picture has one.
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
  // Unlike paths.objects above, paths.base is joined with a slash of its own.
  EXPECT_TRUE(std::filesystem::exists(root + "/" + (*memo)["paths"]["base"].get<std::string>() + "/cards.png"));
}

TEST(GameResources, EveryBlockTheFrameworkReadsIsThere) {
  testing_support::RunFixture fx;
  auto& app = fx.run().use<App>();
  EXPECT_EQ(app.isKidsGame(), true);
  for (const char* store : {"apple", "google", "amazon"}) {
    // The same package name and ads must come back whichever store the global names. The global
    // stays at "amazon" for the rest of the test.
    fx.run().use<tamsel::Globals>().platform = store;
    EXPECT_EQ(app.getPackageName(), "com.pellomar.scratch") << store;
    Json ads = app.getAds();
    EXPECT_EQ(ads, Json::parse(R"({"providers": {"house": {"active": true}}})")) << store;
  }
  Json sound = app.getSoundConfig();
  // Each sound's file is its key with ".mp3" added, such as "match" and "match.mp3". Sounds beyond
  // those listed here do not fail the test.
  const std::map<std::string, std::vector<std::string>> wanted = {
      {"clicks", {"click", "error", "select", "back"}},
      {"effects", {"swish"}},
      {"memory", {"match", "not_match", "badge", "complete", "star_achieved1", "star_achieved2", "star_achieved3"}}};
  EXPECT_EQ(sound["sfx"]["baseDir"], "assets/sounds/");
  // Indexing a key that is absent yields null in this local copy, so a missing sound shows up as a
  // failed comparison that names its category and key.
  for (auto& [category, names] : wanted)
    for (auto& name : names) EXPECT_EQ(sound["sfx"][category][name], name + ".mp3") << category << "/" << name;
  EXPECT_EQ(sound["music"], Json::parse(R"({"baseDir": "assets/music/", "background": ["sunny_meadow.mp3", "bubble_parade.mp3", "little_waltz.mp3"]})"));
  EXPECT_EQ(sound["settings"]["recordedVoiceLanguages"], Json::parse(R"(["en"])"));

  Json images = app.getImageConfig();
  // Here the entries only have to be strings; whether the files behind them exist is settled by
  // the last test, which walks the image groups.
  EXPECT_TRUE(images["baseDir"].is_string());
  EXPECT_TRUE(images["more_games"]["background"].is_string());
  EXPECT_TRUE(images["icons"]["cross_promo_bait_shadow"].is_string());
  EXPECT_TRUE(images["icons"]["white_heart_on_red_bkg"].is_string());
  EXPECT_TRUE(images["objects"]["glitter"].is_string());

  auto& state = fx.run().use<tamsel::configuration::State>();
  EXPECT_EQ(state.isSoundEnabled(), true);
  EXPECT_EQ(state.isMusicEnabled(), true);
}

TEST(GameResources, EveryFileTheConfigurationNamesExists) {
  std::string root = PELLOMAR_RESOURCE_DIR;
  // Reads app.json straight from the resource folder, without going through App.
  auto files = namedFiles(readJson(root + "/configuration/app.json"));
  // The blocks above all name something: a block the walk misses would pass silently.
  ASSERT_GE(files.size(), 40u);
  for (auto& [where, path] : files) {
    SCOPED_TRACE(where);
    // A regular file is required, so an empty file name, which leaves just the folder's path,
    // fails too.
    EXPECT_TRUE(std::filesystem::is_regular_file(root + "/" + path)) << path;
  }
}
