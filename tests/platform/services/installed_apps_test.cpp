/*
 * Starts a run for each mix of device, environment and settings and asks its service about one
 * package. A yes needs the phone, the simulator and a settings list that holds the package, all at
 * once.
 */
#include <gtest/gtest.h>

#include "platform/services/installed_apps.hpp"
#include "support/test_run.hpp"

using namespace platform;
using platform::services::InstalledApps;
using testing_support::RunFixture;
using testing_support::RunOptions;

TEST(InstalledApps, OnlyTheAndroidSimulatorAnswersFromItsSettingsList) {
  Json list = {{"installedApps", {"com.maker.paint", 7}}};
  struct Case {
    std::string device, environment;
    Json settings;
    std::string package;
    bool installed;
  } cases[] = {
      {"phone", "simulator", list, "com.maker.paint", true},
      {"phone", "simulator", list, "com.maker.other", false},
      {"phone", "simulator", list, "", false},
      {"phone", "simulator", Json::object(), "com.maker.paint", false},
      {"phone", "device", list, "com.maker.paint", false},
      {"iphone-x", "simulator", list, "com.maker.paint", false},
  };
  for (auto& c : cases) {
    RunFixture f(RunOptions{.device = c.device, .environment = c.environment, .settings = c.settings});
    EXPECT_EQ(f.rt().service<InstalledApps>().isInstalled(c.package), c.installed)
        << c.device << " " << c.environment << " " << c.package;
  }
  // The setting is text here instead of a list, so even a package equal to that text counts as not
  // installed. Asking twice shows that the complaint is not repeated.
  RunFixture bad(RunOptions{.settings = {{"installedApps", "com.maker.paint"}}});
  auto& apps = bad.rt().service<InstalledApps>();
  EXPECT_FALSE(apps.isInstalled("com.maker.paint"));
  EXPECT_FALSE(apps.isInstalled("com.maker.paint"));
  EXPECT_EQ(bad.rt().log().of("console").size(), 1u);  // told once
}
