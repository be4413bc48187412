/*
 * Checks the paged menus from the splitting of records into pages, through the layout and the
 * turning of pages, to the callbacks that receive a tapped record. Menu::make follows the usual
 * path: createPages fills the setups, Pages::create builds the menu from them, and the level
 * callback stores the picked names. Page numbers start at 1, while the vectors behind them start
 * at 0. Turning a page starts a slide during which input is ignored, so tests advance the clock
 * before they turn again. The last test looks at the level lists themselves.
 */
#include "tamsel/components/Pages.hpp"

#include <gtest/gtest.h>

#include "tamsel/components/CategoriesPage.hpp"
#include "tamsel/components/LevelManager.hpp"
#include "tamsel/components/LevelsPage.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using namespace tamsel::components;
using platform::Json;
using platform::TouchPhase;

namespace {

Json records(int n) {
  Json out = Json::array();
  for (int i = 1; i <= n; ++i)
    out.push_back({{"name", "l" + std::to_string(i)}, {"thumb", "assets/levels/cat.png"}});
  return out;
}

// A paged level menu over the whole screen, its picks and its slides recorded.
struct Menu {
  // Must stay the first member: `group` is created on its stage, and members are destroyed in
  // reverse order, so the menu and the group go before the screen does.
  ui_testing::UiFixture fx;
  platform::GroupPtr group = platform::newGroup(&fx.stage());
  MenuCallbacksPtr cb = std::make_shared<MenuCallbacks>();
  std::shared_ptr<Pages> menu;
  std::vector<std::string> picked;

  // A remembered page has to be in the state before this call, since the menu picks its first page
  // while it is created. An empty `loop` leaves the menu's default, which is to loop.
  void make(int levels, int rows, int columns, std::optional<bool> loop = std::nullopt) {
    std::vector<PageSetup> setups;
    createPages(setups, records(levels), rows, columns);
    // The callback holds `this`, so a Menu must not be copied or moved once it is made.
    cb->onLevelSelected = [this](const Json& level) { picked.push_back(level.value("name", "")); };
    auto& g = fx.globals();
    PagesSettings s{g.w, g.h, g.centerX, g.centerY, true, loop};
    menu = Pages::create(fx.f.run(), setups, pageClass<LevelsPage>(), s, group, cb);
  }
  // Counts the starts of the page sound in the runtime's log, which tells how many turns were
  // accepted.
  int swishes() {
    int n = 0;
    for (auto& e : fx.rt().log().of("sound"))
      if (e.value("what", "") == "start" && e.value("file", "") == Pages::kSound) ++n;
    return n;
  }
  Page& page(int n) { return *menu->pages[n - 1]; }
  platform::ObjectPtr level(int pageNum, int i) { return page(pageNum).layers[i]; }
  // Aims at the centre of the content bounds, so it works for an object in any group, wherever its
  // page has moved to.
  void tapOn(const platform::ObjectPtr& o) {
    auto b = o->contentBounds();
    float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
    fx.touch(TouchPhase::Began, x, y);
    fx.touch(TouchPhase::Ended, x, y);
  }
};

}  // namespace

TEST(CreatePages, SplitsRecordsIntoFullPagesAndAShortLastPageWithACellForEach) {
  // A page keeps the given rows and takes as many columns as its records need, rounded up: 3
  // records on 2 rows need 2 columns, 5 need 3, and a single one needs 1.
  struct Case {
    int records, rows, columns;
    std::vector<std::pair<int, int>> pages;  // (records, columns) of each page
  } cases[] = {
      {7, 1, 3, {{3, 3}, {3, 3}, {1, 1}}},
      {6, 2, 3, {{6, 3}}},
      {7, 2, 3, {{6, 3}, {1, 1}}},
      {11, 2, 3, {{6, 3}, {5, 3}}},
      {9, 2, 3, {{6, 3}, {3, 2}}},
      {0, 2, 3, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.records);
    std::vector<PageSetup> setups;
    createPages(setups, records(c.records), c.rows, c.columns);
    ASSERT_EQ(setups.size(), c.pages.size());
    for (size_t i = 0; i < setups.size(); ++i) {
      EXPECT_EQ(static_cast<int>(setups[i].objects.size()), c.pages[i].first);
      EXPECT_EQ(setups[i].columns, c.pages[i].second);
      EXPECT_EQ(setups[i].rows, c.rows);
      // No record may be left without a cell.
      EXPECT_GE(setups[i].rows * setups[i].columns, c.pages[i].first);
    }
  }
}

