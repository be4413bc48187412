// The multi-row scroll page: taps, hand-over to a row or the page, the layout cursor and the
// remembered positions.
#include <gtest/gtest.h>

#include "tamsel/scroll_manager.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using tamsel::MultiScrollView;
using ui_testing::UiFixture;

namespace {

struct ScrollPage : ::testing::Test {
  UiFixture fx;
  std::vector<platform::ObjectPtr> tapped;
  std::shared_ptr<MultiScrollView> build(platform::Group* parent, int perRow = 6) {
    auto page = fx.f.run().use<tamsel::ScrollManager>().newMultiScrollView(parent);
    page->addTitle("animals", 20);
    for (const char* row : {"farm", "wild"})
      for (int i = 0; i < perRow; ++i)
        page->addObjectFor(row, platform::newRect(nullptr, 0, 0, 100, 80),
                           [this](const platform::ObjectPtr& o) { tapped.push_back(o); });
    return page;
  }
  platform::Point centre(const platform::ObjectPtr& o) { return o->localToContent(0, 0); }
  // A finger from p moved by (dx, dy) in steps, then lifted.
  void drag(platform::Point p, float dx, float dy) {
    fx.touch(platform::TouchPhase::Began, p.x, p.y);
    for (int i = 1; i <= 4; ++i) fx.touch(platform::TouchPhase::Moved, p.x + dx * i / 4, p.y + dy * i / 4);
    fx.touch(platform::TouchPhase::Ended, p.x + dx, p.y + dy);
    fx.rt().advance(1000);
  }
};

}  // namespace

TEST_F(ScrollPage, AMoveBeyondTenUnitsGoesToTheRowSidewaysOrToThePage) {
  struct Case {
    float dx, dy;
    bool rowMoves, pageMoves;
  } cases[] = {{-11, 0, true, false}, {0, -11, false, true}, {-11, -11, true, false}, {-10, 10, false, false}};
  for (auto& c : cases) {
    tapped.clear();
    auto group = platform::newGroup(&fx.stage());
    auto page = build(group.get());
    auto& row = page->rows.at("farm");
    auto object = row.view->objects()[2];
    platform::Point p = centre(object);
    fx.touch(platform::TouchPhase::Began, p.x, p.y);
    for (int i = 1; i <= 4; ++i) fx.touch(platform::TouchPhase::Moved, p.x + c.dx * i / 4, p.y + c.dy * i / 4);
    // Handed over, the row or the page follows the finger from here on.
    EXPECT_EQ(row.view->isDragging(), c.rowMoves) << c.dx << "," << c.dy;
    EXPECT_EQ(page->page->isDragging(), c.pageMoves) << c.dx << "," << c.dy;
    float further = c.rowMoves || c.pageMoves ? 3 : 1;
    fx.touch(platform::TouchPhase::Moved, p.x + further * c.dx, p.y + further * c.dy);
    fx.touch(platform::TouchPhase::Ended, p.x + further * c.dx, p.y + further * c.dy);
    fx.rt().advance(1000);
    // A finger that moved at most 10 units is a tap: onEvent once, with the object.
    EXPECT_EQ(tapped, c.rowMoves || c.pageMoves ? std::vector<platform::ObjectPtr>{}
                                                : std::vector<platform::ObjectPtr>{object});
    group->removeSelf();
  }
}

TEST_F(ScrollPage, RowsLieUnderTheTitleOneObjectHeightPlusTwentyApart) {
  auto page = build(&fx.stage());
  auto& farm = page->rows.at("farm");
  auto& wild = page->rows.at("wild");
  EXPECT_FLOAT_EQ(wild.view->y - farm.view->y, 80 + 20);
  EXPECT_FLOAT_EQ(farm.view->viewHeight(), 90);
  // The touch catcher lies behind the row's objects and spans its content.
  EXPECT_EQ(farm.view->objects().front(), farm.overlay);
  EXPECT_FLOAT_EQ(farm.overlay->width(), farm.view->contentWidth());
  // Objects go row by row from the margin, 15 units apart.
  EXPECT_FLOAT_EQ(farm.view->objects()[2]->x - farm.view->objects()[1]->x, 115);
  EXPECT_FLOAT_EQ(wild.view->objects()[1]->x, farm.view->objects()[1]->x);
}

TEST_F(ScrollPage, AfterATapOnTheCatcherTheNextTouchReachesTheObject) {
  auto page = build(&fx.stage(), 2);
  auto& row = page->rows.at("farm");
  // Right of the two objects, on the catcher only.
  platform::Point gap = row.view->localToContent(0, 0);
  fx.touch(platform::TouchPhase::Began, 290, gap.y);
  fx.touch(platform::TouchPhase::Ended, 290, gap.y);
  EXPECT_TRUE(tapped.empty());
  auto object = row.view->objects()[1];
  drag(centre(object), 0, 0);
  EXPECT_EQ(tapped, std::vector<platform::ObjectPtr>{object});
}

TEST_F(ScrollPage, PositionsStoredOnOnePageAreTakenUpByTheNext) {
  auto group = platform::newGroup(&fx.stage());
  auto first = build(group.get());
  first->rows.at("wild").view->scrollToPosition(-150, 0, 0);
  first->page->scrollToPosition(0, -40, 0);
  first->storeScrollPosition();
  group->removeSelf();

  auto second = build(&fx.stage());
  EXPECT_EQ(second->rows.at("wild").view->contentPosition().x, 0);
  second->loadScrollPosition();
  EXPECT_FLOAT_EQ(second->rows.at("wild").view->contentPosition().x, -150);
  EXPECT_FLOAT_EQ(second->rows.at("farm").view->contentPosition().x, 0);
  EXPECT_FLOAT_EQ(second->page->contentPosition().y, first->page->contentPosition().y);
}
