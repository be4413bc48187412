/*
 * Takes a rewarded video and then a banner through start, load and show, saving a screenshot of
 * each; it asserts nothing, so the pictures have to be looked at.
 */
#include <gtest/gtest.h>
#include "platform/services/ad_network.hpp"
#include "support/test_run.hpp"
using namespace platform;
using namespace platform::services;
TEST(VisualTmp, Ads) {
  testing_support::RunFixture f;
  f.rt().display().configure(320, 570);
  auto& n = f.rt().service<AdNetwork>();
  n.init([](const AdEvent&) {}, "a", true);
  f.rt().advance(200);
  n.load("rewardedVideo", {"unit-rv-123"});
  n.load("banner", {"unit-b"});
  f.rt().advance(400);
  n.show("rewardedVideo");
  f.rt().advance(1100);
  f.rt().saveScreenshot("/tmp/ad_rv.png");
  n.show("banner", "bottom");
  f.rt().saveScreenshot("/tmp/ad_banner.png");
}
