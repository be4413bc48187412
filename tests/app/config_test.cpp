/*
 * Checks how a screen's pixel size becomes the content area, first on bare numbers and then
 * through the start of a whole run on one simulated phone.
 */
#include "app/config.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/globals.hpp"

TEST(Config, ContentAreaOfTheWorkedScreens) {
  struct Case {
    int pixelHeight, pixelWidth, width, height;
  } cases[] = {
      {2048, 1536, 360, 480}, {1920, 1080, 320, 569}, {1334, 750, 320, 570}, {2436, 1125, 320, 693},
      {960, 640, 320, 480},   {1000, 1000, 480, 480}, {750, 1334, 854, 480}, {1500, 1000, 320, 480},
  };
  // The cases list the height first, while contentAreaFor takes the width first. Heights are
  // rounded up: 1334 / 750 * 320 is 569.2 and gives 570. A screen wider than tall keeps the height
  // at 480 instead: 480 * 1334 / 750 is 853.8, so the width is 854.
  for (auto& c : cases) {
    auto a = app::contentAreaFor(c.pixelWidth, c.pixelHeight);
    EXPECT_EQ(a.width, c.width) << c.pixelHeight << " by " << c.pixelWidth;
    EXPECT_EQ(a.height, c.height) << c.pixelHeight << " by " << c.pixelWidth;
  }
}

TEST(Config, RunConfigSetsTheAspectRatioAndTheContentArea) {
  testing_support::RunOptions o;
  o.device = "iphone-x";
  testing_support::RunFixture fx(o);
  auto settings = app::runConfig(fx.run());
  auto& g = fx.run().use<tamsel::Globals>();
  EXPECT_DOUBLE_EQ(g.aspectRatio, 2436.0 / 1125.0);
  EXPECT_TRUE(fx.run().loaded<tamsel::configuration::App>());
  auto& d = fx.rt().display();
  EXPECT_EQ(d.contentWidth(), 320);
  EXPECT_EQ(d.contentHeight(), 693);
  EXPECT_EQ(settings.content.width, 320);
  EXPECT_EQ(settings.content.height, 693);
  EXPECT_TRUE(d.usesHiRes()) << "3.5 pixels per unit is past 1.3";
  EXPECT_EQ(d.hiResSuffix(), "@2x");
  EXPECT_EQ(settings.scale, "letterbox");
  EXPECT_EQ(settings.fps, 60);
  EXPECT_EQ(settings.iphoneNotificationTypes, (std::vector<std::string>{"badge", "sound", "alert"}));
  // The build values differ from build to build, so only their presence and the two permitted
  // modes are checked.
  EXPECT_FALSE(settings.build.appName.empty());
  EXPECT_FALSE(settings.build.version.empty());
  EXPECT_TRUE(settings.build.buildMode == "release" || settings.build.buildMode == "debug");
}
