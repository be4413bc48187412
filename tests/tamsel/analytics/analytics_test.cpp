/*
 * Checks what Analytics sends and prints, against a local server that records the requests. On a
 * device with its settings in place, creating it with use<Analytics>() is enough to report the
 * launch: a session is counted, and on the first launch a new user too. The install_version kept
 * in the saved state tells an install, an upgrade and a plain launch apart. Requests travel while
 * the runtime steps, so the tests wait for a number of records before they look at them.
 */
#include "tamsel/analytics/analytics.hpp"

#include <gtest/gtest.h>

#include <set>

#include "support/fixture_files.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/net_support.hpp"

using platform::Json;
using tamsel::analytics::Analytics;
using tamsel::configuration::State;

namespace {

// The key holds characters that change under form encoding, so both forms can be looked for.
const std::string kKey = "kid.maker+stats@example.com";

class AnalyticsTest : public ::testing::Test {
 protected:
  // The order of these members matters: the server works in root, and on teardown fx goes first,
  // so the run ends before the server and its folder do.
  nettest::TempDir root;
  nettest::MakerServer server{root.path()};
  std::unique_ptr<testing_support::RunFixture> fx;

  Json allSettings() {
    return {{"makerServer", server.url("")}, {"statisticsAddress", server.url("")}, {"statisticsAccountKey", kKey}};
  }
  // A run on a device (or in the simulator) with the given settings, logging everything.
  platform::Run& start(Json settings, const std::string& environment = "device") {
    testing_support::RunOptions o;
    o.environment = environment;
    o.settings = std::move(settings);
    fx = std::make_unique<testing_support::RunFixture>(o);
    // Set before the caller creates Analytics, since its creation already prints lines that the
    // tests look for.
    fx->run().use<tamsel::Logger>().setGlobalLogLevel(4);
    return fx->run();
  }
  // The next run over the same data folder, after saving the state as the game does on exit.
  platform::Run& restart() {
    // The state must be on disk before the run ends, because the next run tells an upgrade by the
    // install_version saved here.
    fx->run().use<State>().save();
    fx->restart();
    fx->run().use<tamsel::Logger>().setGlobalLogLevel(4);
    return fx->run();
  }
  platform::Runtime& rt() { return fx->rt(); }
  std::vector<std::string> statNames() {
    std::vector<std::string> out;
    for (auto& r : server.records("stats.jsonl")) out.push_back(r["query"]["stat"].get<std::string>());
    return out;
  }
  bool waitForStats(std::size_t n) {
    // At least n, so a surplus request does not show here; tests that care step on for 0.2 seconds
    // and then compare exact names or counts.
    return nettest::stepUntil(rt(), [&] { return server.records("stats.jsonl").size() >= n; });
  }
  bool printed(const std::string& part) { return testing_support::printed(rt(), part); }
};

TEST_F(AnalyticsTest, FirstLaunchOnADeviceCountsOneSessionAndOneNewUserAndNeverShowsTheKey) {
  auto& run = start(allSettings());
  run.use<Analytics>();
  ASSERT_TRUE(waitForStats(2));
  nettest::stepFor(rt(), 0.2);

  auto names = statNames();
  EXPECT_EQ(std::multiset<std::string>(names.begin(), names.end()),
            (std::multiset<std::string>{"google - New users", "google - Sessions"}));
  for (auto& r : server.records("stats.jsonl")) {
    EXPECT_EQ(r["path"], "/ez");
    EXPECT_EQ(r["query"]["ezkey"], kKey);
    EXPECT_EQ(r["query"]["count"], "1");
  }
  EXPECT_EQ(run.use<State>().get("install_version"), "1.0.0");
  EXPECT_TRUE(printed("category: App install"));
  EXPECT_TRUE(printed("category: App session"));
  EXPECT_TRUE(printed("stathat url "));
  EXPECT_FALSE(nettest::eventLogHolds(rt(), kKey));
  EXPECT_FALSE(nettest::eventLogHolds(rt(), "kid.maker%2Bstats%40example.com"));
  // This part of the key reads the same in both forms, so the check also catches a key that was
  // cut short or only partly masked.
  EXPECT_FALSE(nettest::eventLogHolds(rt(), "kid.maker"));
}

TEST_F(AnalyticsTest, TheFirstLaunchAfterAVersionChangeReportsOneUpgrade) {
  start(allSettings()).use<Analytics>();
  ASSERT_TRUE(waitForStats(2));
  fx->run().use<State>().set("install_version", "0.9.0");

  restart().use<Analytics>();
  // 2 + 1 = 3: the upgrade is printed but raises no counter of its own, so only the session is
  // added. The total of 4 after one more restart confirms it.
  ASSERT_TRUE(waitForStats(3));
  EXPECT_TRUE(printed("category: App upgrade , action: 0.9.0"));
  EXPECT_EQ(statNames().back(), "google - Sessions");
  EXPECT_EQ(fx->run().use<State>().get("install_version"), "1.0.0");

  restart().use<Analytics>();
  ASSERT_TRUE(waitForStats(4));
  nettest::stepFor(rt(), 0.2);
  EXPECT_FALSE(printed("App upgrade"));
  EXPECT_FALSE(printed("App install"));
  EXPECT_EQ(statNames().size(), 4u);
}

TEST_F(AnalyticsTest, WithoutSettingsOrInTheSimulatorNothingIsSentAndNothingFails) {
  struct Case {
    const char* what;
    Json settings;
    std::string environment;
    const char* line;
  };
  std::vector<Case> cases = {
      {"simulator", allSettings(), "simulator", "Stathat not initialized. Cannot send stat"},
      {"no settings", Json::object(), "device", "Invalid user key"},
      {"plain http to another host", {{"statisticsAddress", "http://stats.example.com/"}, {"statisticsAccountKey", kKey}},
       "device", "statisticsAddress setting ignored"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto& run = start(c.settings, c.environment);
    auto& analytics = run.use<Analytics>();
    analytics.ad_impression("admob", "interstitial");
    if (c.environment == "device") analytics.error("the report", "boom");
    nettest::stepFor(rt(), 0.2);
    EXPECT_TRUE(printed(c.line));
    // The run's own log is checked besides the server's records, because a request to another host
    // would not reach this server.
    EXPECT_TRUE(rt().log().of("http").empty());
    EXPECT_FALSE(nettest::eventLogHolds(rt(), kKey));
  }
  EXPECT_TRUE(server.records("stats.jsonl").empty());
}

TEST_F(AnalyticsTest, AdAndHouseAdEventsRaiseTheirCountersWithUpperCasedMessages) {
  auto& analytics = start(allSettings()).use<Analytics>();
  ASSERT_TRUE(waitForStats(2));
  analytics.ad_impression("admob", "interstitial");
  analytics.house_ad_click("embedded", "org.pellomar.other", "1x1");
  analytics.ad_click("admob", "banner");
  // Three events but only 2 + 2 = 4 records: ad_click prints its line without raising a counter.
  // The pause that follows gives an unwanted fifth record time to arrive.
  ASSERT_TRUE(waitForStats(4));
  nettest::stepFor(rt(), 0.2);

  auto names = statNames();
  // Requests in flight together may arrive in either order.
  EXPECT_EQ(std::multiset<std::string>(names.begin() + 2, names.end()),
            (std::multiset<std::string>{"google - Ad impressions", "google - XP Click"}));
  EXPECT_TRUE(printed("category: Ads impression , action: ADMOB - INTERSTITIAL"));
  EXPECT_TRUE(printed("category: Ads house ad embedded , action: ORG.PELLOMAR.OTHER 1X1"));
  EXPECT_TRUE(printed("category: Ads clicked , action: ADMOB - BANNER"));
}

TEST_F(AnalyticsTest, AnErrorIsCountedAndReported) {
  auto& analytics = start(allSettings()).use<Analytics>();
  analytics.error("boom\n\n<br><br>STACKTRACE: \n<ol></ol>", "boom");
  ASSERT_TRUE(nettest::stepUntil(rt(), [&] { return !server.records("errors.jsonl").empty(); }));
  ASSERT_TRUE(waitForStats(3));

  auto report = server.records("errors.jsonl").at(0)["fields"];
  EXPECT_EQ(report["short_description"], "boom");
  // Each line feed arrives as a carriage return and line feed, while the markup in the text passes
  // unchanged.
  EXPECT_EQ(report["long_description"], "boom\r\n\r\n<br><br>STACKTRACE: \r\n<ol></ol>");
  auto names = statNames();
  // Counted by name and not by place, since the launch counters were not waited for and may arrive
  // before or after this one.
  EXPECT_EQ(std::count(names.begin(), names.end(), "google - Internal error"), 1);
  EXPECT_TRUE(printed("Error: category: Error, action:"));
}

}  // namespace