TEST(Pages, ArrowsDotsAndGridMarginsFollowTheScreenHeight) {
  Menu m;
  m.make(7, 1, 3);
  auto& g = m.fx.globals();
  float arrow = g.h / 7.5f, dot = g.h / 15;
  auto& left = m.menu->layers.at("leftNavButton");
  auto& right = m.menu->layers.at("rightNavButton");
  EXPECT_NEAR(left->width(), arrow, 0.01);
  // The arrow's outer edge is 5 from the menu's side, so its centre is half an arrow further in.
  EXPECT_NEAR(left->x, g.centerX - g.w / 2 + 5 + arrow / 2, 0.01);
  EXPECT_NEAR(right->x, g.centerX + g.w / 2 - 5 - arrow / 2, 0.01);
  EXPECT_EQ(left->parent(), &m.fx.stage());  // at the top level, not in the menu's group
  // The grid starts beyond the arrow and its gap of 5, so no cell lies under it.
  EXPECT_NEAR(m.page(1).gridManager->outerMargin->left, arrow + 5, 0.01);
  ASSERT_EQ(m.menu->navCircleLayers.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    auto d = m.menu->navCircleLayers[i]->childAt(0)->contentBounds();
    // With three dots the middle one is at centerX + 5 and the others one dot width to either
    // side.
    EXPECT_NEAR((d.xMin + d.xMax) / 2, g.centerX - dot + 5 + dot * i, 0.01);  // centred at centerX + 5
  }
  // All pages share the first page's cell size: the one-record page stands narrower.
  EXPECT_EQ(m.page(3).gridManager->maxCellWidth, m.page(1).gridManager->maxCellWidth);
  EXPECT_EQ(m.menu->currentPage, 1);
}

TEST(Pages, TheMenuLoopsBothWaysAndStaysWithoutLoop) {
  Menu m;
  m.make(7, 1, 3);
  m.menu->prevPage();
  EXPECT_EQ(m.menu->currentPage, 3);
  // Read before the clock advances, while the page still waits at its starting side.
  EXPECT_LT(m.page(3).page->x, m.fx.globals().centerX);  // entering from the left
  m.fx.rt().advance(350);
  m.menu->nextPage();
  EXPECT_EQ(m.menu->currentPage, 1);
  // The side follows the direction of the turn and not the page numbers: going on from 3 to 1
  // still enters from the right.
  EXPECT_GT(m.page(1).page->x, m.fx.globals().centerX);  // entering from the right
  m.fx.rt().advance(350);
  EXPECT_EQ(m.page(1).page->x, m.fx.globals().centerX);
  EXPECT_EQ(m.swishes(), 2);

  Menu once;
  once.make(6, 1, 3, false);
  once.menu->nextPage();
  once.fx.rt().advance(350);
  once.menu->nextPage();
  EXPECT_EQ(once.menu->currentPage, 2);
  // The second call has no page to go to, yet its sound plays: two calls, two sounds, one change
  // of page.
  EXPECT_EQ(once.swishes(), 2);

  Menu single;
  single.make(3, 1, 3);
  // A single page gets neither arrows nor dots, and turning it does nothing, not even a sound.
  EXPECT_TRUE(single.menu->layers.empty());
  EXPECT_FALSE(single.menu->navCircles);
  single.menu->nextPage();
  single.menu->prevPage();
  EXPECT_EQ(single.swishes(), 0);
}

