#include "engines/memo/layout.hpp"

#include <gtest/gtest.h>

using namespace engines::memo;

TEST(MemoLayout, EveryCountOfTheTableHasItsGridAndOthersHaveNone) {
  struct Case {
    int cards, rows, columns;
    float gap;
  };
  const Case cases[] = {{6, 2, 3, 10}, {12, 3, 4, 10}, {16, 4, 4, 8}, {20, 4, 5, 8}, {30, 5, 6, 6}, {48, 6, 8, 4}};
  for (auto& c : cases) {
    auto grid = calculateNumRowsColumns(c.cards);
    ASSERT_TRUE(grid) << c.cards;
    EXPECT_EQ(grid->rows, c.rows) << c.cards;
    EXPECT_EQ(grid->columns, c.columns) << c.cards;
    EXPECT_EQ(getMarginInner(c.cards), c.gap) << c.cards;
    auto layout = getLayout(c.cards, 500, 400, 1.0f);
    EXPECT_EQ(layout.positions.size(), static_cast<size_t>(c.cards));
    EXPECT_EQ(layout.size.width, layout.size.height) << c.cards;  // ratio 1: always squares
  }
  for (int n : {0, 2, 8, 24, 49}) {
    EXPECT_FALSE(calculateNumRowsColumns(n)) << n;
    EXPECT_TRUE(getLayout(n, 500, 400, 1.0f).positions.empty()) << n;
  }
}

TEST(MemoLayout, TheGapCountsOncePerColumnAndRowAndTheSmallerCellWins) {
  // 570 x 320 less the side space: cw = (450 - 30) / 3 = 140, ch = (320 - 20) / 2 = 150.
  auto layout = getLayout(6, 450, 320, 1.0f);
  EXPECT_FLOAT_EQ(layout.size.width, 140);
  EXPECT_FLOAT_EQ(layout.size.height, 140);
  ASSERT_EQ(layout.positions.size(), 6u);
  const platform::Point expected[] = {{70, 70}, {220, 70}, {370, 70}, {70, 220}, {220, 220}, {370, 220}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(layout.positions[i].x, expected[i].x) << i;
    EXPECT_FLOAT_EQ(layout.positions[i].y, expected[i].y) << i;
  }
  // A tall box: the width decides; without a ratio each cell keeps its own sides.
  EXPECT_FLOAT_EQ(getLayout(6, 140, 570, 1.0f).size.height, (140.0f - 30) / 3);
  auto free = getLayout(6, 450, 320, std::nullopt);
  EXPECT_FLOAT_EQ(free.size.width, 140);
  EXPECT_FLOAT_EQ(free.size.height, 150);
  EXPECT_FLOAT_EQ(free.positions[3].y, 75 + 160);
}

TEST(MemoLayout, TheBoardKeepsClearOfThePauseButtonOnEitherScreenShape) {
  // Landscape: an eighth of the height plus 20 on the left and right; the whole height.
  auto wide = boardBox(570, 320);
  EXPECT_FLOAT_EQ(wide.width, 450);
  EXPECT_FLOAT_EQ(wide.height, 320);
  EXPECT_FLOAT_EQ(sizingSide(570, 320), 320);
  // Portrait: sizes from the width, the side space above and below the board.
  auto tall = boardBox(320, 570);
  EXPECT_FLOAT_EQ(tall.width, 300);
  EXPECT_FLOAT_EQ(tall.height, 570 - 2 * (40 + 20));
  EXPECT_FLOAT_EQ(sizingSide(320, 570), 320);
}
