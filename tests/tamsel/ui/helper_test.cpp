#include "tamsel/ui/helper.hpp"

#include <gtest/gtest.h>

using tamsel::ui::EngineRowIcon;
using tamsel::ui::layoutEngineRow;

TEST(EngineRow, TilesAreFittedIntoTheirBoxesAndPlacedThirtyApart) {
  // H = 200: boxes of 400 x 160, bars 40 high.
  auto row = layoutEngineRow({{90, 60}, {100, 100}, {400, 100, 12}}, 2000, 200, 2000);
  ASSERT_EQ(row.tiles.size(), 3u);
  EXPECT_FLOAT_EQ(row.barHeight, 40);
  // 3:2 and square icons are fitted by height, a 4:1 icon by width.
  EXPECT_FLOAT_EQ(row.tiles[0].fittedWidth, 240);
  EXPECT_FLOAT_EQ(row.tiles[0].fittedHeight, 160);
  EXPECT_FLOAT_EQ(row.tiles[1].fittedWidth, 160);
  EXPECT_FLOAT_EQ(row.tiles[2].scale, 1);
  EXPECT_FLOAT_EQ(row.tiles[2].fittedWidth, 400);
  EXPECT_FLOAT_EQ(row.tiles[2].fittedHeight, 100);
  EXPECT_FLOAT_EQ(row.tiles[0].x, 120);
  EXPECT_FLOAT_EQ(row.tiles[1].x, 240 + 30 + 80);
  EXPECT_FLOAT_EQ(row.tiles[2].x, 240 + 30 + 160 + 30 + 200);
  // An icon's own y is kept, lifted by half the bar and 2.5.
  EXPECT_FLOAT_EQ(row.tiles[0].y, -22.5f);
  EXPECT_FLOAT_EQ(row.tiles[2].y, 12 - 22.5f);
  // A full-height tile spans -(H/2 + 2.5) .. H/2 + 2.5: icon top and label bar bottom.
  EXPECT_FLOAT_EQ(row.tiles[0].y - 80, -102.5f);
  EXPECT_FLOAT_EQ(row.tiles[0].labelY + 20, 102.5f);
  EXPECT_FLOAT_EQ(row.rowWidth, 860);
  EXPECT_FLOAT_EQ(row.rowScale, 1);
  EXPECT_FLOAT_EQ(row.rowX, -430);
}

TEST(EngineRow, TheRowShrinksOnlyBelowThreeTilesAndOtherwiseRunsOffTheRightEdge) {
  struct Case {
    std::vector<EngineRowIcon> icons;
    float W, screen;
    float scale, x;
  };
  const std::vector<EngineRowIcon> two = {{90, 60}, {100, 100}};             // 240 + 30 + 160 = 430 wide
  const std::vector<EngineRowIcon> three = {{90, 60}, {100, 100}, {90, 60}};  // 700 wide
  for (const auto& c : std::vector<Case>{
           {two, 500, 320, 1, -215},                       // fits: centred
           {two, 300, 320, 280.0f / 430, -140},            // shrunk by (W - 20) / width, centred
           {three, 300, 320, 1, 10 - 160},                 // not shrunk: 10 from the screen's left
           {three, 800, 320, 1, -350},
           {{}, 300, 320, 1, 0}}) {
    auto row = layoutEngineRow(c.icons, c.W, 200, c.screen);
    SCOPED_TRACE(testing::Message() << c.icons.size() << " tiles in " << c.W);
    EXPECT_FLOAT_EQ(row.rowScale, c.scale);
    EXPECT_FLOAT_EQ(row.rowX, c.x);
  }
}
