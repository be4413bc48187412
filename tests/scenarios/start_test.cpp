#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "app/main.hpp"
#include "app/template.hpp"
#include "platform/display/text.hpp"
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
  testing_support::TempDir resources;
  testing_support::RunOptions o;
  o.resourceDir = scenario::resourcesWithApp(resources.path(), scenario::scratchOnly);
  Scenario s(o);
  s.play(R"(
{"at": 3000, "dump": "menu.json"}
{"at": 3100, "key": "x", "phase": "down"}
{"at": 3150, "dump": "barHidden.json"}
{"at": 3200, "key": "x", "phase": "down"}
{"at": 3250, "dump": "barShown.json"}
{"at": 3300, "key": "c"}
{"at": 3500, "tap": [275, 46]}
{"at": 4300, "dump": "settings.json"}
{"at": 4400, "quit": true}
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

  // The simulator's keys: "x" switches the promotion bar off and on, "c" captures the screen.
  EXPECT_EQ(scenario::find(s.dump("barHidden.json"), "promotionBar")->at("alpha"), 0);
  EXPECT_EQ(scenario::find(s.dump("barShown.json"), "promotionBar")->at("alpha"), 1);
  EXPECT_TRUE(std::filesystem::exists(s.f.dataDir() + "/Photos/capture-1.png"));
  bool captured = false;
  for (auto& e : s.events("console")) captured |= e["line"] == "capturing screen";
  EXPECT_TRUE(captured);
  // The settings button opens the settings popup.
  EXPECT_TRUE(find(s.dump("settings.json"), "09_CloseButton_"));
}

TEST(StartUp, AResizeBeforeTheTimerEntersTheFirstSceneOnceAndLaterResizesOnlyRefresh) {
  Scenario s;
  int hooked = 0;
  s.play(R"(
{"at": 200, "resize": [750, 1334]}
{"at": 900, "resize": [1334, 750]}
{"at": 1200, "quit": true}
)", [&](platform::Run& run) { run.use<app::Template>().onResize = [&] { ++hooked; }; });
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 1u);
  EXPECT_NEAR(scenes[0].second, 200, 17);
  EXPECT_EQ(hooked, 2);  // the game's hook after each resize; the cancelled timer never ran it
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
  EXPECT_TRUE(scenario::hasWayIn(menu));
  EXPECT_TRUE(std::filesystem::exists(out + "/splash.png"));
}

namespace {

void tapAt(platform::Run& run, platform::Point at) {
  for (auto phase : {platform::TouchPhase::Began, platform::TouchPhase::Ended})
    run.runtime().post(platform::RawTouch{phase, 9, at.x, at.y});
}

// The first fully shown layer of that name in the groups at the top of the screen.
platform::ObjectPtr topLayer(platform::Run& run, const std::string& name) {
  for (auto& layer : run.runtime().display().stage().children())
    if (auto* g = layer->asGroup())
      for (auto& c : g->children())
        if (c->name == name && c->alpha > 0.99f) return c;
  return nullptr;
}

// Taps the layer of that name once it is shown, from a time on (ms).
void tapWhenShown(platform::Run& run, const std::string& name, double from) {
  auto done = std::make_shared<bool>(false);
  run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [&run, name, from, done](double now, double) {
    if (*done || now < from) return;
    if (auto layer = topLayer(run, name)) {
      tapAt(run, layer->localToContent(0, 0));
      *done = true;
    }
  });
}

// A parent at the parental gate: once the gate's sum is on the screen, presses the key of the
// right answer (or of a wrong one).
void answerTheGate(platform::Run& run, bool right) {
  auto done = std::make_shared<bool>(false);
  run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [&run, right, done](double, double) {
    if (*done) return;
    int sum = 0;
    for (auto& layer : run.runtime().display().stage().children())
      if (auto* g = layer->asGroup())
        for (auto& c : g->children())
          if (auto t = std::dynamic_pointer_cast<platform::Text>(c); t && t->text().find(" + ") != std::string::npos)
            sum = std::stoi(t->text()) + std::stoi(t->text().substr(t->text().find(" + ") + 3));
    if (!sum) return;
    if (auto key = topLayer(run, std::to_string(right ? sum : sum % 10 + 1))) {
      tapAt(run, key->localToContent(0, 0));
      *done = true;
    }
  });
}

}  // namespace

