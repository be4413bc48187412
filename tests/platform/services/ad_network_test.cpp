/*
 * Runs the ad service through initialisation, loading, showing and closing, and through its
 * consent form, on simulated time. The listener given at initialisation turns events into short
 * strings, which the tests compare with what is expected. Time passes when a test advances the
 * run, so a load is waited for by moving past its delay. User actions are touches sent through the
 * run's input, aimed at labels looked up in the ad's own display tree. A load has to follow
 * initialisation, and a show has to follow a finished load.
 */
#include <gtest/gtest.h>

#include "platform/display/shapes.hpp"
#include "platform/display/text.hpp"
#include "platform/services/ad_network.hpp"
#include "support/test_run.hpp"

using namespace platform;
using namespace platform::services;
using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

// Where the text `label` of the showing screen stands, in content units.
std::optional<Point> find(const DisplayObject& o, const std::string& label) {
  // The search goes depth first and returns the first exact match, with the text's own origin
  // mapped through its parents; no match gives nullopt.
  if (auto* t = dynamic_cast<const Text*>(&o); t && t->text() == label) return t->localToContent(0, 0);
  if (auto* g = o.asGroup())
    for (auto& c : g->children())
      if (auto p = find(*c, label)) return p;
  return std::nullopt;
}

struct AdNetworkTest : ::testing::Test {
  // Derived fixtures pass their settings here, because the run is built from them before the test
  // body starts.
  explicit AdNetworkTest(RunOptions o = {}) : f(std::move(o)) {}
  RunFixture f;
  std::vector<std::string> events;
  AdNetwork& net() { return f.rt().service<AdNetwork>(); }
  void start() {
    // An error adds an exclamation mark: a banner that fails to load is recorded as
    // failed:banner!.
    net().init([this](const AdEvent& e) { events.push_back(e.phase + ":" + e.type + (e.isError ? "!" : "")); },
               "app-1", true);
    f.rt().advance(AdNetwork::kInitDelayMs + 20);
  }
  void loadAndWait(const std::string& format) {
    net().load(format, {"unit-" + format});
    f.rt().advance(AdNetwork::kLoadDelayMs + 20);
  }
  void tap(float x, float y) {
    // Both phases share one touch id, place and time, which makes a tap without movement.
    f.rt().input().touch(platform::TouchPhase::Began, 1, x, y, f.rt().now());
    f.rt().input().touch(platform::TouchPhase::Ended, 1, x, y, f.rt().now());
    f.rt().step();
  }
  // False means that no ad screen is up or that it lacks the label, so callers also check that the
  // button exists.
  bool tapLabel(const std::string& label) {
    auto* s = net().screen();
    auto p = s ? find(*s, label) : std::nullopt;
    if (!p) return false;
    tap(p->x, p->y);
    return true;
  }
};

}  // namespace

TEST_F(AdNetworkTest, LoadsFillAfterTheDelayWithTheirOptions) {
  net().load("interstitial", {"early"});  // before the initialisation
  f.rt().step();
  EXPECT_EQ(events, std::vector<std::string>{});  // no listener yet to hear it fail
  start();
  EXPECT_EQ(events, std::vector<std::string>{"init:init"});
  EXPECT_TRUE(net().isInitialized());
  net().load("interstitial", {"unit-i", true, true, false});
  net().load("interstitial", {"again"});  // pending: ignored
  // The two advances add up to the delay plus 20 ms, so the ad is checked once just before it is
  // due and once just after.
  f.rt().advance(AdNetwork::kLoadDelayMs - 20);
  EXPECT_FALSE(net().isLoaded("interstitial"));
  f.rt().advance(40);
  EXPECT_TRUE(net().isLoaded("interstitial"));
  EXPECT_EQ(events.back(), "loaded:interstitial");
  ASSERT_TRUE(net().lastLoad("interstitial"));
  // The ignored second request must not replace the options of the pending one.
  EXPECT_EQ(net().lastLoad("interstitial")->adUnitId, "unit-i");
  EXPECT_TRUE(net().lastLoad("interstitial")->childDirected);
  EXPECT_FALSE(net().lastLoad("interstitial")->hasUserConsent);
  events.clear();
  net().load("banner", {""});
  net().load("native", {"n"});
  f.rt().advance(AdNetwork::kLoadDelayMs + 20);
  EXPECT_EQ(events, (std::vector<std::string>{"failed:banner!", "failed:native!"}));
}

struct AdNetworkNoFillTest : AdNetworkTest {
  AdNetworkNoFillTest() : AdNetworkTest(RunOptions{.settings = {{"adNetwork", {{"fill", false}}}}}) {}
};

TEST_F(AdNetworkNoFillTest, WithoutFillLoadsFail) {
  start();
  loadAndWait("interstitial");
  EXPECT_EQ(events.back(), "failed:interstitial!");
  // A failed load leaves nothing to show, so show returns false.
  EXPECT_FALSE(net().show("interstitial"));
}

