#include "scenes/more_games_grid.hpp"

#include <gtest/gtest.h>

namespace scenes {
namespace {

TEST(MoreGamesGrid, FiveAppsFillOneRowAndStartTheNext) {
  const float width = 300;  // a 320-unit screen less 20
  MoreGamesGrid g = moreGamesGrid(width, 5);
  const float s = (width - 40 - 60) / 4;
  EXPECT_FLOAT_EQ(g.iconSize, s);
  EXPECT_FLOAT_EQ(g.buttonWidth, 0.7f * s);
  EXPECT_FLOAT_EQ(g.buttonHeight, (s / 2 - 5) / 2.746f);
  EXPECT_FLOAT_EQ(g.tileHeight, s + 5 + g.buttonHeight);
  ASSERT_EQ(g.slots.size(), 5u);
  const float xs[] = {20, 40 + s, 60 + 2 * s, 80 + 3 * s};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(g.slots[i].x, xs[i]) << i;
    EXPECT_FLOAT_EQ(g.slots[i].y, 10) << i;
  }
  EXPECT_FLOAT_EQ(g.slots[4].x, 20);
  EXPECT_FLOAT_EQ(g.slots[4].y, 10 + s + 5 + g.buttonHeight + 10);
  // The last tile of a full row ends 20 units before the scroll view's right side.
  EXPECT_FLOAT_EQ(g.slots[3].x + s, width - 20);
}

TEST(MoreGamesGrid, EmptyAndExactRows) {
  EXPECT_TRUE(moreGamesGrid(300, 0).slots.empty());
  MoreGamesGrid eight = moreGamesGrid(300, 8);
  EXPECT_FLOAT_EQ(eight.slots[7].y, eight.slots[4].y);
  EXPECT_FLOAT_EQ(eight.slots[4].y, 10 + eight.tileHeight + 10);
}

}  // namespace
}  // namespace scenes
