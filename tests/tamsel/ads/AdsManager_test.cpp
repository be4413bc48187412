/*
 * Tests the ad manager: which providers it sets up, how it paces interstitials, and how the
 * simulated ad network's loading, consent form, clicks and rewards reach the game. Worlds here run
 * without the maker's server and differ by environment and by the network entry in the game's
 * configuration. Time is virtual, so a test moves the clock to a moment, asks for an ad, and then
 * reads the network's screen, the console or the state. Several results need the clock to advance
 * or a step to run first, because loading and reporting happen after the call.
 */
#include "tamsel/ads/AdsManager.hpp"

#include <gtest/gtest.h>

#include "platform/services/ad_network.hpp"
#include "promo_world.hpp"
#include "tamsel/ads/AdsAdmob.hpp"
#include "tamsel/ads/ads_frequency.hpp"
#include "tamsel/assert.hpp"

namespace {

using platform::Json;
using platform::services::AdNetwork;
using promo_testing::World;

// A whole second of the wall clock at the start, so that the pacing's whole seconds fall on the
// virtual clock's seconds.
constexpr double kEpoch = 1700000000;

// Starts from the game's normal configuration and replaces only the network's entry, so the rest
// stays as the game ships it.
Json withAdmob(Json entry) {
  Json config = promo_testing::gameConfig();
  config["ads"]["google"]["providers"]["admob"] = std::move(entry);
  return config;
}

// A valid entry with no banner section on purpose; tests rely on that gap to see what happens to a
// format that is not configured.
Json admobEntry() {
  return {{"active", true},
          {"appId", "ca-app-pub-0~1"},
          {"interstitial", {{"adUnitId", "unit-interstitial"}}},
          {"rewardedVideo", {{"adUnitId", "unit-video"}}}};
}

// A null configuration leaves the world's default in place, which sets up the house provider
// alone. The fixed epoch makes the pacing repeatable.
World::Options offline(const std::string& environment, Json appConfig = Json()) {
  World::Options o;
  o.withServer = false;
  o.environment = environment;
  o.epochStart = kEpoch;
  o.appConfig = std::move(appConfig);
  return o;
}

// Advances the virtual clock to `seconds` after the run's start.
void at(platform::Runtime& rt, double seconds) { rt.advance(seconds * 1000 - rt.now()); }

// The toast is recognised by its text anywhere on the stage, with the format's name set into the
// sentence.
bool toastShown(World& w, const std::string& format) {
  return promo_testing::findText(w.rt().display().stage(), "Ad " + format + " Called For (Simulator Warning)")
      .has_value();
}

TEST(AdsManager, SimulatorInterstitialsArePacedAndShownAsAToast) {
  World w(offline("simulator"));
  w.start();
  auto& rt = w.rt();
  struct Step {
    double t;
    bool shown;
  };
  // First launch: 25 s before the first, then 50 s after each one shown.
  for (const Step& s : {Step{10, false}, Step{24, false}, Step{25, true}, Step{74, false}, Step{75.1, true}}) {
    // Refused requests do not move the clock: after those at 10 and 24 seconds the one at 25 is
    // still granted. The next is then due at 25 + 50 = 75, hence no at 74 and yes at 75.1.
    at(rt, s.t);
    EXPECT_EQ(w.ads().showInterstitial(), s.shown) << s.t;
  }
  EXPECT_TRUE(toastShown(w, "interstitial"));
  EXPECT_TRUE(w.printed("SIMULATOR TOAST"));
  EXPECT_EQ(w.state().get("adShown"), Json(true));
  // The flag can be read from the state but is not in the part that is saved, so the next start
  // begins without it.
  EXPECT_FALSE(w.state().persisted().contains("adShown")) << "for this run only";
  EXPECT_TRUE(w.ads().canShowRewardedVideo());

  w.restart();  // a returning user waits 15 s
  // The runtime is asked for again, because the reference above was bound before the restart.
  // Times count from the new start.
  at(w.rt(), 14);
  EXPECT_FALSE(w.ads().showInterstitial());
  at(w.rt(), 15);
  EXPECT_TRUE(w.ads().showInterstitial());
}

TEST(AdsManager, AForcedInterstitialSkipsTheWaitButRestartsTheClock) {
  World w(offline("simulator"));
  w.start();
  at(w.rt(), 5);
  EXPECT_TRUE(w.ads().showInterstitial(true));
  // By now the first launch's 25 seconds are over, but only 25 of the 50 since the forced ad have
  // passed. The next is due at 5 + 50 = 55.
  at(w.rt(), 30);
  EXPECT_FALSE(w.ads().showInterstitial()) << "50 s from the forced one";
  at(w.rt(), 55);
  EXPECT_TRUE(w.ads().showInterstitial());
}

TEST(AdsManager, WithHouseAdsAloneADeviceNeverShowsAnInterstitial) {
  World w(offline("device"));
  w.start();
  ASSERT_EQ(w.ads().providers.size(), 1u);
  EXPECT_EQ(w.ads().providers[0]->type, "HOUSE");
  EXPECT_FALSE(w.ads().IsNetworksEnabled());
  EXPECT_EQ(w.ads().findProvider("ADMOB"), nullptr);
  // A copy of the pacing entry, compared after the refusals to show that an ad nobody could show
  // does not use up the player's turn.
  Json before = w.run().use<tamsel::ads::AdsFrequency>().table()["interstitial"];
  // The moments lie on both sides of the first wait of 25 seconds, so pacing alone cannot explain
  // the refusals.
  for (double t : {10.0, 30.0, 100.0}) {
    at(w.rt(), t);
    EXPECT_FALSE(w.ads().showInterstitial()) << t;
  }
  EXPECT_FALSE(w.ads().showBanner());
  EXPECT_FALSE(w.ads().canShowRewardedVideo());
  EXPECT_EQ(w.run().use<tamsel::ads::AdsFrequency>().table()["interstitial"], before) << "the clock never restarts";
  EXPECT_FALSE(toastShown(w, "interstitial"));
  // The record is filled in by the call; staying empty is how the caller learns that no ad was
  // found.
  tamsel::ads::NativeAdRecord record;
  w.ads().showNativeAd(record, std::string("HOUSE"));
  EXPECT_TRUE(record.empty());
}

TEST(AdsManager, TheAdNetworkShowsAPacedInterstitialAndReportsItToAnalytics) {
  World w(offline("device", withAdmob(admobEntry())));
  w.start();
  auto& rt = w.rt();
  auto& net = rt.service<AdNetwork>();
  ASSERT_EQ(w.ads().providers.size(), 2u);
  EXPECT_EQ(w.ads().providers[0]->type, "ADMOB") << "the network is asked before the house ads";
  EXPECT_TRUE(w.ads().IsNetworksEnabled());
  // Forcing skips the pacing but not the need for a loaded ad.
  EXPECT_FALSE(w.ads().showInterstitial(true)) << "not initialised yet";

  at(rt, 1);
  ASSERT_TRUE(net.isLoaded("interstitial"));
  const auto* options = net.lastLoad("interstitial");
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->adUnitId, "unit-interstitial");
  EXPECT_TRUE(options->childDirected) << "a kids game";
  EXPECT_TRUE(options->designedForFamilies);
  EXPECT_TRUE(w.printed("CAN'T LOAD")) << "no banner in the entry";
  EXPECT_FALSE(net.isLoaded("banner"));

