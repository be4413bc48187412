/*
 * Checks the two promotions for other games, a scrolling bar of icons and a single panel, from
 * layout down to the link a touch opens. Most tests start from a cached catalogue, put the group
 * on the stage and send touches at positions taken from the objects themselves. The app and action
 * stored in an object's fields tell what a touch on it should do. Opened links are read back from
 * the runtime, which shows both that a touch worked and that it had no effect.
 */
#include "tamsel/crosspromo/CrossPromoWidget.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/text.hpp"
#include "platform/widgets/scroll_view.hpp"
#include "scenes/more_games.hpp"
#include "tamsel/ads/promo_world.hpp"
#include "tamsel/crosspromo/promo_layout.hpp"

namespace {

using platform::Json;
using promo_testing::World;
using tamsel::crosspromo::CrossPromoWidget;

const std::vector<std::string> kByRanking = {"com.pellomar.puzzles", "com.pellomar.paint", "com.pellomar.memo",
                                             "com.pellomar.band", "com.pellomar.zoo"};

// A run whose house ads come from the cache: the catalogue and its images were fetched by the
// run before.
struct CachedWorld {
  // Knobs have to be written before the first start, as that run does the fetching. The scenes are
  // registered after the restart because they belong to the run the test will use.
  explicit CachedWorld(Json knobs = Json::object()) {
    w.writeKnobs(knobs);
    w.start();
    EXPECT_TRUE(w.settle());
    w.restart();
    scenes::registerMoreGamesScene(w.run());
    promo_testing::registerPlainScene(w.run(), "scenes.menu");
  }
  CrossPromoWidget& widget() { return w.run().use<CrossPromoWidget>(); }
  tamsel::Globals& g() { return w.run().use<tamsel::Globals>(); }
  World w;
};

// The parts of a bar that tests look at. For a bar without apps, scroll is null and icons is
// empty, so scroll has to be checked before use.
struct Bar {
  platform::GroupPtr group;
  std::shared_ptr<platform::widgets::ScrollView> scroll;
  std::vector<platform::ObjectPtr> icons;
};

// Relies on the structure of the bar: the scroll view is a direct child of the group, and its
// first object is the row whose children are the icons.
Bar inspect(platform::GroupPtr group) {
  Bar b{group, nullptr, {}};
  for (auto& c : group->children())
    if (auto s = std::dynamic_pointer_cast<platform::widgets::ScrollView>(c)) b.scroll = s;
  if (b.scroll && !b.scroll->objects().empty())
    for (auto& icon : b.scroll->objects()[0]->asGroup()->children()) b.icons.push_back(icon);
  return b;
}

TEST(CrossPromoBar, LaysTheHouseAppsOutInRankingOrder) {
  CachedWorld cw;
  auto& g = cw.g();
  Bar bar = inspect(cw.widget().newHorizontalBar());
  auto layout = tamsel::crosspromo::barLayout(g.w, g.h, g.centerX, g.safeLeftSide, 5);
  EXPECT_FLOAT_EQ(bar.group->x, g.centerX);
  // The band is an eighth of the screen high and sits at the bottom, so its centre is a sixteenth
  // above the edge.
  EXPECT_FLOAT_EQ(bar.group->y, g.h - g.h / 16);
  ASSERT_TRUE(bar.scroll);
  ASSERT_EQ(bar.icons.size(), 5u);
  // Icons fill 90% of the band height and have 5 units free on either side. With a height of 320,
  // s is 36 and the first three centres lie at 23, 69 and 115.
  const float s = 0.9f * g.h / 8;
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(bar.icons[i]->fields["app"]["package"], kByRanking[i]);
    EXPECT_EQ(bar.icons[i]->fields["action"], "openApp");
    EXPECT_FLOAT_EQ(bar.icons[i]->x, s / 2 + 5 + i * (s + 10));
    EXPECT_FLOAT_EQ(bar.icons[i]->width(), s);
    // Centred on the band.
    EXPECT_NEAR(bar.icons[i]->localToContent(0, 0).y, bar.group->y, 0.01);
  }
  EXPECT_FLOAT_EQ(bar.scroll->scrollWidth, layout.rowWidth);
  EXPECT_FLOAT_EQ(bar.scroll->rightPadding, 10);
  EXPECT_TRUE(bar.scroll->verticalScrollDisabled);
  EXPECT_TRUE(promo_testing::findText(*bar.group, "FLER SPEL")) << "the caption, upper-cased";
}

