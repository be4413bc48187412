#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "tamsel/ui/ui.hpp"
#include "tamsel/ui/ui_fixture.hpp"

using tamsel::ui::UI;
using ui_testing::UiFixture;

namespace {

constexpr float kTol = 1e-3f;

// What each device profile shows after config's content area: the visible size and the safe
// insets were worked out by hand from the profiles' pixel sizes and insets.
struct Profile {
  const char* device;
  float contentW, contentH, w, h, safeTop, safeBottom;
};

}  // namespace

TEST(ScreenGlobals, FollowTheDeviceProfilesAfterConfig) {
  const Profile profiles[] = {
      {"phone", 320, 570, 320.4648f, 570.0f, 0, 0},
      {"tablet", 360, 480, 360.0f, 480.0f, 0, 0},
      {"iphone-x", 320, 693, 320.0431f, 693.0f, 37.5517f, 29.0172f},
      {"landscape", 854, 480, 854.0f, 480.1349f, 0, 0},
  };
  for (const auto& p : profiles) {
    SCOPED_TRACE(p.device);
    testing_support::RunOptions o;
    o.device = p.device;
    UiFixture fx(o);
    const auto& g = fx.globals();
    ASSERT_FLOAT_EQ(fx.rt().display().contentWidth(), p.contentW);
    ASSERT_FLOAT_EQ(fx.rt().display().contentHeight(), p.contentH);
    EXPECT_NEAR(g.w, p.w, kTol);
    EXPECT_NEAR(g.h, p.h, kTol);
    // The letterbox is centred, so the margins split evenly and the centre is the content's.
    float marginX = (p.w - p.contentW) / 2, marginY = (p.h - p.contentH) / 2;
    EXPECT_NEAR(g.leftSide, -marginX, kTol);
    EXPECT_NEAR(g.topSide, -marginY, kTol);
    EXPECT_NEAR(g.rightSide, p.contentW + marginX, kTol);
    EXPECT_NEAR(g.bottomSide, p.contentH + marginY, kTol);
    EXPECT_NEAR(g.centerX, p.contentW / 2, kTol);
    EXPECT_NEAR(g.centerY, p.contentH / 2, kTol);
    EXPECT_NEAR(g.totalWidth, p.w, kTol);
    EXPECT_NEAR(g.totalHeight, p.h, kTol);
    EXPECT_NEAR(g.safeTopSide, p.safeTop, kTol);
    EXPECT_NEAR(g.safeBottomSide, p.safeBottom, kTol);
    EXPECT_FLOAT_EQ(g.safeLeftSide, 0);
    EXPECT_FLOAT_EQ(g.safeRightSide, 0);
    EXPECT_NEAR(g.safeW, p.w, kTol);
    EXPECT_NEAR(g.safeH, p.h - p.safeTop - p.safeBottom, kTol);
  }
}

TEST(ScreenGlobals, LetterboxMarginsAboveAndBelow) {
  testing_support::RunOptions o;
  o.device = "tablet";  // 1536 x 2048 pixels: a 360 x 400 content area leaves 40 units above and below
  UiFixture fx(o);
  fx.rt().display().configure(360, 400);
  fx.ui().refreshGlobalScreenCoordinates();
  const auto& g = fx.globals();
  EXPECT_NEAR(g.topSide, -40, kTol);
  EXPECT_NEAR(g.h, 480, kTol);
  EXPECT_NEAR(g.bottomSide, 440, kTol);
  EXPECT_NEAR(g.centerY, 200, kTol);
  EXPECT_NEAR(g.totalHeight, 480, kTol);
  EXPECT_NEAR(g.leftSide, 0, kTol);
  EXPECT_NEAR(g.w, 360, kTol);
}

TEST(ScreenGlobals, ChangeOnlyWhenRefreshedAfterAResize) {
  UiFixture fx;
  float before = fx.globals().w;
  fx.rt().resize(1000, 1334);
  EXPECT_FLOAT_EQ(fx.globals().w, before);
  fx.ui().refreshGlobalScreenCoordinates();
  EXPECT_GT(fx.globals().w, before + 50);
}