  at(rt, 20);
  // The ad has been loaded since the first second, so this refusal comes from the pacing and not
  // from the network.
  EXPECT_FALSE(w.ads().showInterstitial());
  at(rt, 25);
  ASSERT_TRUE(w.ads().showInterstitial());
  // The call only asks for the ad. One step lets the network put up its screen and send the
  // impression to analytics.
  rt.step();
  ASSERT_NE(net.screen(), nullptr);
  EXPECT_TRUE(w.printed("category: Ads impression , action: SIMULATED - INTERSTITIAL"));

  auto visit = promo_testing::findText(*net.screen(), "Visit advertiser");
  ASSERT_TRUE(visit);
  promo_testing::tap(rt, *visit);
  rt.step();
  EXPECT_TRUE(w.printed("category: Ads clicked , action: SIMULATED - INTERSTITIAL"));
  auto close = promo_testing::findText(*net.screen(), "X");
  ASSERT_TRUE(close);
  promo_testing::tap(rt, *close);
  // Closing starts the next load. The extra 50 ms carry the clock just past the load delay, so
  // that the ad is ready again.
  rt.advance(AdNetwork::kLoadDelayMs + 50);
  EXPECT_EQ(net.screen(), nullptr);
  EXPECT_TRUE(net.isLoaded("interstitial")) << "loaded again once closed";

  // Counted from the ad shown at 25, so the next is due at 75. Closing it later does not push that
  // back.
  at(rt, 60);
  EXPECT_FALSE(w.ads().showInterstitial()) << "50 s after the one shown";
  at(rt, 75.5);
  EXPECT_TRUE(w.ads().showInterstitial());
}

TEST(AdsManager, AnAdNetworkEntryWithAnEmptyAdUnitStopsStartUp) {
  Json entry = admobEntry();
  entry["interstitial"]["adUnitId"] = "";
  // The world is built outside the try block, so only a failure during start can satisfy the test.
  World w(offline("device", withAdmob(entry)));
  try {
    w.start();
    // Reached only when start returns normally. FAIL records the failure and returns without
    // throwing, so the catch below cannot swallow it.
    FAIL() << "no assertion";
  } catch (const tamsel::AssertionError& e) {
    EXPECT_STREQ(e.what(), "Cannot initialize AdsAdmob. Invalid configuration");
  }
}

