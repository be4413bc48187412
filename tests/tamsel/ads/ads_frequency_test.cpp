/*
 * Checks how AdsFrequency paces ad formats against simulated time. A test calls init() to fill the
 * limits table and start the clocks, advances the runtime and asks isFrequencyReached(). With the
 * defaults, a first launch is expected to wait 25 seconds for the first ad and 50 between ads.
 * Where the limits depend on the launch count, it is set before init().
 */
#include "tamsel/ads/ads_frequency.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"
#include "tamsel/configuration/state.hpp"

using platform::Json;
using tamsel::ads::AdsFrequency;

namespace {

class AdsFrequencyTest : public ::testing::Test {
 protected:
  // Half a second past a whole second, so frame steps never land on a second's edge.
  testing_support::RunFixture fx{[] {
    testing_support::RunOptions o;
    o.epochStart = 1'700'000'000.5;
    return o;
  }()};
  AdsFrequency& pacing() { return fx.run().use<AdsFrequency>(); }
  void launch(int n) { fx.run().use<tamsel::configuration::State>().set("numLaunch", n); }
  void wait(double seconds) { fx.rt().advance(seconds * 1000); }
};

TEST_F(AdsFrequencyTest, FirstWaitIsLongerForANewUser) {
  struct Case {
    int launch;
    double refusedAt, reachedAt;
  };
  for (const Case& c : {Case{1, 24, 25}, Case{3, 14, 15}}) {
    SCOPED_TRACE(c.launch);
    launch(c.launch);
    // Both cases share one run, so init() must restart the clocks too: otherwise the second case
    // would already have 25 + 14 = 39 seconds behind it and the refusal at 14 would fail.
    pacing().init();
    wait(c.refusedAt);
    EXPECT_FALSE(pacing().isFrequencyReached("interstitial"));
    wait(c.reachedAt - c.refusedAt);
    EXPECT_TRUE(pacing().isFrequencyReached("interstitial"));
    EXPECT_TRUE(pacing().isFrequencyReached("interstitial")) << "asking does not move the clock";
  }
}

TEST_F(AdsFrequencyTest, AResetStartsTheIntervalBetweenAds) {
  launch(1);
  pacing().init();
  wait(30);
  pacing().reset("interstitial");
  wait(49);
  EXPECT_FALSE(pacing().isFrequencyReached("interstitial"));
  EXPECT_TRUE(pacing().isFrequencyReached("banner")) << "each format keeps its own clock";
  // Now 80 seconds after init() but exactly 50 after the reset, which is where the interval counts
  // from.
  wait(1);
  EXPECT_TRUE(pacing().isFrequencyReached("interstitial"));
}

TEST_F(AdsFrequencyTest, HouseAdFormatsAndUnknownFormatsAreAlwaysReached) {
  EXPECT_TRUE(pacing().isFrequencyReached("interstitial")) << "before init the table is empty";
  pacing().init();
  for (const char* format : {"nativeAd", "nativeAds", "videoWall"}) {
    SCOPED_TRACE(format);
    EXPECT_TRUE(pacing().isFrequencyReached(format));
    pacing().reset(format);
    EXPECT_TRUE(pacing().isFrequencyReached(format));
  }
}

TEST_F(AdsFrequencyTest, AdShownSwitchesToTheIntervalWithoutMovingTheClock) {
  launch(1);
  pacing().init();
  pacing().adShown("interstitial");
  wait(30);
  EXPECT_FALSE(pacing().isFrequencyReached("interstitial"));
  // 30 + 20 = 50 seconds since init(). The refusal at 30, past the first wait of 25, shows that
  // the longer interval applied at once.
  wait(20);
  EXPECT_TRUE(pacing().isFrequencyReached("interstitial"));
}

TEST_F(AdsFrequencyTest, GivenEntriesReplaceTheDefaultsOfTheirFormatOnly) {
  launch(1);
  Json limits = {{"time_first", 5}, {"time", 10}};
  pacing().init({{"ads_display_settings",
                  {{"interstitial", {{"new_user", limits}, {"returning_user", limits}}},
                   {"banner", {{"new_user", limits}}}}}});  // no returning_user: not usable
  wait(5);
  EXPECT_TRUE(pacing().isFrequencyReached("interstitial"));
  EXPECT_FALSE(pacing().isFrequencyReached("banner")) << "a broken entry takes the defaults";
  EXPECT_FALSE(pacing().isFrequencyReached("rewardedVideo"));
  EXPECT_EQ(pacing().table().size(), 6u);
  // The banner entry gave 5 for new_user, yet it is dropped as a whole, so even the half that was
  // present reads 25.
  EXPECT_EQ(pacing().table()["banner"]["new_user"]["time_first"], 25);

  pacing().init();  // again: the defaults for every format and fresh clocks
  // 29 seconds after the first init() but 24 after the second, so a refusal needs both the fresh
  // clock and the default of 25 in place of the given 5.
  wait(24);
  EXPECT_FALSE(pacing().isFrequencyReached("interstitial"));
}

}  // namespace
