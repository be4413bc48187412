/*
 * Checks the grid's arithmetic and how it places objects. The settings give an area, margins and a
 * cell ratio, from which the manager works out the cell size, the grid's outer size and the cell
 * centres, measured from the middle of the grid. Adding an object fits it into the next free cell,
 * and removing one shifts the later ones forward, so an object's place in cells decides where it
 * stands.
 */
#include "tamsel/GridManager.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/shapes.hpp"
#include "support/test_run.hpp"

namespace {

using tamsel::GridManager;
using tamsel::GridSettings;

// One margin is used between the cells and on all four outer sides, which keeps the expected sizes
// easy to work out.
GridSettings settings(int columns, int rows, float w, float h, float margin, float ratio = 1) {
  GridSettings s;
  s.columns = columns;
  s.rows = rows;
  s.width = w;
  s.height = h;
  s.widthToHeightRatio = ratio;
  *s.innerMargin = {margin, margin};
  *s.outerMargin = {margin, margin, margin, margin};
  return s;
}

struct LayoutCase {
  const char* what;
  GridSettings s;
  float cellW, cellH, gridW, gridH;
  std::vector<GridManager::CellPosition> centres;
};

TEST(GridManager, CellSizesGridSizesAndCentres) {
  testing_support::RunFixture f;
  // The area of 999 must not matter once the cell size is given: the grid is 3 * 100 + 4 * 10 =
  // 340 wide and 2 * 100 + 3 * 10 = 230 high.
  auto fixed = settings(3, 2, 999, 999, 10);
  fixed.cellSizeWidth = 100;
  fixed.cellSizeHeight = 100;
  // First case: the width is (400 - 4 * 10) / 3 = 120 and the height (300 - 3 * 10) / 2 = 135.
  // Centres lie a cell and a margin apart, 130 across and 145 down, hence -72.5 and 72.5. In the
  // last case (30 - 3 * 20) / 2 is negative, so cells are held at 0 and only margins remain.
  const std::vector<LayoutCase> cases = {
      {"3x2, ratio 1: only the width may shrink", settings(3, 2, 400, 300, 10), 120, 135, 400, 300,
       {{-130, -72.5f}, {0, -72.5f}, {130, -72.5f}, {-130, 72.5f}, {0, 72.5f}, {130, 72.5f}}},
      {"1x1, ratio 1", settings(1, 1, 400, 300, 10), 280, 280, 300, 300, {{0, 0}}},
      {"1x1, ratio 2", settings(1, 1, 400, 300, 10, 2), 380, 190, 400, 210, {{0, 0}}},
      {"2x1, ratio 2/3", settings(2, 1, 400, 200, 10, 2.0f / 3.0f), 120, 180, 270, 200, {{-65, 0}, {65, 0}}},
      {"given cell size", fixed, 100, 100, 340, 230,
       {{-110, -55}, {0, -55}, {110, -55}, {-110, 55}, {0, 55}, {110, 55}}},
      {"a ratio of 0 counts as 1", settings(1, 1, 400, 300, 10, 0), 280, 280, 300, 300, {{0, 0}}},
      {"margins wider than the area: empty cells", settings(2, 2, 30, 30, 20), 0, 0, 60, 60,
       {{-10, -10}, {10, -10}, {-10, 10}, {10, 10}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    GridManager g(f.run(), c.s);
    EXPECT_FLOAT_EQ(g.maxCellWidth, c.cellW);
    EXPECT_FLOAT_EQ(g.maxCellHeight, c.cellH);
    EXPECT_FLOAT_EQ(g.widthBasedOnMaxWidth, c.gridW);
    EXPECT_FLOAT_EQ(g.heightBasedOnMaxHeight, c.gridH);
    ASSERT_EQ(g.cellPositions.size(), c.centres.size());
    for (std::size_t i = 0; i < c.centres.size(); ++i) {
      EXPECT_FLOAT_EQ(g.cellPositions[i].x, c.centres[i].x) << "cell " << i + 1;
      EXPECT_FLOAT_EQ(g.cellPositions[i].y, c.centres[i].y) << "cell " << i + 1;
    }
  }
}

TEST(GridManager, FitsObjectsKeepingProportionsAndRefusesWhenFull) {
  testing_support::RunFixture f;
  auto group = std::make_shared<platform::Group>();
  GridManager g(f.run(), settings(3, 2, 400, 300, 10));
  // The cell is 120 by 135, so the tighter factor is 120 / 200 = 0.6 and the object becomes 120 by
  // 60.
  auto wide = platform::newRect(group.get(), 0, 0, 200, 100);
  auto small = platform::newRect(group.get(), 0, 0, 50, 50);
  // The object's own scale is kept and counted in: a width of 60 at scale 2 fills the 120 of the
  // cell.
  small->xScale = small->yScale = 2;
  ASSERT_TRUE(g.add(wide));
  ASSERT_TRUE(g.add(small));
  EXPECT_FLOAT_EQ(wide->width(), 120);
  EXPECT_FLOAT_EQ(wide->height(), 60);
  EXPECT_FLOAT_EQ(small->width(), 60);
  EXPECT_FLOAT_EQ(small->height(), 60);
  EXPECT_FLOAT_EQ(small->xScale, 2);
  EXPECT_FLOAT_EQ(small->x, 0);
  EXPECT_FLOAT_EQ(small->y, -72.5f);

  auto empty = platform::newRect(group.get(), 5, 5, 0, 40);
  EXPECT_FALSE(g.add(empty)) << "an object without a size cannot be fitted";
  EXPECT_TRUE(g.cells.size() == 2);

  // Four more fill the six cells. The seventh is refused before anything about it is changed, so
  // its position and size stay as given.
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(g.add(platform::newRect(group.get(), 0, 0, 10, 10)));
  auto seventh = platform::newRect(group.get(), 7, 8, 30, 40);
  EXPECT_FALSE(g.add(seventh));
  EXPECT_FLOAT_EQ(seventh->x, 7);
  EXPECT_FLOAT_EQ(seventh->y, 8);
  EXPECT_FLOAT_EQ(seventh->width(), 30);
  EXPECT_EQ(g.cells.size(), 6u);
}

TEST(GridManager, RemovingMovesTheLaterObjectsUp) {
  testing_support::RunFixture f;
  auto group = std::make_shared<platform::Group>();
  GridManager g(f.run(), settings(3, 2, 400, 300, 10));
  g.remove();  // an empty grid: nothing happens
  std::vector<platform::ObjectPtr> objs;
  for (int i = 0; i < 4; ++i) {
    objs.push_back(platform::newRect(group.get(), 0, 0, 10, 10));
    ASSERT_TRUE(g.add(objs.back()));
  }
  // Without an argument the last object is taken out, and it leaves the display too.
  g.remove();
  EXPECT_TRUE(objs[3]->isRemoved()) << "the last object leaves the display";
  EXPECT_EQ(g.cells.size(), 3u);
  EXPECT_FLOAT_EQ(objs[2]->x, 130);

  g.add(objs[3] = platform::newRect(group.get(), 0, 0, 10, 10));
  const float secondX = objs[1]->x, secondY = objs[1]->y;
  // Positions count from 1. The object removed this way leaves only the grid: it stays on the
  // display where it was.
  g.remove(2);
  EXPECT_FALSE(objs[1]->isRemoved());
  EXPECT_FLOAT_EQ(objs[1]->x, secondX);
  EXPECT_FLOAT_EQ(objs[1]->y, secondY);
  EXPECT_FLOAT_EQ(objs[2]->x, 0) << "the third object moves into cell 2";
  EXPECT_FLOAT_EQ(objs[3]->x, 130) << "the fourth into cell 3";
  EXPECT_FLOAT_EQ(objs[3]->y, -72.5f);

  // Removal by object closes the gap in the same way, so the former second entry takes the first
  // cell.
  g.remove(objs[0]);
  EXPECT_EQ(g.cells.front(), objs[2]);
  EXPECT_FLOAT_EQ(objs[2]->x, -130);
  g.remove(9);
  g.remove(objs[0]);
  EXPECT_EQ(g.cells.size(), 2u) << "an unknown position or object changes nothing";
}

}  // namespace