TEST(AdsAdmob, EntryValidation) {
  using tamsel::ads::AdsAdmob;
  struct Case {
    Json entry;
    bool valid;
  };
  // An app id that is not empty is the one thing required, and the active flag does not replace
  // it. A format may be left out, but once its section is present it needs an ad unit id that is
  // not empty.
  const std::vector<Case> cases = {
      {{{"appId", "a"}}, true},
      {{{"appId", "a"}, {"banner", {{"adUnitId", "b"}}}}, true},
      {Json(), false},
      {{{"active", true}}, false},
      {{{"appId", ""}}, false},
      {{{"appId", "a"}, {"banner", Json::object()}}, false},
      {{{"appId", "a"}, {"rewardedVideo", {{"adUnitId", ""}}}}, false},
  };
  for (const auto& c : cases) EXPECT_EQ(AdsAdmob::isValidEntry(c.entry), c.valid) << c.entry.dump();
}

TEST(AdsAdmob, ADebugDeviceLoadsTheSampleUnitsAndShowsTheConsentFormOnce) {
  World::Options o = offline("device", withAdmob(admobEntry()));
  // Listing the device as a debug device switches loading to the sample units. They replace the
  // entry's units completely: the banner loads though the entry has none, and the video does not
  // load though the entry has one.
  o.settings = {{"debugDevices", {"sim-0001"}},
                {"adNetworkSampleAdUnits", {{"banner", "sample-banner"}, {"interstitial", "sample-interstitial"}}},
                {"adNetworkTestDeviceId", "0123456789ABCDEF0123456789ABCDEF"}};
  World w(o);
  w.start();
  auto& rt = w.rt();
  auto& net = rt.service<AdNetwork>();
  // The form is up soon after the start; the player answers it while a second request for it
  // (the consent timer's) is still under way.
  at(rt, 0.7);
  ASSERT_NE(net.screen(), nullptr);
  auto consent = promo_testing::findText(*net.screen(), "Consent");
  ASSERT_TRUE(consent);
  promo_testing::tap(rt, *consent);
  EXPECT_EQ(net.screen(), nullptr);
  at(rt, 3);
  EXPECT_EQ(net.screen(), nullptr) << "the form is not asked for again in this start";
  int formsShown = 0;
  // Counts the forms in the log and not on the screen, which would miss one that came and went
  // between two checks. Missing fields read as empty and simply do not match.
  for (const auto& e : rt.log().of("ad"))
    if (e.value("action", "") == "show" && e.value("format", "") == "consentForm") ++formsShown;
  EXPECT_EQ(formsShown, 1);
  // The manager hands out the general provider type, and consentObtained is read through the
  // concrete one. A null result stays null through the cast, so the check after it still works.
  auto* admob = static_cast<tamsel::ads::AdsAdmob*>(w.ads().findProvider("ADMOB"));
  ASSERT_NE(admob, nullptr);
  EXPECT_EQ(admob->consentObtained, false) << "settled by the timer before the answer, which counts from the next start";

  ASSERT_NE(net.lastLoad("banner"), nullptr);
  EXPECT_EQ(net.lastLoad("banner")->adUnitId, "sample-banner");
  EXPECT_EQ(net.lastLoad("interstitial")->adUnitId, "sample-interstitial");
  EXPECT_EQ(net.lastLoad("rewardedVideo"), nullptr) << "no sample unit set for videos";
}

TEST(AdsAdmob, ARewardedVideosCallbackServesThatVideoAlone) {
  World w(offline("device", withAdmob(admobEntry())));
  w.start();
  auto& rt = w.rt();
  auto& net = rt.service<AdNetwork>();
  at(rt, 1);
  auto* admob = w.ads().findProvider("ADMOB");
  std::vector<std::string> rewards;
  // Plays one video from start to close. An assertion that fails in here leaves only the lambda,
  // so the test goes on to its final comparison. The inner callback copies the name, since it may
  // outlive the parameter.
  auto watch = [&](const std::string& name) {
    ASSERT_TRUE(admob->showRewardedVideo([&rewards, name](const tamsel::ads::AdsEvent&) { rewards.push_back(name); }));
    // The reward comes only after a stretch of viewing, so the clock must pass that moment before
    // the video is closed.
    rt.advance(AdNetwork::kRewardAfterMs + 100);
    auto close = promo_testing::findText(*net.screen(), "X");
    ASSERT_TRUE(close);
    promo_testing::tap(rt, *close);
    // Waits for the next video to load; without this the second call would find nothing to show.
    rt.advance(AdNetwork::kLoadDelayMs + 50);
  };
  watch("first");
  watch("second");
  // A callback left over from the first video would add another first to the list when the second
  // one pays out.
  EXPECT_EQ(rewards, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(w.ads().callbacks()->reward) << "the shared reward callback stays";
  int reported = 0;
  for (const auto& line : testing_support::consoleLines(rt))
    if (line.find("category: Ads rewarded received , action: SIMULATED") != std::string::npos) ++reported;
  // Both rewards also reach analytics, through the shared callback that the videos' own callbacks
  // do not replace.
  EXPECT_EQ(reported, 2);
}

}  // namespace
