#include "engines/scratch/scenes/level_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using engines::scratch::scenes::clampScrollX;
using engines::scratch::scenes::layoutChooserGrid;

namespace {

constexpr float kBox = 100;

struct GridCase {
  int count;
  bool houseAd;
  float adLeft;                   // NaN: no house-ad tile
  std::vector<float> lefts, tops; // per picture, in boxes
  float contentWidth;             // in boxes
};

}  // namespace

TEST(ChooserGrid, PicturesFillColumnsAndTheHouseAdTakesAColumnOfItsOwn) {
  const float none = std::numeric_limits<float>::quiet_NaN();
  const std::vector<GridCase> cases = {
      // One picture never gets a house-ad tile.
      {1, true, none, {0}, {0}, 1},
      // Two: p = 1 lies in row 1, so the tile stands first and the pictures move right.
      {2, true, 0, {1.2f, 1.2f}, {0, 1}, 2.2f},
      {3, true, 0, {1.2f, 1.2f, 2.2f}, {0, 1, 0}, 3.2f},
      // Four: p = 2 falls in row 2 and moves on to 3, the top of the second column.
      {4, true, 1, {0, 0, 2.2f, 2.2f}, {0, 1, 0, 1}, 3.2f},
      {5, true, 1, {0, 0, 2.2f, 2.2f, 3.2f}, {0, 1, 0, 1, 0}, 4.2f},
      {6, true, 1, {0, 0, 2.2f, 2.2f, 3.2f, 3.2f}, {0, 1, 0, 1, 0, 1}, 4.2f},
      {7, true, 1, {0, 0, 2.2f, 2.2f, 3.2f, 3.2f, 4.2f}, {0, 1, 0, 1, 0, 1, 0}, 5.2f},
      // Without a house ad the grid has no gap.
      {5, false, none, {0, 0, 1, 1, 2}, {0, 1, 0, 1, 0}, 3},
      {0, true, none, {}, {}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " pictures, house ad " << c.houseAd);
    auto grid = layoutChooserGrid(c.count, c.houseAd, kBox);
    if (std::isnan(c.adLeft)) {
      EXPECT_FALSE(grid.houseAdLeft);
    } else {
      ASSERT_TRUE(grid.houseAdLeft);
      EXPECT_FLOAT_EQ(*grid.houseAdLeft, c.adLeft * kBox);
    }
    ASSERT_EQ(grid.pictures.size(), c.lefts.size());
    for (size_t i = 0; i < c.lefts.size(); ++i) {
      EXPECT_EQ(grid.pictures[i].number, static_cast<int>(i) + 1);
      EXPECT_FLOAT_EQ(grid.pictures[i].left, c.lefts[i] * kBox) << "picture " << i + 1;
      EXPECT_FLOAT_EQ(grid.pictures[i].top, c.tops[i] * kBox) << "picture " << i + 1;
    }
    EXPECT_FLOAT_EQ(grid.contentWidth, c.contentWidth * kBox);
  }
  auto grid = layoutChooserGrid(2, true, kBox);
  EXPECT_FLOAT_EQ(grid.houseAdWidth, 120);
  EXPECT_FLOAT_EQ(grid.houseAdHeight, 150);
}

TEST(ChooserGrid, ARestoredScrollPositionStaysWithinTheGrid) {
  struct Case {
    double x;
    float content, view, expected;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (const auto& c : std::vector<Case>{{-300, 1000, 320, -300},
                                         {-5000, 1000, 320, -680},  // the grid shrank since it was saved
                                         {40, 1000, 320, 0},
                                         {-200, 250, 320, 0},        // content narrower than the view
                                         {nan, 1000, 320, 0}}) {
    EXPECT_FLOAT_EQ(clampScrollX(c.x, c.content, c.view), c.expected) << c.x << " in " << c.content;
  }
}

TEST(ChooserGrid, TheHouseAdTileFitsIconBadgeAndTitleIntoItsBands) {
  using engines::scratch::scenes::layoutHouseAdTile;
  // A square icon is fitted by width, a tall one by height; a wide badge by width, else by its band.
  auto square = layoutHouseAdTile(kBox, 200, 200, 300, 100);
  EXPECT_FLOAT_EQ(square.width, 120);
  EXPECT_FLOAT_EQ(square.height, 150);
  EXPECT_FLOAT_EQ(square.cornerRadius, 6);
  EXPECT_FLOAT_EQ(square.iconWidth, 96);
  EXPECT_FLOAT_EQ(square.iconHeight, 96);
  EXPECT_FLOAT_EQ(square.badgeY, 48 + 13.5f);
  EXPECT_FLOAT_EQ(square.badgeScale, 0.9f * 27 / 100);
  EXPECT_FLOAT_EQ(square.titleY, -61.5f);
  EXPECT_FLOAT_EQ(square.titleWidth, 108);
  EXPECT_FLOAT_EQ(square.titleHeight, square.badgeHeight);

  auto tall = layoutHouseAdTile(kBox, 100, 200, 500, 50);
  EXPECT_FLOAT_EQ(tall.iconHeight, 120);
  EXPECT_FLOAT_EQ(tall.iconWidth, 60);
  EXPECT_FLOAT_EQ(tall.badgeScale, 0.8f * 120 / 500);

  auto bare = layoutHouseAdTile(kBox, 200, 200, 0, 0);
  EXPECT_FLOAT_EQ(bare.badgeHeight, 0);
  EXPECT_FLOAT_EQ(bare.titleHeight, 15);
}
