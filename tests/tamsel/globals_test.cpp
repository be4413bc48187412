/*
 * Checks what Globals derives from a device profile, how its enum counter behaves within a run,
 * and that an Android start goes immersive before the configuration is logged. Each case builds
 * its own RunFixture from a device and an environment and edits the profile before it first asks
 * the run for Globals, so the flags are worked out from the edited values. The enum counter
 * belongs to the run, so a restart clears it.
 */
#include "tamsel/globals.hpp"

#include <gtest/gtest.h>

#include "app/config.hpp"
#include "support/fixture_files.hpp"
#include "support/test_run.hpp"

using testing_support::consoleLines;
using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

// Only the device and the environment are set here. The caller can still fill in other options
// before building the fixture, as the immersive test does with epochStart.
RunOptions on(const std::string& device, const std::string& environment) {
  RunOptions o;
  o.device = device;
  o.environment = environment;
  return o;
}

}  // namespace

TEST(Globals, FlagsFollowTheStoreAndTheLocaleFollowsTheDevice) {
  struct Case {
    std::string device, environment, store, platformName, language, country;
    std::string platform;
    bool onSimulator, oniOS, onAndroid, onAmazon, onAndroidTablet;
    std::string locale, localeAndCountry;
  } cases[] = {
      // The store flags come before the simulator flag.
      {"phone", "simulator", "", "", "", "", "google", true, false, true, false, false, "sv", "sv-SE"},
      {"phone", "simulator", "none", "", "de", "DE", "simulator", true, false, false, false, false, "sv", "sv-SE"},
      {"iphone-x", "device", "", "", "", "", "apple", false, true, false, false, false, "en", "en-US"},
      {"fire", "device", "", "", "de", "", "amazon", false, false, true, true, true, "de", "de"},
      {"tablet", "device", "", "", "sv", "SE", "google", false, false, true, false, true, "sv", "sv-SE"},
      {"phone", "device", "none", "", "", "", "", false, false, false, false, false, "", ""},
      {"phone", "device", "none", "Mac OS X", "en", "GB", "osx", false, false, false, false, false, "en", "en-GB"},
      {"phone", "device", "none", "Win", "en", "US", "win", false, false, false, false, false, "en", "en-US"},
  };
  for (auto& c : cases) {
    RunFixture fx(on(c.device, c.environment));
    auto& p = fx.rt().system().profile();
    // An empty store keeps the device's own one, while "none" is written over it. That is why the
    // simulator phone is "google" in the first row and "simulator" in the second.
    if (!c.store.empty()) p.targetStore = c.store;
    if (!c.platformName.empty()) p.platformName = c.platformName;
    // On the phone an empty language is written through, so the row without one expects an empty
    // locale; other devices keep theirs. The simulator rows give sv-SE either way, even with de
    // and DE in the profile.
    if (!c.language.empty() || c.device == "phone") p.language = c.language;
    if (!c.language.empty() || c.device == "phone") p.country = c.country;
    auto& g = fx.run().use<tamsel::Globals>();
    std::string what = c.device + "/" + c.environment + "/" + c.store + "/" + c.platformName;
    EXPECT_EQ(g.platform, c.platform) << what;
    EXPECT_EQ(g.onSimulator, c.onSimulator) << what;
    EXPECT_EQ(g.debugEnabled, c.onSimulator) << what;
    EXPECT_EQ(g.oniOS, c.oniOS) << what;
    EXPECT_EQ(g.onAndroid, c.onAndroid) << what;
    EXPECT_EQ(g.onAmazon, c.onAmazon) << what;
    EXPECT_EQ(g.onAndroidTablet, c.onAndroidTablet) << what;
    // No row has a tablet that is not an Android one, so both tablet flags share a column.
    EXPECT_EQ(g.onTablet, c.onAndroidTablet) << what;
    EXPECT_EQ(g.localeLanguage, c.locale) << what;
    EXPECT_EQ(g.localeLanguageAndCountry, c.localeAndCountry) << what;
  }
}

TEST(Globals, EnumNumbersNeverRestartWithinARun) {
  RunFixture fx;
  auto& g = fx.run().use<tamsel::Globals>();
  auto first = g.makeEnum({"RED", "GREEN"});
  auto second = g.makeEnum({"BLUE"});
  EXPECT_EQ(first, (std::map<std::string, int>{{"RED", 0}, {"GREEN", 1}}));
  EXPECT_EQ(second, (std::map<std::string, int>{{"BLUE", 2}}));
  EXPECT_EQ(g.makeEnum({"A"}).at("A"), 3);

  fx.restart();
  // g belongs to the run before the restart, so Globals is fetched again.
  EXPECT_EQ(fx.run().use<tamsel::Globals>().makeEnum({"A"}).at("A"), 0) << "a new run counts anew";
}

TEST(Globals, AndroidGoesImmersiveBeforeTheConfigurationLogs) {
  RunOptions o = on("phone", "device");
  // The fraction shows that the logged time is in whole seconds: 1700000000.25 is printed as
  // 1700000000.
  o.epochStart = 1700000000.25;
  RunFixture fx(o);
  app::runConfig(fx.run());
  auto lines = consoleLines(fx.rt());
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], "Setting immersive sticky");
  EXPECT_EQ(lines[1], "Setting immersiveSticky at time = 1700000000");
  // rfind with position 0 matches only at the start, so this is a prefix test.
  EXPECT_EQ(lines[2].rfind("/LOG:   [app] Fetching table", 0), 0u);
  EXPECT_EQ(fx.rt().native().systemUiVisibility(), "immersiveSticky");

  RunFixture ios(on("iphone-x", "device"));
  app::runConfig(ios.run());
  EXPECT_FALSE(testing_support::printed(ios.rt(), "immersive"));
  EXPECT_EQ(ios.rt().native().systemUiVisibility(), "default");
}
