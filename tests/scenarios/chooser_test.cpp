#include <gtest/gtest.h>

#include "engines/scratch/scenes/level.hpp"
#include "game_flow.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/net_support.hpp"

using namespace scenario;
using engines::scratch::scenes::Level;

namespace {

Level* chooser(Scenario& s) {
  return dynamic_cast<Level*>(s.rt().scenes().getScene("engines.scratch.scenes.level"));
}

}  // namespace

TEST(PictureChooser, ThePlayButtonOpensTheChooserWhoseBackButtonReturnsToTheMenu) {
  Scenario s;
  Script script;
  script.tapPlay(kTapPlay).dump(kTapPlay + 300, "chooser.json").tap(kTapPlay + 500, 45, 45);
  script.dump(kTapPlay + 800, "menu.json").quit(kTapPlay + 900);
  s.play(script.text);
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 3u);
  EXPECT_EQ(scenes[1].first, "engines.scratch.scenes.level");
  EXPECT_EQ(scenes[2].first, "scenes.menu");
  EXPECT_EQ(s.rt().scenes().getVariable("previousScene"), "scenes.menu");
  // Fourteen pictures in seven columns of two, the first at the top left.
  auto tree = s.dump("chooser.json");
  auto* first = find(tree, "picture_1");
  auto* second = find(tree, "picture_2");
  auto* third = find(tree, "picture_3");
  ASSERT_TRUE(first && second && third && find(tree, "picture_14"));
  EXPECT_FALSE(find(tree, "picture_15"));
  EXPECT_FLOAT_EQ(centre(*first).first, centre(*second).first);
  EXPECT_LT(centre(*first).second, centre(*second).second);
  EXPECT_NEAR(centre(*third).first - centre(*first).first, 285, 0.5);
  // No game was started, and the menu was removed once the chooser was shown.
  EXPECT_FALSE(platform::truthy(s.run().use<tamsel::configuration::State>().get("has_started_game")));
  EXPECT_FALSE(hasWayIn(tree));
  // The selection sound with the back button's click, and the menu's own state afresh.
  bool selected = false;
  for (auto& [file, at] : s.started()) selected |= file == Level::kSelectSound;
  EXPECT_TRUE(selected);
  EXPECT_TRUE(hasWayIn(s.dump("menu.json")));
}

TEST(PictureChooser, HomeReturnsToTheGridScrolledBackToWhereThePictureWasChosen) {
  Scenario s;
  Script script;
  script.tapPlay(kTapPlay);
  // A sideways drag from a thumbnail hands the touch to the grid, which scrolls and glides.
  script.touch(3400, "began", 200, 140).touch(3417, "moved", 185, 140).touch(3434, "moved", 100, 140);
  script.touch(3451, "moved", 20, 140).touch(3468, "ended", 20, 140);
  script.tap(5500, 160, 140);  // a picture of the scrolled grid
  // Home, pressed by a finger that slides onto a thumbnail of the chooser and lifts there.
  script.touch(6500, "began", 24, 24).touch(6700, "moved", 100, 140).touch(6750, "ended", 160, 140);
  script.dump(6800, "returning.json").dump(8400, "returned.json").quit(8500);
  double saved = 0;
  int chosen = 0;
  s.play(script.text, [&](platform::Run& run) {
    run.runtime().addFrameHook(platform::Runtime::Phase::AfterRender, [&](double now, double) {
      auto& g = run.use<tamsel::Globals>();
      if (now > 5600 && now < 5700 && g.scrollPositionX.is_number()) {
        saved = g.scrollPositionX.get<double>();
        chosen = g.scratchId;
      }
    });
  });
  EXPECT_LT(saved, -100);  // the drag scrolled the grid
  EXPECT_GT(chosen, 2);
  EXPECT_TRUE(platform::truthy(s.run().use<tamsel::configuration::State>().get("has_started_game")));
  auto scenes = s.scenes();
  ASSERT_EQ(scenes.size(), 4u);  // menu, chooser, game, chooser: the home touch chose nothing
  EXPECT_EQ(scenes[2].first, "engines.scratch.scenes.game");
  EXPECT_EQ(scenes[3].first, "engines.scratch.scenes.level");
  EXPECT_EQ(s.run().use<tamsel::Globals>().scratchId, chosen);
  // The grid glides back over 1500 ms to the saved position.
  Level* level = chooser(s);
  ASSERT_TRUE(level);
  EXPECT_NEAR(level->grid()->contentPosition().x, saved, 0.5);
  auto returning = s.dump("returning.json"), returned = s.dump("returned.json");
  auto* moving = find(returning, "picture_1");
  auto* still = find(returned, "picture_1");
  ASSERT_TRUE(moving && still);
  float midway = (*moving)["bounds"][0].get<float>(), arrived = (*still)["bounds"][0].get<float>();
  EXPECT_LT(midway, -1);
  EXPECT_GT(midway, saved + 1);
  EXPECT_NEAR(arrived, saved, 0.5);
}

