/*
 * Checks the layout arithmetic of the promo bar, its tab and the panel by passing in plain sizes
 * and comparing the returned coordinates, with no screen or run involved.
 */
#include "tamsel/crosspromo/promo_layout.hpp"

#include <gtest/gtest.h>

namespace tamsel::crosspromo {
namespace {

TEST(PromoLayout, BarIconsAndScrollExtent) {
  struct Case {
    float safeLeft, firstX, margin;
  };
  const float w = 360, h = 640, s = 0.9f * h / 8;
  // With h = 640 the bar is 80 high and an icon measures 72. Without an inset the first x is 72 /
  // 2 + 5 = 41 and the margin 10; an inset of 44 replaces both.
  for (const Case& c : {Case{0, s / 2 + 5, 10}, Case{44, 44, 44}}) {
    BarLayout b = barLayout(w, h, 180, c.safeLeft, 3);
    EXPECT_FLOAT_EQ(b.barWidth, w);
    EXPECT_FLOAT_EQ(b.barHeight, h / 8);
    EXPECT_FLOAT_EQ(b.iconSize, s);
    ASSERT_EQ(b.iconX.size(), 3u);
    EXPECT_FLOAT_EQ(b.iconX[0], c.firstX);
    EXPECT_FLOAT_EQ(b.iconX[1] - b.iconX[0], s + 10);
    EXPECT_FLOAT_EQ(b.iconX[2] - b.iconX[1], s + 10);
    EXPECT_FLOAT_EQ(b.margin, c.margin);
    EXPECT_FLOAT_EQ(b.rowWidth, 3 * s + 20);
    EXPECT_FLOAT_EQ(b.groupX, 180);
    EXPECT_FLOAT_EQ(b.groupY, h - h / 16);
  }
  EXPECT_FLOAT_EQ(barLayout(w, h, 180, 0, 0).rowWidth, 0);
}

TEST(PromoLayout, TabLeftEdgeSitsFourUnitsLeftOfTheContentArea) {
  const float centerX = 180, tabWidth = 90;
  // The tab's centre is given relative to centerX, so it is added back before half the width is
  // taken off: here it must be -139.
  float leftEdgeOnScreen = centerX + tabCenterX(centerX, tabWidth) - tabWidth / 2;
  EXPECT_FLOAT_EQ(leftEdgeOnScreen, -4);
}

TEST(PromoLayout, PanelSizeFollowsTheWiderOfLabelAndIcon) {
  struct Case {
    float labelW, labelH, bgW;
  };
  // The icon is 90 wide, so a label of 81 leaves it in charge (90 + 10 = 100), while one of 120
  // takes over (130).
  for (const Case& c : {Case{81, 30, 100}, Case{120, 20, 130}}) {
    PanelLayout p = panelLayout(c.labelW, c.labelH, 90, 320, 570);
    EXPECT_FLOAT_EQ(p.bgWidth, c.bgW);
    EXPECT_FLOAT_EQ(p.bgHeight, c.labelH + 5 + 90 + 20);
    EXPECT_FLOAT_EQ(p.labelBottomY, p.bgHeight / 2 - 10);
    EXPECT_FLOAT_EQ(p.iconTopY, -p.bgHeight / 2 + 10);
    // Scaled by 0.9: the right edge 10 units left of rightSide, the bottom 5 above bottomSide.
    EXPECT_FLOAT_EQ(p.groupX + 0.9f * p.bgWidth / 2, 310);
    EXPECT_FLOAT_EQ(p.groupY + 0.9f * p.bgHeight / 2, 565);
  }
}

}  // namespace
}  // namespace tamsel::crosspromo
