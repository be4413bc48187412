/*
 * Checks how App answers from configuration files written for each test, both in the single
 * app.json form and in the older form of one file per subject. A test writes its files into a
 * temporary resource folder, starts a run on it and queries the App object of that run. The
 * platform is a plain string in the run's globals, and tests change it midway to see package
 * names, ads and links follow. Missing data is answered in two ways, with an empty value or with
 * an AssertionError, and the tests fix which applies where.
 */
#include "tamsel/configuration/app.hpp"

#include <gtest/gtest.h>

#include "support/fixture_files.hpp"
#include "support/test_run.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"

using platform::Json;
using tamsel::configuration::App;
using testing_support::printed;
using testing_support::RunFixture;
using testing_support::RunOptions;
using testing_support::TempDir;
using testing_support::writeText;

namespace {

// Holds the awkward cases on purpose: memo appears twice, inactive first, and pixel has its flag
// as the text "true" instead of a boolean, which does not count as active.
const char* kApp = R"({
  "packageName": {"google": "com.example.g", "amazon": "com.example.a"},
  "settings": {"kids": true},
  "fonts": {"default": "fonts/a.ttf"},
  "engines": [
    {"engineType": "scratch", "active": true, "levels": []},
    {"engineType": "memo", "active": false, "first": true},
    {"engineType": "memo", "active": true, "first": false},
    {"engineType": "pixel", "active": "true"}
  ],
  "ads": {"google": {"providers": {"house": {"active": true}, "admob": {"active": false, "appId": "x"}}},
          "amazon": {}},
  "sound": {"sfx": {"baseDir": "s/"}},
  "images": {"baseDir": "i/"}
})";

using Files = std::map<std::string, std::string>;

// The files have to exist before the run is created, so the constructor writes them first. Members
// are destroyed in reverse order, so the run goes before its resource folder.
struct AppRun {
  TempDir resources;
  std::unique_ptr<RunFixture> fx;
  explicit AppRun(const Files& files, Json settings = Json::object()) {
    for (auto& [name, text] : files) writeText(resources.path() + "/configuration/" + name, text);
    RunOptions o;
    o.resourceDir = resources.path();
    o.settings = std::move(settings);
    fx = std::make_unique<RunFixture>(o);
  }
  App& app() { return fx->run().use<App>(); }
  // Returned by reference so that a test can assign another store while the run goes on.
  std::string& platform() { return fx->run().use<tamsel::Globals>().platform; }
};

}  // namespace

TEST(App, EnginesAreListedByTheActiveFlagAndEntriesAreShared) {
  AppRun r(Files{{"app.json", kApp}});
  auto& app = r.app();
  EXPECT_FALSE(app.isLegacy());
  EXPECT_TRUE(printed(r.fx->rt(), "[APP] APP uses legacy false configuration "));
  EXPECT_EQ(app.getEngines(), (std::vector<std::string>{"scratch", "memo"}));
  // The logged number counts the entries in the file, including inactive ones, and so differs from
  // the two names returned.
  EXPECT_TRUE(printed(r.fx->rt(), "[APP] engines 4 "));

  // Gives a pointer into the stored configuration, not a copy, and null for an unknown type. The
  // active flag plays no part in this lookup, unlike in getEngines.
  Json* memo = app.getEngineConfig("memo");
  ASSERT_NE(memo, nullptr);
  EXPECT_EQ((*memo)["first"], true) << "the first entry of the type, though inactive";
  EXPECT_EQ(app.getEngineConfig("jigsaw"), nullptr);
  (*memo)["board"] = 12;
  EXPECT_EQ(app.getEngineConfig("memo")->at("board"), 12) << "a change is seen by later readers";
  EXPECT_EQ(app.getEngineValue("memo", "board"), 12);
  EXPECT_TRUE(app.getEngineValue("memo", "nothing").is_null());
}

TEST(App, PerStoreBlocksFollowThePlatformOfTheMoment) {
  AppRun r(Files{{"app.json", kApp}});
  auto& app = r.app();
  EXPECT_EQ(r.platform(), "google");
  EXPECT_EQ(app.getPackageName(), "com.example.g");
  EXPECT_EQ(app.isKidsGame(), true);
  // Inactive providers are left out: admob is gone and house stays.
  EXPECT_EQ(app.getAds(), Json::parse(R"({"providers": {"house": {"active": true}}})"));
  EXPECT_TRUE(printed(r.fx->rt(), "[APP] Getting ads config "));
  r.platform() = "amazon";
  EXPECT_EQ(app.getPackageName(), "com.example.a");
  // The empty amazon block still yields a providers object, so a caller can tell "store without
  // providers" from "store not configured", which is null as for apple below.
  EXPECT_EQ(app.getAds(), Json::parse(R"({"providers": {}})"));
  r.platform() = "apple";
  EXPECT_TRUE(app.getPackageName().is_null());
  EXPECT_TRUE(app.getAds().is_null());
  EXPECT_EQ(app.getFonts(), Json::parse(R"({"default": "fonts/a.ttf"})"));
  EXPECT_EQ(app.getSoundConfig(), Json::parse(R"({"sfx": {"baseDir": "s/"}})"));
  EXPECT_EQ(app.getImageConfig(), Json::parse(R"({"baseDir": "i/"})"));
  EXPECT_TRUE(app.getParticlesConfig().is_null());
}