TEST(PictureChooser, BackTwiceQuicklyLeavesTheProgramAndSlowlyShowsTheHintAgain) {
  Scenario slow;
  Script script;
  script.tapPlay(kTapPlay);
  script.line({{"at", 3400}, {"key", "back"}, {"phase", "down"}}).dump(3800, "hint.json");
  script.line({{"at", 4400}, {"key", "back"}, {"phase", "down"}}).dump(6500, "hidden.json").quit(6600);
  slow.play(script.text);
  EXPECT_FALSE(slow.rt().quitting());
  EXPECT_EQ(slow.scenes().back().first, "engines.scratch.scenes.level");
  auto shown = slow.dump("hint.json"), hidden = slow.dump("hidden.json");
  auto* hint = find(shown, "exitHint");
  ASSERT_TRUE(hint);
  EXPECT_GT((*hint)["bounds"][3].get<float>(), 0);  // slid down onto the screen
  auto* gone = find(hidden, "exitHint");
  ASSERT_TRUE(gone);
  EXPECT_LE((*gone)["bounds"][3].get<float>(), 0);

  Scenario quick;
  Script twice;
  twice.tapPlay(kTapPlay);
  twice.line({{"at", 3400}, {"key", "back"}, {"phase", "down"}});
  twice.line({{"at", 3900}, {"key", "back"}, {"phase", "down"}}).quit(6000);
  quick.play(twice.text);
  EXPECT_TRUE(quick.rt().quitting());
  ASSERT_EQ(quick.events("quit").size(), 1u);
  EXPECT_NEAR(quick.events("quit")[0]["t"].get<double>(), 3900, 34);
}

TEST(PictureChooser, TheHouseAdStandsInItsOwnColumnAndInterstitialsWaitForAStartedGame) {
  nettest::TempDir record;
  nettest::MakerServer server(std::string(PELLOMAR_SOURCE_DIR) + "/tools/server/fixtures");
  testing_support::RunOptions o;
  o.settings = {{"makerServer", server.url("")}};
  Scenario s(o);
  // The first start fetches the catalogue and its pictures; they can be shown from the next.
  s.play(R"({"at": 100, "quit": true})");
  ASSERT_TRUE(nettest::stepUntil(s.rt(), [&] { return nettest::eventLogHolds(s.rt(), "install_market.png"); }));
  nettest::stepFor(s.rt(), 0.3);

  Script script;
  script.tapPlay(kTapPlay).dump(kTapPlay + 1700, "chooser.json").tap(kTapPlay + 1800, 160, 285);
  // The grid dragged back to its start, a picture, and after it the chooser again once the
  // interstitial pacing allows one.
  script.touch(5000, "began", 100, 285).touch(5017, "moved", 115, 285).touch(5034, "moved", 300, 285);
  script.touch(5051, "moved", 600, 285).touch(5068, "ended", 600, 285);
  script.tap(8000, 80, 140).tap(20000, 24, 24).quit(20500);
  s.play(script.text, [](platform::Run& run) {
    auto& g = run.use<tamsel::Globals>();
    g.scrollPositionX = -855;  // the house-ad column at the screen's left edge
    g.scrollPositionY = 0;
  });
  auto tree = s.dump("chooser.json");
  auto* ad = find(tree, "houseAd");
  ASSERT_TRUE(ad);
  const float box = 285;
  auto* seven = find(tree, "picture_7");
  auto* six = find(tree, "picture_6");
  ASSERT_TRUE(seven && six);
  EXPECT_NEAR((*ad)["bounds"][0].get<float>(), 3 * box - 855, 0.5);
  EXPECT_NEAR((*seven)["bounds"][0].get<float>() - (*six)["bounds"][0].get<float>(), 2.2f * box, 0.5);
  EXPECT_NEAR(centre(*ad).second, 285, 0.5);
  auto* title = find(*ad, "houseAdTitle");
  ASSERT_TRUE(title);
  EXPECT_FALSE((*title)["text"].get<std::string>().empty());

  // The tap on the tile opened the app's store page and reported the click.
  auto urls = s.events("url");
  ASSERT_EQ(urls.size(), 1u);
  EXPECT_NE(urls[0]["url"].get<std::string>().find("com.pellomar."), std::string::npos);
  bool reported = false, askedFirst = false, askedLater = false;
  for (auto& e : s.events("console")) {
    std::string line = e["line"];
    reported |= line.find("Ads house ad embedded") != std::string::npos;
    if (line.find("[LEVEL] show ads") != std::string::npos) (e["t"].get<double>() < 10000 ? askedFirst : askedLater) = true;
  }
  EXPECT_TRUE(reported);
  // No interstitial on the first visit; after a game, one (the simulator's toast).
  EXPECT_FALSE(askedFirst);
  EXPECT_TRUE(askedLater);
  EXPECT_EQ(s.run().use<tamsel::configuration::State>().get("adShown"), true);
}

TEST(PictureChooser, AFingerThatMovesEightUnitsChoosesAndOneThatMovesTwelveScrolls) {
  for (float moved : {8.0f, 12.0f}) {
    SCOPED_TRACE(moved);
    Scenario s;
    Script script;
    script.tapPlay(kTapPlay);
    script.touch(3500, "began", 150, 140).touch(3517, "moved", 150 - moved, 140).touch(3534, "ended", 150 - moved, 140);
    script.quit(4500);
    s.play(script.text);
    bool chose = s.scenes().back().first == "engines.scratch.scenes.game";
    EXPECT_EQ(chose, moved < 10);
  }
}