TEST(ImmersiveMode, RefreshesOnAndroidAndDoesNothingElsewhere) {
  struct Case {
    const char* device;
    bool android;
  } cases[] = {{"phone", true}, {"iphone-x", false}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.device);
    testing_support::RunOptions o;
    o.device = c.device;
    UiFixture fx(o);
    ASSERT_EQ(fx.globals().onAndroid, c.android);
    fx.rt().native().setAndroidSystemUiVisibility("default");
    fx.globals().w = -1;
    fx.globals().safeTopSide = -1;
    fx.ui().immersiveMode();
    EXPECT_EQ(fx.rt().native().systemUiVisibility(), c.android ? "immersiveSticky" : "default");
    EXPECT_EQ(fx.globals().w > 0, c.android);
    EXPECT_EQ(fx.globals().safeTopSide >= 0, c.android);
  }
}

TEST(ImageFitting, ContainAndCover) {
  struct Case {
    float imageW, imageH, boxW, boxH;
    bool cover;
    float factor, newW, newH;
  } cases[] = {
      {100, 50, 200, 200, false, 2, 200, 100},
      {100, 50, 200, 200, true, 4, 400, 200},
      {80, 80, 200, 100, false, 1.25f, 100, 100},
      {80, 80, 200, 100, true, 2.5f, 200, 200},
      {40, 20, 200, 100, false, 5, 200, 100},  // the box's shape: both modes agree
      {40, 20, 200, 100, true, 5, 200, 100},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.imageW) + "x" + std::to_string(c.imageH) + (c.cover ? " cover" : " contain"));
    auto image = platform::newRect(nullptr, 7, 9, c.imageW, c.imageH);
    EXPECT_FLOAT_EQ(UI::getScale(*image, c.boxW, c.boxH, c.cover), c.factor);
    EXPECT_FLOAT_EQ(image->width(), c.imageW);  // getScale changes nothing
    EXPECT_FLOAT_EQ(UI::resize(*image, c.boxW, c.boxH, c.cover), c.factor);
    EXPECT_FLOAT_EQ(image->width(), c.newW);
    EXPECT_FLOAT_EQ(image->height(), c.newH);
    EXPECT_FLOAT_EQ(image->xScale, 1);  // the size changes, not the scale factors
    EXPECT_FLOAT_EQ(image->x, 7);
    EXPECT_FLOAT_EQ(image->y, 9);
  }
}

TEST(ImageFitting, ZeroSizedObjectIsLeftAlone) {
  auto image = platform::newRect(nullptr, 0, 0, 0, 50);
  EXPECT_FLOAT_EQ(UI::resize(*image, 200, 200), 1);
  EXPECT_FLOAT_EQ(image->width(), 0);
  EXPECT_FLOAT_EQ(image->height(), 50);
}

TEST(ScreenGlobals, KeepCentreVisibleUsesTheVisibleEdgesAndTheDisplayedSize) {
  UiFixture fx;
  auto& g = fx.globals();
  // A screen wider and taller than the content area: its edges lie outside 0..w and 0..h.
  g.leftSide = -20;
  g.rightSide = 340;
  g.topSide = -30;
  g.bottomSide = 600;
  // The piece lies in a group moved by (10, 5); it is 40 x 20 shown at scale 0.5 (20 x 10).
  auto board = platform::newGroup(&fx.stage());
  board->x = 10;
  board->y = 5;
  auto piece = platform::newRect(board.get(), 0, 0, 40, 20);
  piece->xScale = piece->yScale = 0.5f;
  struct Case {
    float x, y;  // the centre in content units
    bool moves;
    float toX, toY;
  } cases[] = {
      {-10, 300, false, -10, 300},   // left of 0 but on the screen
      {335, 595, false, 335, 595},   // reaching past the corner, centre inside
      {341, 300, true, 330, 300},    // rightSide - 20 / 2
      {-21, 300, true, -10, 300},    // leftSide + 20 / 2
      {100, 601, true, 100, 595},    // bottomSide - 10 / 2
      {100, -31, true, 100, -25},    // topSide + 10 / 2
      {400, -100, true, 330, -25},   // both axes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
    piece->x = c.x - board->x;
    piece->y = c.y - board->y;
    EXPECT_EQ(fx.ui().keepCentreVisible(*piece), c.moves);
    EXPECT_FLOAT_EQ(piece->x + board->x, c.toX);
    EXPECT_FLOAT_EQ(piece->y + board->y, c.toY);
  }
  // A scaled parent counts towards the displayed size.
  board->x = board->y = 0;
  board->xScale = 2;
  piece->x = 200;  // content x 400
  piece->y = 100;
  EXPECT_TRUE(fx.ui().keepCentreVisible(*piece));
  EXPECT_FLOAT_EQ(piece->x * 2, 340 - 20);  // displayed width 40 x 0.5 x 2
}
