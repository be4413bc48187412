/*
 * Checks how the platform flags are worked out from what the device reports. In the simulator the
 * model follows the screen size, on a device the hardware code, so tests change the display or the
 * profile before they first ask the run for SystemInfo. simulate() then rewrites the platform
 * fields in Globals while the program runs. The last test covers Device, which asks the profile
 * again at each store check but remembers a platform name once it has found one.
 */
#include "tamsel/system_info.hpp"

#include <gtest/gtest.h>

#include "support/test_run.hpp"
#include "tamsel/device.hpp"
#include "tamsel/globals.hpp"

using testing_support::RunFixture;
using testing_support::RunOptions;

namespace {

// The rows below fill this by position, so the order of the fields is part of their meaning. An
// empty {} sets every flag to false.
struct Models {
  bool iPhone4, iPhone5, iPhone6, iPhone6Plus, iPhoneX, iPhone, iPad, iPadPro, iPadMini, tablet;
};

// Must list the flags in the order Models declares them: all are bool, so the compiler would not
// notice two swapped.
Models modelsOf(const tamsel::SystemInfo& s) {
  return {s.oniPhone4, s.oniPhone5, s.oniPhone6, s.oniPhone6Plus, s.oniPhoneX, s.oniPhone,
          s.oniPad,    s.oniPadPro, s.oniPadMini, s.onTablet};
}

// Compares flag by flag, so a failure names the wrong flag, and what adds the screen size or
// hardware code.
void expectModels(const Models& got, const Models& want, const std::string& what) {
  EXPECT_EQ(got.iPhone4, want.iPhone4) << what;
  EXPECT_EQ(got.iPhone5, want.iPhone5) << what;
  EXPECT_EQ(got.iPhone6, want.iPhone6) << what;
  EXPECT_EQ(got.iPhone6Plus, want.iPhone6Plus) << what;
  EXPECT_EQ(got.iPhoneX, want.iPhoneX) << what;
  EXPECT_EQ(got.iPhone, want.iPhone) << what;
  EXPECT_EQ(got.iPad, want.iPad) << what;
  EXPECT_EQ(got.iPadPro, want.iPadPro) << what;
  EXPECT_EQ(got.iPadMini, want.iPadMini) << what;
  EXPECT_EQ(got.tablet, want.tablet) << what;
}

}  // namespace

