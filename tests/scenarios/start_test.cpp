#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/main.hpp"
#include "scenario.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"

using scenario::Scenario;
using scenario::find;

namespace {

std::vector<platform::Json> readEvents(const std::string& path, const std::string& kind) {
  std::vector<platform::Json> out;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line))
    if (auto j = platform::parseJson(line); j && (*j)["kind"] == kind) out.push_back(*j);
  return out;
}

}  // namespace

TEST(StartUp, TheSimulatorPretendsToBeGoogleAndOpensTheMenuWithMusic) {
  Scenario s;
  s.play(R"(
{"at": 3000, "dump": "menu.json"}
{"at": 3100, "quit": true}
)");
  auto& g = s.run().use<tamsel::Globals>();
  EXPECT_EQ(g.platform, "google");
  EXPECT_TRUE(g.onAndroid && g.onGoogle && g.onSimulator);
  EXPECT_FALSE(g.oniOS || g.onAmazon);
  EXPECT_TRUE(g.USE_IMMERSIVE);
  // Android's path: no resize came, so the start timer entered the menu at 500 ms; no splash.
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_EQ(scenes[0].first, "scenes.menu");
  EXPECT_NEAR(scenes[0].second, 500, 17);
  auto music = s.started("music");
  ASSERT_EQ(music.size(), 1u);
  EXPECT_EQ(music[0].first.rfind("assets/music/", 0), 0u);
  EXPECT_TRUE(s.rt().native().statusBarHidden());

  auto tree = s.dump("menu.json");
  ASSERT_TRUE(find(tree, "playButton"));
  auto* top = find(tree, "topButtons");
  ASSERT_TRUE(top);
  EXPECT_EQ((*top)["alpha"], 1);
  // The start state: creation time, and the parental gate's default for a kids game off Amazon.
  auto& state = s.run().use<tamsel::configuration::State>();
  EXPECT_TRUE(state.get("creation_time").is_number_integer());
  EXPECT_EQ(state.get("useParentGate"), false);
}

TEST(StartUp, AResizeBeforeTheTimerEntersTheFirstSceneOnceAndLaterResizesOnlyRefresh) {
  Scenario s;
  s.play(R"(
{"at": 200, "resize": [750, 1334]}
{"at": 900, "resize": [1334, 750]}
{"at": 1200, "quit": true}
)");
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_NEAR(scenes[0].second, 200, 17);
  EXPECT_FALSE(s.run().use<app::Main>().startTimerPending());
  auto& g = s.run().use<tamsel::Globals>();
  EXPECT_GT(g.w, g.h);  // the second resize refreshed the screen globals
}

TEST(StartUp, CreationTimeKeepsTheFirstStartAndAStoredGateSettingIsKept) {
  testing_support::RunOptions o;
  o.epochStart = 1.7e9;
  Scenario s(o);
  s.play(R"({"at": 100, "quit": true})");
  auto first = s.run().use<tamsel::configuration::State>().get("creation_time");
  EXPECT_EQ(first, 1700000000);
  s.run().use<tamsel::configuration::State>().set("useParentGate", true);
  s.run().use<tamsel::configuration::State>().save();
  s.f.options().epochStart = 1.8e9;
  s.play(R"({"at": 100, "quit": true})");
  auto& state = s.run().use<tamsel::configuration::State>();
  EXPECT_EQ(state.get("creation_time"), first);
  EXPECT_EQ(state.get("useParentGate"), true);
}

// The real program on a device: the splash first (entered by the Android start timer), the
// jingle, the back key ignored, and the menu 4.7 s after the splash was shown.
TEST(StartUp, ADeviceShowsTheSplashThenTheMenuAndIgnoresTheBackKey) {
  testing_support::TempDir dir;
  std::string script = dir.path() + "/s.jsonl";
  std::ofstream(script) << R"({"at": 1000, "key": "back", "phase": "down"}
{"at": 2500, "dump": "splash.json"}
{"at": 2500, "shot": "splash.png"}
{"at": 6000, "dump": "menu.json"}
{"at": 6100, "quit": true}
)";
  std::string cmd = std::string(PELLOMAR_BINARY) + " --headless --env device --script " + script + " --out " +
                    dir.path() + "/out --data " + dir.path() + "/data > " + dir.path() + "/log.txt 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::string out = dir.path() + "/out";
  auto scenes = readEvents(out + "/events.jsonl", "scene");
  ASSERT_EQ(scenes.size(), 2u);
  EXPECT_EQ(scenes[0]["name"], "scenes.splash");
  EXPECT_NEAR(scenes[0]["t"].get<double>(), 500, 17);
  EXPECT_EQ(scenes[1]["name"], "scenes.menu");
  EXPECT_NEAR(scenes[1]["t"].get<double>() - scenes[0]["t"].get<double>(), 4700, 34);
  EXPECT_TRUE(readEvents(out + "/events.jsonl", "quit").empty());
  bool jingle = false;
  for (auto& e : readEvents(out + "/events.jsonl", "sound"))
    if (e["file"] == "tamsel/sound/jingle.mp3" && e["what"] == "start") {
      jingle = true;
      EXPECT_NEAR(e["t"].get<double>() - scenes[0]["t"].get<double>(), 800, 34);
    }
  EXPECT_TRUE(jingle);
  // At 2 s into the splash the logo and lettering are fully shown.
  auto splash = *platform::parseJson(*platform::readFileBytes(out + "/splash.json"));
  auto* fade = find(splash, "fade");
  ASSERT_TRUE(fade);
  EXPECT_EQ((*fade)["alpha"], 1);
  EXPECT_EQ((*fade)["children"].size(), 2u);
  auto menu = *platform::parseJson(*platform::readFileBytes(out + "/menu.json"));
  EXPECT_FALSE(find(menu, "fade"));  // the splash was removed once the menu was shown
  EXPECT_TRUE(find(menu, "playButton"));
  EXPECT_TRUE(std::filesystem::exists(out + "/splash.png"));
}

TEST(StartUp, TheRatingPromptOpensOnTheFourthLaunchOnly) {
  testing_support::RunOptions o;
  o.settings = {{"storeWebGoogle", "https://play.example.com/"}};
  Scenario s(o);
  const std::string script = R"(
{"at": 1500, "dump": "menu.json"}
{"at": 1600, "quit": true}
)";
  for (int launch = 1; launch <= 5; ++launch) {
    s.play(script);
    SCOPED_TRACE(launch);
    EXPECT_EQ(s.run().use<tamsel::configuration::State>().get("numLaunch"), launch);
    bool prompt = find(s.dump("menu.json"), "RateButton") != nullptr;
    EXPECT_EQ(prompt, launch == 4);
  }
  // The menu's own rate button: a click, the rating recorded and the store page opened.
  s.play(R"(
{"at": 1500, "dump": "menu.json"}
{"at": 1600, "quit": true}
)");
  auto menu = s.dump("menu.json");
  auto* rate = find(menu, "rate");
  ASSERT_TRUE(rate);
  auto [x, y] = scenario::centre(*rate);
  s.play("{\"at\": 1500, \"tap\": [" + std::to_string(x) + ", " + std::to_string(y) + "]}\n{\"at\": 1600, \"quit\": true}\n");
  auto urls = s.events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://play.example.com/store/apps/details?id=com.pellomar.scratch");
  EXPECT_EQ(s.run().use<tamsel::configuration::State>().get("hasRatedGame"), true);
}