TEST_F(AdNetworkTest, AShownAdCoversEverySceneSwallowsTouchesAndClosesOnItsButton) {
  auto& d = f.rt().display();
  auto below = newRect(&d.sceneLayer(), 160, 240, 320, 480);  // a scene object under the whole screen
  int reached = 0;
  // Returning true marks the event as handled, which keeps the run-wide tap listener below from
  // counting the same tap again.
  below->addEventListener(platform::EventType::Touch, [&](Event&) { ++reached; return true; });
  below->addEventListener(platform::EventType::Tap, [&](Event&) { ++reached; return true; });
  f.rt().listeners().add(platform::EventType::Tap, [&](Event&) { ++reached; return true; });
  start();
  EXPECT_FALSE(net().show("interstitial"));  // nothing loaded yet
  loadAndWait("interstitial");
  ASSERT_TRUE(net().show("interstitial"));
  EXPECT_FALSE(net().isLoaded("interstitial"));  // used up by the showing
  f.rt().step();
  EXPECT_EQ(events.back(), "displayed:interstitial");
  ASSERT_TRUE(net().screen());
  // Being the stage's last child puts the ad above the scene layer, whichever scene is showing.
  EXPECT_EQ(d.stage().children().back().get(), net().screen());
  EXPECT_TRUE(find(*net().screen(), "Test ad"));
  auto shows = f.rt().log().of("ad");
  ASSERT_FALSE(shows.empty());
  EXPECT_EQ(shows.back()["action"], "show");
  EXPECT_EQ(shows.back()["adUnitId"], "unit-interstitial");

  tap(160, 240);
  tap(20, 460);
  EXPECT_TRUE(tapLabel("Visit advertiser"));
  EXPECT_EQ(events.back(), "clicked:interstitial");
  EXPECT_TRUE(tapLabel("X"));
  EXPECT_EQ(reached, 0);  // neither the touches nor the closing tap reached the scene
  EXPECT_EQ(net().screen(), nullptr);
  EXPECT_EQ(events.back(), "closed:interstitial");
  EXPECT_EQ(f.rt().log().of("ad").back()["action"], "closed");
  tap(160, 240);
  EXPECT_EQ(reached, 3);  // began, ended and the tap, now the ad is gone
}

TEST_F(AdNetworkTest, ARewardedVideoRewardsOnlyWhenWatchedLongEnough) {
  start();
  for (double watched : {AdNetwork::kRewardAfterMs + 50, 1000.0}) {
    // Each pass loads again, since a showing uses up the loaded ad.
    loadAndWait("rewardedVideo");
    events.clear();
    ASSERT_TRUE(net().show("rewardedVideo"));
    f.rt().advance(watched);
    EXPECT_TRUE(tapLabel("X"));
    std::vector<std::string> expect{"displayed:rewardedVideo"};
    // The reward is expected when the threshold was passed, and it comes before the closed event.
    if (watched > AdNetwork::kRewardAfterMs) expect.push_back("reward:rewardedVideo");
    expect.push_back("closed:rewardedVideo");
    EXPECT_EQ(events, expect) << watched;
  }
}

TEST_F(AdNetworkTest, ABannerStaysLoadedCoversOnlyItsStripAndHides) {
  int reached = 0;
  // The rectangle is far larger than the screen, so a tap let through by the banner would be
  // counted.
  auto below = newRect(&f.rt().display().sceneLayer(), 160, 240, 2000, 2000);
  below->addEventListener(platform::EventType::Tap, [&](Event&) { ++reached; return true; });
  start();
  loadAndWait("banner");
  ASSERT_TRUE(net().show("banner", "top"));
  f.rt().step();
  EXPECT_EQ(events.back(), "displayed:banner");
  EXPECT_TRUE(net().isLoaded("banner"));
  auto& d = f.rt().display();
  tap(160, d.safeScreenOriginY() + 20);  // on the banner: a click
  EXPECT_EQ(events.back(), "clicked:banner");
  tap(160, 300);
  // A count of 1 after two taps shows that the banner kept the first; once it is hidden, the same
  // spot reaches the rectangle and makes it 2.
  EXPECT_EQ(reached, 1);
  net().hide();
  tap(160, d.safeScreenOriginY() + 20);
  EXPECT_EQ(reached, 2);
}

struct AdNetworkConsentTest : AdNetworkTest {
  AdNetworkConsentTest() : AdNetworkTest(RunOptions{.settings = {{"adNetwork", {{"region", "EEA"}}}}}) {}
};

TEST_F(AdNetworkTest, OutsideTheEeaNoConsentFormIsNeeded) {
  start();
  EXPECT_EQ(net().consentFormStatus().status, "unknown");
  net().updateConsentInformation(true);
  EXPECT_FALSE(net().consentFormStatus().formAvailable);
  EXPECT_EQ(net().consentFormStatus().status, "notRequired");
  // With no form available the failure arrives within one step, without the load delay.
  net().loadConsentForm();
  f.rt().step();
  EXPECT_EQ(events.back(), "failed:consentForm!");
  // The debug geography overrides the run's region, so the status changes from notRequired to
  // required within the same run.
  net().updateConsentInformation(true, {"EEA", {"TESTDEVICE"}});  // debug geography
  EXPECT_EQ(net().consentFormStatus().status, "required");
}

TEST_F(AdNetworkConsentTest, TheConsentFormIsAnsweredOnceAndRemembered) {
  start();
  net().updateConsentInformation(true);
  EXPECT_TRUE(net().consentFormStatus().formAvailable);
  EXPECT_EQ(net().consentFormStatus().status, "required");
  net().loadConsentForm();
  f.rt().advance(AdNetwork::kLoadDelayMs + 20);
  EXPECT_EQ(events.back(), "loaded:consentForm");
  net().showConsentForm();
  ASSERT_TRUE(net().screen());
  EXPECT_TRUE(tapLabel("Do not consent"));
  EXPECT_EQ(net().screen(), nullptr);
  EXPECT_EQ(events.back(), "hidden:consentForm");
  // Refusing counts as an answer too: obtained says that the user has chosen, not what was chosen.
  EXPECT_EQ(net().consentFormStatus().status, "obtained");

  f.restart();
  events.clear();
  // The listener is registered anew after the restart, while the stored answer carries over and no
  // form is required again.
  start();
  net().updateConsentInformation(true);
  EXPECT_EQ(net().consentFormStatus().status, "obtained");
}