// Sizes are matched as width by height: 1125 x 2436 sets flags, while the same screen turned to
// 2436 x 1125 sets none.
TEST(SystemInfo, SimulatorModelsFollowTheScreenSizeInThatOrientation) {
  struct Case {
    int w, h;
    Models want;
  } cases[] = {
      {640, 960, {true, false, false, false, false, true, false, false, false, false}},
      {640, 1136, {false, true, false, false, false, true, false, false, false, false}},
      {740, 1334, {false, false, true, false, false, true, false, false, false, false}},
      {750, 1334, {}},
      {1080, 1920, {false, false, false, true, false, true, false, false, false, false}},
      {1125, 2436, {false, false, false, false, true, true, false, true, false, true}},
      {2436, 1125, {}},
      {1536, 2048, {false, false, false, false, false, false, true, false, false, true}},
      {768, 1024, {false, false, false, false, false, false, false, false, true, true}},
  };
  for (auto& c : cases) {
    RunOptions o;
    o.device = "tablet";  // large Android measures, which the simulator ignores
    RunFixture fx(o);
    // Set before SystemInfo is asked for, so that its flags are worked out from this size.
    fx.rt().display().setPixelSize(c.w, c.h);
    auto& s = fx.run().use<tamsel::SystemInfo>();
    expectModels(modelsOf(s), c.want, std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_FALSE(s.onAndroidTablet);
  }
}

TEST(SystemInfo, DeviceModelsFollowTheHardwareCode) {
  // The part after the comma can decide the model: iPhone5,2 counts as a 5 but iPhone5,3 as a 5c,
  // and iPhone10,4 as an 8 but iPhone10,6 as an X. The three extra flags default to false, so most
  // rows leave them out.
  struct Case {
    std::string code;
    Models want;
    bool fiveC = false, fiveS = false, eight = false;
  } cases[] = {
      {"iPhone4,1", {true, false, false, false, false, true, false, false, false, false}},
      {"iPhone5,2", {false, true, false, false, false, true, false, false, false, false}},
      {"iPhone5,3", {false, false, false, false, false, true, false, false, false, false}, true},
      {"iPhone6,1", {false, false, false, false, false, true, false, false, false, false}, false, true},
      {"iPhone7,2", {false, false, true, false, false, true, false, false, false, false}},
      {"iPhone10,4", {false, false, false, false, false, true, false, false, false, false}, false, false, true},
      {"iPhone10,6", {false, false, false, false, true, true, false, false, false, false}},
      {"iPad6,7", {false, false, false, false, false, false, true, true, false, true}},
      {"iPad7,5", {false, false, false, false, false, false, true, false, false, true}},
      {"", {}},
  };
  for (auto& c : cases) {
    RunOptions o;
    o.device = "iphone-x";
    o.environment = "device";
    RunFixture fx(o);
    // Replaces the code that came with the chosen profile. With an empty code no flag is set,
    // although the profile is that of a phone.
    fx.rt().system().profile().architectureInfo = c.code;
    auto& s = fx.run().use<tamsel::SystemInfo>();
    expectModels(modelsOf(s), c.want, c.code);
    EXPECT_EQ(s.oniPhone5c, c.fiveC) << c.code;
    EXPECT_EQ(s.oniPhone5s, c.fiveS) << c.code;
    EXPECT_EQ(s.oniPhone8, c.eight) << c.code;
  }
}

TEST(SystemInfo, PlatformTargetsAndTheGooglePretence) {
  RunOptions o;
  o.environment = "device";
  o.device = "tablet";
  RunFixture fx(o);
  auto& s = fx.run().use<tamsel::SystemInfo>();
  auto& g = fx.run().use<tamsel::Globals>();
  // Joined with &&, so one false flag fails the line without saying which.
  EXPECT_TRUE(s.onDevice && s.onAndroid && s.onGoogle && s.targetAndroid && s.targetDevice);
  EXPECT_FALSE(s.targetDesktop || s.onDesktop || s.onAmazonFire);
  EXPECT_TRUE(s.onAndroidTablet && s.onTablet && g.onTablet);
  EXPECT_EQ(s.platformName, "Android");
  EXPECT_EQ(s.model, "Pellotab");

  // simulate() is called on SystemInfo, but its effect is read from Globals, where the flags must
  // change together with the name.
  s.simulate("apple");
  EXPECT_EQ(g.platform, "apple");
  EXPECT_TRUE(g.oniOS && g.onSimulator);
  EXPECT_FALSE(g.onAndroid || g.onGoogle || g.onAmazon);
  s.simulate("amazon");
  // Amazon counts as Android too, so only the store flag separates it from Google.
  EXPECT_EQ(g.platform, "amazon");
  EXPECT_TRUE(g.onAndroid && g.onAmazon);
  EXPECT_FALSE(g.oniOS || g.onGoogle);
  s.simulate("tvos");
  EXPECT_EQ(g.platform, "amazon") << "other names change nothing";
  // Going back to Google must also clear the Amazon flag set earlier, not merely add its own.
  s.simulate("google");
  EXPECT_EQ(g.platform, "google");
  EXPECT_TRUE(g.onAndroid && g.onGoogle && g.onSimulator);
  EXPECT_FALSE(g.oniOS || g.onAmazon);

  RunOptions mac;
  mac.environment = "device";
  RunFixture desk(mac);
  // The default profile is turned into a desktop one by its platform code and name; a real desktop
  // still counts as no device target.
  desk.rt().system().profile().platformCode = "macos";
  desk.rt().system().profile().platformName = "Mac OS X";
  auto& d = desk.run().use<tamsel::SystemInfo>();
  EXPECT_TRUE(d.targetOSX && d.targetDesktop && d.onOSX && d.onDesktop);
  EXPECT_FALSE(d.targetDevice);
}

TEST(Device, GetPlatformLetsTheSimulatorWinAndRemembersTheName) {
  {
    RunFixture fx;  // a simulator reporting the Google store
    auto& d = fx.run().use<tamsel::Device>();
    EXPECT_EQ(d.getPlatform(), "simulator");
    // The profile's store and the simulator are both recognised, and getPlatform() has to choose
    // between them.
    EXPECT_TRUE(d.isOnGoogle() && d.isOnAndroid() && d.isOnSimulator());
  }
  {
    RunOptions o;
    o.environment = "device";
    RunFixture fx(o);
    // A reference to the live profile, so the changes made to it further down are seen by d at its
    // next call.
    auto& p = fx.rt().system().profile();
    p.targetStore = "none";
    p.platformName = "Mac OS X";
    auto& d = fx.run().use<tamsel::Device>();
    // A desktop is recognised but has no name to give. The empty answer is not remembered, or
    // amazon could not be found later.
    EXPECT_EQ(d.getPlatform(), std::nullopt) << "there is no osx here";
    EXPECT_TRUE(d.isOnDesktop());
    // The model is asked at each call, so a later test can find a name.
    p.model = "Fire TV";
    EXPECT_TRUE(d.isOnAmazon());
    EXPECT_EQ(d.getPlatform(), "amazon");
    p.model = "Other";
    // The store check follows the model back to false, while the name found earlier stays, so the
    // two may disagree from here on.
    EXPECT_FALSE(d.isOnAmazon());
    EXPECT_EQ(d.getPlatform(), "amazon") << "kept once found";
  }
}