TEST(Pages, ASwipeOfMoreThanFifteenTurnsThePageBeforeTheFingerLifts) {
  struct Case {
    float dx;
    int page;
  } cases[] = {{-15, 1}, {15, 1}, {-16, 2}, {16, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    // A new menu for each case, so that each starts on page 1.
    Menu m;
    m.make(7, 1, 3);
    float y = m.fx.globals().centerY + 60, x = m.fx.globals().centerX;
    m.fx.touch(TouchPhase::Began, x, y);
    m.fx.touch(TouchPhase::Moved, x + c.dx, y);
    EXPECT_EQ(m.menu->currentPage, c.page);
    m.fx.touch(TouchPhase::Ended, x + c.dx, y);
    // The lift must not turn the page a second time.
    EXPECT_EQ(m.menu->currentPage, c.page);
  }
}

TEST(Pages, NothingActsWhileASlideRunsAndATapReachesOnlyAPageThatIsIn) {
  Menu m;
  m.make(7, 1, 3);
  auto& g = m.fx.globals();
  auto right = m.menu->layers.at("rightNavButton");
  m.tapOn(right);
  EXPECT_EQ(m.menu->currentPage, 2);
  EXPECT_TRUE(m.page(1).disableTouch.value_or(false));
  m.fx.rt().advance(100);
  // The tap and the swipe below both fall into the running slide and are dropped, not queued: the
  // page stays 2 and one sound is counted.
  m.tapOn(right);  // during the slide
  m.fx.touch(TouchPhase::Began, g.centerX, g.centerY + 60);
  m.fx.touch(TouchPhase::Moved, g.centerX - 40, g.centerY + 60);
  m.fx.touch(TouchPhase::Ended, g.centerX - 40, g.centerY + 60);
  EXPECT_EQ(m.menu->currentPage, 2);
  EXPECT_EQ(m.swishes(), 1);
  m.fx.rt().advance(300);
  EXPECT_FALSE(m.menu->HasActiveTransitions());
  // The fallback is the opposite of what is expected, here and in the check above, so a flag that
  // was never set fails the test.
  EXPECT_FALSE(m.page(2).disableTouch.value_or(true));
  m.tapOn(m.level(2, 0));
  // With three records to a page, page 2 begins with the fourth.
  EXPECT_EQ(m.picked, std::vector<std::string>{"l4"});
  // A page that has slid out takes no taps, even when one of its thumbnails is reached.
  m.page(1).page->x = g.centerX;
  // On top and back in the centre, the old page is reached by the tap, so its disableTouch flag
  // has to stop it.
  m.page(1).page->toFront();
  m.tapOn(m.level(1, 0));
  EXPECT_EQ(m.picked.size(), 1u);
}

TEST(Pages, TheRememberedPageIsClampedToTheMenuAndNoPagesBuildNoNavigation) {
  Menu m;
  // Page 2 is remembered, but three records make one page, so the menu opens on page 1.
  m.fx.f.run().use<tamsel::configuration::State>().set(Pages::kPageKey, 2, false);
  m.make(3, 1, 3);
  EXPECT_EQ(m.menu->currentPage, 1);
  EXPECT_TRUE(m.page(1).page);

  Menu again;
  again.fx.f.run().use<tamsel::configuration::State>().set(Pages::kPageKey, 3, false);
  again.make(7, 1, 3);
  EXPECT_EQ(again.menu->currentPage, 3);

  Menu none;
  none.make(0, 2, 3);
  EXPECT_EQ(none.menu->numPages, 0);
  // Without pages there is no current page, and both turning and destroying the menu must cope
  // with that.
  EXPECT_FALSE(none.menu->currentPage);
  EXPECT_TRUE(none.menu->layers.empty());
  EXPECT_FALSE(none.menu->navCircles);
  none.menu->nextPage();
  none.menu->destroy();
  EXPECT_EQ(none.group->numChildren(), 0u);
}

TEST(LevelsPage, ThumbnailsSitOnARandomColourUnlessTheRecordSaysNo) {
  Menu m;
  Json levels = records(2);
  // A record without this key counts as wanting a background; the first record shows that.
  levels[1]["background"] = false;
  std::vector<PageSetup> setups;
  createPages(setups, levels, 1, 3);
  auto& g = m.fx.globals();
  m.menu = Pages::create(m.fx.f.run(), setups, pageClass<LevelsPage>(), {g.w, g.h, g.centerX, g.centerY}, m.group, m.cb);
  auto& page = m.page(1);
  ASSERT_EQ(page.layers.size(), 2u);
  auto* with = page.layers[0]->asGroup();
  auto* without = page.layers[1]->asGroup();
  // The coloured rect is the first child, so the image is drawn over it.
  ASSERT_EQ(with->numChildren(), 2u);
  EXPECT_EQ(with->childAt(0)->type(), "rect");
  EXPECT_EQ(with->childAt(0)->width(), with->childAt(1)->width());
  EXPECT_EQ(without->numChildren(), 1u);
  EXPECT_EQ(without->childAt(0)->type(), "image");
  // A second showing adds nothing.
  page.show();
  EXPECT_EQ(page.page->numChildren(), 2u);
}

TEST(CategoriesPage, CardsTakeTheLayoutShapeAndTheirTouchesDoNotTurnThePage) {
  Menu m;
  auto& g = m.fx.globals();
  Json cats = Json::array();
  for (int i = 0; i < 8; ++i) cats.push_back({{"name", "c" + std::to_string(i)}, {"thumb", "assets/categories/animals.png"}});
  // Built by hand because createPages would not put seven records on a page of 2 by 3. The seventh
  // has no cell.
  std::vector<PageSetup> setups{{Json(cats.begin(), cats.begin() + 7), 2, 3}, {Json::array({cats[7]}), 1, 1}};
  std::vector<std::string> opened;
  m.cb->openLevelsForCategory = [&](const Json& c) { opened.push_back(c.value("name", "")); };
  m.menu = Pages::create(m.fx.f.run(), setups, pageClass<CategoriesPage>(), {400, 300, g.centerX, g.centerY},
                         m.group, m.cb);
  auto& page = static_cast<CategoriesPage&>(m.page(1));
  // The numbers fit gaps of 10: two rows of 135 with three gaps fill the height of 300. Column
  // centres are then 90 + 10 = 100 apart and row centres 135 + 10 = 145, which puts the first cell
  // at (-100, -72.5).
  EXPECT_NEAR(page.gridManager->maxCellWidth, 90, 0.01);
  EXPECT_NEAR(page.gridManager->maxCellHeight, 135, 0.01);
  EXPECT_NEAR(page.gridManager->cellPositions[0].x, -100, 0.01);
  EXPECT_NEAR(page.gridManager->cellPositions[0].y, -72.5, 0.01);
  EXPECT_EQ(page.categories.size(), 6u);  // the seventh was refused and removed
  EXPECT_EQ(page.page->numChildren(), 6u);
  auto card = page.page->childAt(4);
  EXPECT_EQ(card->name, "c4");
  auto b = card->contentBounds();
  float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  m.fx.touch(TouchPhase::Began, x, y);
  // 40 units would turn the page if the menu saw this touch, but the card keeps it. The drag does
  // not open the category either, as `opened` holds one entry after the tap below.
  m.fx.touch(TouchPhase::Moved, x - 40, y);
  m.fx.touch(TouchPhase::Ended, x - 40, y);
  EXPECT_EQ(m.menu->currentPage, 1);
  m.tapOn(card);
  EXPECT_EQ(opened, std::vector<std::string>{"c4"});
}

TEST(LevelManager, ListsTheLevelsOfACategoryInOrder) {
  testing_support::RunFixture f;
  auto& lm = f.run().use<LevelManager>();
  // The two categories list 7 + 2 = 9 names for 8 levels, because "frog" belongs to both.
  EXPECT_EQ(lm.getLevels().size(), 8u);
  EXPECT_EQ(lm.getCategories().size(), 2u);
  auto names = [](const Json& list) {
    std::vector<std::string> out;
    for (auto& l : list) out.push_back(l["name"]);
    return out;
  };
  EXPECT_EQ(names(lm.getLevelsForCategory("animals")),
            (std::vector<std::string>{"cat", "horse", "chicken", "pig", "dog", "rabbit", "frog"}));
  EXPECT_EQ(names(lm.getLevelsForCategory("pond")), (std::vector<std::string>{"frog", "duck"}));
  // An unknown category gives an empty list and not an error.
  EXPECT_TRUE(lm.getLevelsForCategory("space").empty());
}
