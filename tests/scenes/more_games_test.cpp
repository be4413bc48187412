/*
 * Runs the more-games scene in a promotion world and checks its tile layout, how it tells a tap
 * from a scroll, where its links lead and how it is left. SceneWorld prepares the run: with apps,
 * a first run fetches them and a restart follows, so the scene is built from what was cached.
 * Tests then enter through the scene manager and look at the display objects themselves. The last
 * test uses the app's real scenes to check that the menu and the chooser show the same cached
 * apps.
 */
#include "scenes/more_games.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "app/scenes.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "scenes/more_games_grid.hpp"
#include "tamsel/ads/promo_world.hpp"

namespace {

using platform::Json;
using promo_testing::World;

// The game's scene names the tests go between.
void registerAround(platform::Run& run) {
  // The two neighbours are plain scenes under the real names, so a return has somewhere to land
  // without the real menu or level being built.
  scenes::registerMoreGamesScene(run);
  promo_testing::registerPlainScene(run, "scenes.menu");
  promo_testing::registerPlainScene(run, "scenes.level");
}

struct SceneWorld {
  explicit SceneWorld(bool withApps = true) : w(options(withApps)) {
    w.start();
    // The first run has to settle before the restart, or the second would find no cached apps.
    // Without a server there is nothing to wait for and the list stays empty.
    if (withApps) {
      EXPECT_TRUE(w.settle());
      w.restart();
    }
    registerAround(w.run());
  }
  static World::Options options(bool withApps) {
    World::Options o;
    o.withServer = withApps;
    o.settings = {{"storeWebGoogle", "https://play.example.com"}};
    return o;
  }
  scenes::MoreGames& enter(const std::string& previous = "scenes.level") {
    w.rt().scenes().gotoScene("scenes.more_games", {{"previousScene", previous}});
    // The scene change needs a step before the scene can be fetched; the result is cast and
    // dereferenced unchecked.
    w.rt().step();
    return *static_cast<scenes::MoreGames*>(w.rt().scenes().getScene("scenes.more_games"));
  }
  std::vector<platform::ObjectPtr> tiles(scenes::MoreGames& s) { return s.scrollView()->objects(); }
  World w;
};

TEST(MoreGamesScene, FiveAppsFillARowAndStartTheNext) {
  SceneWorld sw;
  auto& scene = sw.enter();
  auto& g = sw.w.run().use<tamsel::Globals>();
  auto* scroll = scene.scrollView();
  ASSERT_NE(scroll, nullptr);
  EXPECT_FLOAT_EQ(scroll->viewWidth(), g.w - 20);
  EXPECT_FLOAT_EQ(scroll->viewHeight(), g.h - 50);
  EXPECT_TRUE(scroll->horizontalScrollDisabled);
  EXPECT_FLOAT_EQ(scroll->bottomPadding, 15);
  auto tiles = sw.tiles(scene);
  ASSERT_EQ(tiles.size(), 5u);
  auto grid = scenes::moreGamesGrid(g.w - 20, 5);
  const float s = grid.iconSize;
  // On a screen 320 wide the view is 300 and an icon (300 - 40 - 60) / 4 = 50, so the columns
  // start at 20, 90, 160 and 230, and the fifth tile is back at 20.
  const float xs[] = {20, 40 + s, 60 + 2 * s, 80 + 3 * s, 20};
  for (int i = 0; i < 5; ++i) {
    EXPECT_FLOAT_EQ(tiles[i]->x, xs[i]) << i;
    EXPECT_FLOAT_EQ(tiles[i]->y, i < 4 ? 10 : 10 + s + 5 + grid.buttonHeight + 10) << i;
  }
  // Each tile: the icon with its top-left corner at the tile's origin, the button under it.
  auto* first = tiles[0]->asGroup();
  ASSERT_EQ(first->numChildren(), 2u);
  EXPECT_FLOAT_EQ(first->childAt(0)->width(), s);
  EXPECT_EQ(first->childAt(0)->fields["package"], "com.pellomar.puzzles");
  auto button = first->childAt(1);
  // A button's y is its middle, so half the height is taken off to get its top edge, 5 units below
  // the icon.
  EXPECT_FLOAT_EQ(button->y - grid.buttonHeight / 2, s + 5);
  EXPECT_FLOAT_EQ(button->asGroup()->childAt(0)->width(), 0.7f * s);
  EXPECT_TRUE(promo_testing::findText(*button, "INSTALL"));
  EXPECT_EQ(button->fields["creative"], "1x1");
}

TEST(MoreGamesScene, AnEmptyListShowsTheFrameAlone) {
  SceneWorld sw(false);
  auto& scene = sw.enter();
  EXPECT_TRUE(sw.tiles(scene).empty());
  ASSERT_TRUE(promo_testing::findText(*scene.view, "Fler spel"));
  // Background, shadow, bar, back button, title and the scroll view.
  EXPECT_EQ(scene.view->numChildren(), 6u);
  auto& kids = scene.view->children();
  EXPECT_EQ(kids.back()->type(), "group") << "the back button lies on top";
}

TEST(MoreGamesScene, TilesScrollOnAMoveAndOpenTheStorePageOnARelease) {
  SceneWorld sw;
  auto& rt = sw.w.rt();
  std::vector<std::string> sounds;
  sw.w.run().use<tamsel::ui::UI>().setSoundPlayer(
      [&](const std::string& c, const std::string& n) { sounds.push_back(c + "/" + n); });
  auto& scene = sw.enter();
  auto image = sw.tiles(scene)[1]->asGroup()->childAt(0);
  auto install = sw.tiles(scene)[1]->asGroup()->childAt(1);
  auto at = [](const platform::ObjectPtr& o) {
    auto b = o->contentBounds();
    // Whole units, so that a move of ten units is exactly ten.
    return platform::Point{std::floor((b.xMin + b.xMax) / 2), std::floor((b.yMin + b.yMax) / 2)};
  };

  // Eleven units of vertical movement make the touch a scroll, so its release opens nothing. The
  // pause lets the view come to rest before positions are measured again.
  promo_testing::drag(rt, at(image), 0, 11);
  EXPECT_TRUE(promo_testing::openedLinks(rt).empty());
  rt.advance(1000);

  // Ten units still count as a tap, so this release on the icon opens the page just as the button
  // does.
  promo_testing::drag(rt, at(image), 10, 0);
  promo_testing::tap(rt, at(install));
  const std::string web = "https://play.example.com/store/apps/details?id=com.pellomar.paint&referrer=";
  auto links = promo_testing::openedLinks(rt);
  ASSERT_EQ(links.size(), 2u);
  // Only the start is compared, because a referrer value follows it; the next line shows that icon
  // and button give the same link.
  EXPECT_EQ(links[0].rfind(web, 0), 0u) << links[0];
  EXPECT_EQ(links[1], links[0]);
  EXPECT_EQ(sounds, (std::vector<std::string>{"clicks/select", "clicks/select"}));
  EXPECT_TRUE(sw.w.printed("category: Ads house ad more games , action: COM.PELLOMAR.PAINT 1X1"));
  EXPECT_TRUE(promo_testing::gateSolution(rt).empty()) << "no gate inside the scene";

  for (const char* platformName : {"apple", "amazon"}) {
    // The platform is switched while the scene is already showing, so the link has to be chosen at
    // the tap, not when the tile is built.
    sw.w.run().use<tamsel::Globals>().platform = platformName;
    promo_testing::tap(rt, at(image));
    EXPECT_EQ(promo_testing::openedLinks(rt).back().rfind("market://details?id=com.pellomar.paint", 0), 0u)
        << platformName << ": the link as it stands";
  }
}

TEST(MoreGamesScene, TheBackKeyReturnsOnReleaseAndTheBackButtonGoesToTheMenu) {
  SceneWorld sw(false);
  auto& rt = sw.w.rt();
  sw.enter("scenes.level");
  rt.backQuits = true;  // as on Android and in the simulator
  // The press must be consumed although it changes no scene, otherwise the runtime would take it
  // as a request to quit. The release does the leaving.
  EXPECT_TRUE(rt.key("back", platform::KeyPhase::Down)) << "the press is the scene's, not the quit rule's";
  rt.step();
  EXPECT_FALSE(rt.quitting());
  EXPECT_EQ(rt.scenes().currentName(), "scenes.more_games");
  EXPECT_TRUE(rt.key("back", platform::KeyPhase::Up));
  rt.step();
  EXPECT_EQ(rt.scenes().currentName(), "scenes.level");
  EXPECT_FALSE(rt.key("back", platform::KeyPhase::Up)) << "the listener went with the scene";

  std::vector<std::string> sounds;
  sw.w.run().use<tamsel::ui::UI>().setSoundPlayer(
      [&](const std::string& c, const std::string& n) { sounds.push_back(c + "/" + n); });
  auto& scene = sw.enter("scenes.level");
  // The back button is the last child, so it is found by position. Unlike the key, it ignores
  // previousScene and goes to the menu.
  auto back = scene.view->children().back();
  promo_testing::tap(rt, back->localToContent(0, 0));
  rt.step();
  EXPECT_EQ(rt.scenes().currentName(), "scenes.menu");
  EXPECT_EQ(sounds, (std::vector<std::string>{"clicks/click", "clicks/back"}));
}

TEST(MoreGamesScene, TheMenusBarListsTheCachedAppsAndTheChooserShowsOneOfThem) {
  World w;
  w.start();
  ASSERT_TRUE(w.settle());
  w.restart();
  // The real scenes are registered here, since the promotion bar and the chooser's tile belong to
  // them.
  app::registerScenes(w.run());
  auto& rt = w.rt();
  rt.scenes().gotoScene("scenes.menu");
  rt.step();
  auto* menu = rt.scenes().getScene("scenes.menu");
  ASSERT_NE(menu, nullptr);
  platform::GroupPtr bar;
  for (auto& c : menu->view->children())
    if (c->name == "promotionBar") bar = std::static_pointer_cast<platform::Group>(c);
  ASSERT_TRUE(bar);
  auto& g = w.run().use<tamsel::Globals>();
  // The bar sits a sixteenth of the height above the bottom: at a height of 480, y is 450.
  EXPECT_FLOAT_EQ(bar->y, g.h - g.h / 16);
  EXPECT_TRUE(promo_testing::findText(*bar, "FLER SPEL"));

  rt.scenes().gotoScene("engines.scratch.scenes.level");
  rt.step();
  EXPECT_TRUE(promo_testing::findText(*rt.scenes().getScene("engines.scratch.scenes.level")->view, "Pellomar Band"))
      << "the chooser's tile shows the focused app";
}

}  // namespace