TEST(CrossPromoBar, WithoutHouseAppsTheBarIsAnEmptyGroup) {
  World::Options o;
  // Without a server and without an earlier run there is no catalogue to show.
  o.withServer = false;
  World w(o);
  w.start();
  auto bar = w.run().use<CrossPromoWidget>().newHorizontalBar();
  EXPECT_EQ(bar->numChildren(), 0u);
  EXPECT_FLOAT_EQ(bar->y, w.run().use<tamsel::Globals>().h - 5);
  EXPECT_FLOAT_EQ(bar->height(), 0);
  EXPECT_EQ(w.run().use<CrossPromoWidget>().newPanel()->numChildren(), 0u);
}

TEST(CrossPromoBar, AMoveOfMoreThanTenUnitsScrollsAndATapOpensTheLink) {
  CachedWorld cw;
  auto& rt = cw.w.rt();
  Bar bar = inspect(cw.widget().newHorizontalBar());
  rt.display().stage().insert(bar.group);
  // Whole units, so that a move of ten units is exactly ten.
  auto centre = [&](int i) {
    auto p = bar.icons[i]->localToContent(0, 0);
    return platform::Point{std::floor(p.x), std::floor(p.y)};
  };
  std::string paint = bar.icons[1]->fields["app"]["link"];

  // Eleven units sideways is just over the limit, so the scroll view takes the touch and the icon
  // must not act on release.
  rt.input().touch(platform::TouchPhase::Began, 1, centre(1).x, centre(1).y, rt.now());
  rt.input().touch(platform::TouchPhase::Moved, 1, centre(1).x - 11, centre(1).y, rt.now());
  EXPECT_TRUE(bar.scroll->isDragging()) << "handed to the scroll view";
  rt.input().touch(platform::TouchPhase::Ended, 1, centre(1).x - 11, centre(1).y, rt.now());
  // Leaves a second for anything delayed, so that a link opened late would be noticed.
  rt.advance(1000);
  EXPECT_TRUE(promo_testing::openedLinks(rt).empty());

  promo_testing::drag(rt, centre(1), 0, 10);  // ten units are not yet a scroll
  promo_testing::tap(rt, centre(1));
  // The same link twice: once from the ten-unit drag, which still counts as a tap, and once from
  // the plain tap.
  EXPECT_EQ(promo_testing::openedLinks(rt), (std::vector<std::string>{paint, paint}));
}

TEST(CrossPromoBar, WithTheGateOnATapOpensTheLinkOnlyAfterTheRightAnswer) {
  CachedWorld cw;
  auto& rt = cw.w.rt();
  cw.w.state().useParentGate(true);
  Bar bar = inspect(cw.widget().newHorizontalBar());
  rt.display().stage().insert(bar.group);
  auto memo = bar.icons[2]->localToContent(0, 0);
  std::string link = bar.icons[2]->fields["app"]["link"];

  promo_testing::tap(rt, memo);
  ASSERT_TRUE(promo_testing::answerGate(rt, false));
  EXPECT_TRUE(promo_testing::openedLinks(rt).empty()) << "a wrong answer opens nothing";
  EXPECT_TRUE(promo_testing::gateSolution(rt).empty()) << "and closes the gate";

  // The wrong answer ended that attempt, so a new tap is needed to get another gate.
  promo_testing::tap(rt, memo);
  ASSERT_TRUE(promo_testing::answerGate(rt, true));
  EXPECT_EQ(promo_testing::openedLinks(rt), std::vector<std::string>{link});
}