TEST(StartUp, TheRatingPromptOpensOnEveryFourthLaunchUntilTheGameIsRated) {
  testing_support::RunOptions o;
  o.settings = {{"storeWebGoogle", "https://play.example.com/"}};
  Scenario s(o);
  auto state = [&]() -> tamsel::configuration::State& { return s.run().use<tamsel::configuration::State>(); };
  const std::string look = R"(
{"at": 1400, "dump": "menu.json"}
{"at": 1600, "quit": true}
)";
  for (int launch = 1; launch <= 3; ++launch) {
    s.play(look);
    EXPECT_FALSE(find(s.dump("menu.json"), "RateButton")) << launch;
  }
  auto first = s.dump("menu.json");
  auto* rate = find(first, "rate");
  ASSERT_TRUE(rate);
  auto [rx, ry] = scenario::centre(*rate);

  // Launch 4: the prompt, closed; entering the menu again in the same run shows it no more.
  scenario::Script fourth;
  fourth.dump(1400, "menu.json").tapPlay(3000).tap(3500, 45, 45).dump(4300, "again.json").quit(4400);
  s.play(fourth.text, [](platform::Run& run) { tapWhenShown(run, "CloseButton", 1500); });
  EXPECT_EQ(state().get("numLaunch"), 4);
  EXPECT_TRUE(find(s.dump("menu.json"), "RateButton"));
  EXPECT_FALSE(find(s.dump("again.json"), "RateButton"));
  EXPECT_EQ(s.scenes().size(), 3u);

  // Launch 5: no prompt. The menu's rate button without the gate: the rating and the store page.
  scenario::Script tapRate;
  tapRate.dump(1400, "menu.json").tap(1500, rx, ry).quit(3000);
  s.play(tapRate.text);
  EXPECT_FALSE(find(s.dump("menu.json"), "RateButton"));
  auto urls = s.events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_EQ(urls[0]["url"], "https://play.example.com/store/apps/details?id=com.pellomar.scratch");
  EXPECT_EQ(state().get("hasRatedGame"), true);
  bool clicked = false;
  for (auto& [file, at] : s.started()) clicked |= file == "assets/sounds/click.mp3";
  EXPECT_TRUE(clicked);

  // With the gate on, a wrong answer opens nothing and the right one the store page.
  for (bool right : {false, true}) {
    s.play(tapRate.text, [right](platform::Run& run) {
      run.use<tamsel::configuration::State>().set("useParentGate", true);
      answerTheGate(run, right);
    });
    EXPECT_EQ(s.events("url").size(), right ? 1u : 0u);
  }
  // Launch 8: a multiple of 4, but the game is rated.
  s.play(look);
  EXPECT_EQ(state().get("numLaunch"), 8);
  EXPECT_FALSE(find(s.dump("menu.json"), "RateButton"));
}

TEST(StartUp, WithNoStoreLinkTheRateButtonOpensNothingAndRecordsNothing) {
  Scenario s;  // no settings: no store web address
  s.play(R"({"at": 1400, "dump": "menu.json"}
{"at": 1500, "quit": true})");
  auto menu = s.dump("menu.json");
  auto* rate = find(menu, "rate");
  ASSERT_TRUE(rate);
  auto [x, y] = scenario::centre(*rate);
  scenario::Script tap;
  tap.tap(1400, x, y).quit(1600);
  s.play(tap.text);
  EXPECT_TRUE(s.events("url").empty());
  EXPECT_FALSE(platform::truthy(s.run().use<tamsel::configuration::State>().get("hasRatedGame")));
}

TEST(StartUp, OnIOSTheSplashComesAtOnceAndTheRateButtonOpensNothing) {
  testing_support::RunOptions o;
  o.device = "iphone-x";
  o.environment = "device";
  o.settings = {{"storeWebGoogle", "https://play.example.com/"}};
  Scenario s(o);
  scenario::Script script;
  script.line({{"at", 300}, {"resize", {1125, 2436}}}).dump(6500, "menu.json").quit(6600);
  s.play(script.text);
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 2u);  // the resize entered no second splash
  EXPECT_EQ(scenes[0].first, "scenes.splash");
  EXPECT_LT(scenes[0].second, 17);
  EXPECT_EQ(scenes[1].first, "scenes.menu");
  auto menu = s.dump("menu.json");
  auto* rate = find(menu, "rate");
  ASSERT_TRUE(rate);
  auto [x, y] = scenario::centre(*rate);
  scenario::Script tap;
  tap.tap(6500, x, y).quit(6600);
  s.play(tap.text);
  EXPECT_TRUE(s.events("url").empty());
  EXPECT_EQ(s.run().use<tamsel::configuration::State>().get("hasRatedGame"), true);
}
