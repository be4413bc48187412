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