TEST(CrossPromoPanel, AFocusedAppShowsTheInstallGraphicAndOpensItsLinkOnRelease) {
  CachedWorld cw;
  auto& rt = cw.w.rt();
  auto& g = cw.g();
  auto panel = cw.widget().newPanel();
  // The order of the children matters below: 0 is the 100-unit-wide back, 1 the label and 2 the
  // icon.
  ASSERT_EQ(panel->numChildren(), 3u);
  EXPECT_EQ(panel->fields["app"]["package"], "com.pellomar.band");
  EXPECT_EQ(panel->fields["action"], "openApp");
  auto label = panel->childAt(1), icon = panel->childAt(2);
  EXPECT_EQ(label->type(), "image");
  EXPECT_FLOAT_EQ(label->width(), 81);
  // The height follows from the graphic's proportions: 81 * 64 / 200 = 25.92.
  EXPECT_FLOAT_EQ(label->height(), 81 * 64.0f / 200);  // the install graphic is 200 x 64
  EXPECT_FLOAT_EQ(icon->width(), 90);
  // Takes the label's measured size, so the expected position follows the graphic that was
  // actually loaded.
  auto layout = tamsel::crosspromo::panelLayout(label->width(), label->height(), 90, g.rightSide, g.bottomSide);
  EXPECT_FLOAT_EQ(panel->xScale, 0.9f);
  EXPECT_FLOAT_EQ(panel->x, layout.groupX);
  EXPECT_FLOAT_EQ(panel->y, layout.groupY);
  EXPECT_FLOAT_EQ(panel->childAt(0)->width(), 100);

  rt.display().stage().insert(panel);
  auto at = panel->localToContent(0, 0);
  rt.input().touch(platform::TouchPhase::Began, 1, at.x, at.y, rt.now());
  rt.input().touch(platform::TouchPhase::Cancelled, 1, at.x, at.y, rt.now());
  EXPECT_TRUE(promo_testing::openedLinks(rt).empty()) << "a touch the system cancels opens nothing";

  // Once pressed, the panel keeps the touch wherever it goes, so the release at the screen centre
  // still counts. The bar's icons differ: they give a moving touch away to the scroll view.
  rt.input().touch(platform::TouchPhase::Began, 1, at.x, at.y, rt.now());
  rt.input().touch(platform::TouchPhase::Moved, 1, g.centerX, g.centerY, rt.now());
  rt.input().touch(platform::TouchPhase::Ended, 1, g.centerX, g.centerY, rt.now());
  ASSERT_EQ(promo_testing::openedLinks(rt).size(), 1u) << "lifted outside the panel, still its action";
  EXPECT_EQ(promo_testing::openedLinks(rt)[0], panel->fields["app"]["link"]);
}

TEST(CrossPromoPanel, AnotherAppShowsTheCaptionAndOpensTheMoreGamesScene) {
  // Replaces the catalogue reply with a variant for which the panel offers all games instead of
  // one app, with a text in place of the install graphic.
  CachedWorld cw(Json{{"serve", {{"/house.php", "variants/focused-image-missing.json"}}}});
  auto& rt = cw.w.rt();
  auto panel = cw.widget().newPanel();
  EXPECT_EQ(panel->fields["action"], "moreGames");
  EXPECT_EQ(panel->childAt(1)->type(), "text");
  EXPECT_TRUE(promo_testing::findText(*panel, "Fler spel"));
  rt.display().stage().insert(panel);
  promo_testing::tap(rt, panel->localToContent(0, 0));
  // The scene change is examined after the runtime has made one step.
  rt.step();
  EXPECT_EQ(rt.scenes().currentName(), "scenes.more_games");
  auto* scene = static_cast<scenes::MoreGames*>(rt.scenes().getScene("scenes.more_games"));
  // The scene is told where the player came from; this is the plain scene that CachedWorld
  // registers.
  EXPECT_EQ(scene->previousScene(), "scenes.menu");
  EXPECT_TRUE(promo_testing::openedLinks(rt).empty());
}

}  // namespace