TEST(App, LinksAreBuiltFromTheSettings) {
  // One store address ends in a slash and the other does not; both must give links with a single
  // slash before the path. The company name has spaces and an ampersand to exercise the query
  // encoding, where they become + and %26.
  Json settings = {{"storeWebGoogle", "https://play.example.com/"}, {"storeWebAmazon", "https://shop.example.com"},
                   {"makerWebsite", "https://maker.example.com/"}, {"makerDeveloperId", "12345"},
                   {"makerCompanyName", "Pellomar Games & Co"}};
  AppRun r(Files{{"app.json", kApp}}, settings);
  auto& app = r.app();
  EXPECT_EQ(app.getLink(), "https://play.example.com/store/apps/details?id=com.example.g");
  EXPECT_EQ(app.getMoreGamesLink(), "https://play.example.com/store/apps/dev?id=12345");
  r.platform() = "amazon";
  EXPECT_EQ(app.getLink(), "https://shop.example.com/gp/mas/dl/android?p=com.example.a");
  EXPECT_EQ(app.getMoreGamesLink(),
            "https://shop.example.com/s?i=mobile-apps&rh=p_4%3APellomar+Games+%26+Co&search-type=ss");
  // There is no store link for this platform, but the privacy policy depends only on the maker's
  // website and is still built.
  r.platform() = "apple";
  EXPECT_EQ(app.getLink(), std::nullopt);
  EXPECT_EQ(app.getLinkPrivacyPolicy(), "https://maker.example.com/privacy-policy");
  EXPECT_TRUE(printed(r.fx->rt(), "[Privacy policy link: https://maker.example.com/privacy-policy]   ("));

  AppRun bare(Files{{"app.json", kApp}});
  EXPECT_EQ(bare.app().getLink(), std::nullopt);
  EXPECT_EQ(bare.app().getMoreGamesLink(), std::nullopt);
  EXPECT_EQ(bare.app().getLinkPrivacyPolicy(), std::nullopt);
}

TEST(App, RequiredBlocksStopWithAnError) {
  // packageName and settings must be present as blocks, while engines may be empty and fonts may
  // be absent.
  AppRun r(Files{{"app.json", R"({"engines": []})"}});
  EXPECT_THROW(r.app().getPackageName(), tamsel::AssertionError);
  EXPECT_THROW(r.app().isKidsGame(), tamsel::AssertionError);
  EXPECT_TRUE(r.app().getEngines().empty());
  EXPECT_TRUE(r.app().getFonts().is_null());
  // Only the block itself is required: when it exists but lacks the wanted entry, the answer is
  // null and nothing is thrown.
  AppRun noSettings(Files{{"app.json", R"({"packageName": {}, "settings": {}})"}});
  EXPECT_TRUE(noSettings.app().getPackageName().is_null());
  EXPECT_TRUE(noSettings.app().isKidsGame().is_null());
}

TEST(App, LegacyFilesAreReadEachInTheirOwnWay) {
  // An app.json that cannot be parsed is enough to switch to the old files, just as a missing one
  // is further down.
  AppRun r(Files{{"app.json", "{ not json"},
            {"appConfig.json", R"({"app": {"packageName": {"google": "com.old.g"}, "kids_game": false}})"},
            {"fontsConfig.json", R"({"default": "one.ttf"})"},
            {"adsConfig.json", R"({"google": {"providers": {"admob": {"active": false}}}})"}});
  auto& app = r.app();
  const std::string dir = r.resources.path() + "/configuration/";
  EXPECT_TRUE(app.isLegacy());
  EXPECT_EQ(app.getPackageName(), "com.old.g");
  EXPECT_EQ(app.isKidsGame(), false);
  // Here the inactive admob provider stays in, whereas the app.json form filters it out. Code that
  // reads legacy ads must look at the flag itself.
  EXPECT_EQ(app.getAds(), Json::parse(R"({"providers": {"admob": {"active": false}}})")) << "as stored";
  EXPECT_TRUE(printed(r.fx->rt(), "[APP] Getting legacy ads "));

  EXPECT_EQ(app.getFonts(), Json::parse(R"({"default": "one.ttf"})"));
  writeText(dir + "fontsConfig.json", R"({"default": "two.ttf"})");
  EXPECT_EQ(app.getFonts(), Json::parse(R"({"default": "two.ttf"})")) << "read at every call";

  // A missing sound file is not remembered as a failure, so the file written next is picked up.
  // Once read, the content survives even the removal of the file, the opposite of the fonts above.
  EXPECT_TRUE(app.getSoundConfig().is_null());
  writeText(dir + "soundConfig.json", R"({"sfx": {}})");
  EXPECT_EQ(app.getSoundConfig(), Json::parse(R"({"sfx": {}})")) << "tried until read once";
  std::filesystem::remove(dir + "soundConfig.json");
  EXPECT_EQ(app.getSoundConfig(), Json::parse(R"({"sfx": {}})")) << "then kept";

  // Caught by hand because the message is compared too, which EXPECT_THROW cannot do.
  try {
    app.getEngines();
    FAIL() << "getEngines has no legacy form";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_STREQ(e.what(), "getEngines must be implemented for legacy mode");
  }
  EXPECT_THROW(app.getEngineConfig("scratch"), tamsel::AssertionError);

  // The old packageName may also be one plain string instead of a table by store, and it is then
  // returned as it is.
  AppRun text(Files{{"appConfig.json", R"({"app": {"packageName": "com.plain"}})"}});
  EXPECT_EQ(text.app().getPackageName(), "com.plain");
  EXPECT_THROW(text.app().getAds(), tamsel::AssertionError) << "adsConfig.json is required";
  AppRun none(Files{});
  EXPECT_THROW(none.app().getPackageName(), tamsel::AssertionError);
}
