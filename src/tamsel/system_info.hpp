#pragma once
// tamsel.system_info: the platform and device flags that hold for the rest of the run, set once
// when tamsel.init loads it. The flags the game shares (platform, onSimulator, oniOS,
// onAndroid, onAmazon, onGoogle, onOSX, onWin, onAndroidTablet, onTablet) go into Globals; the
// module keeps the full set as its fields.
#include <string>

#include "platform/run.hpp"

namespace tamsel {

class SystemInfo {
 public:
  explicit SystemInfo(platform::Run& run);

  // What the platform reports ("" when it reports nothing).
  std::string platformName, platformEnvironment, targetAppStore, architectureInfo, model;

  bool onSimulator = false, onDevice = false, oniOS = false, onAndroid = false, onOSX = false, onAppleTV = false,
       onWin = false, onNook = false, onAmazonFire = false, onAmazon = false, onGoogle = false, onDesktop = false;
  // "apple", "amazon", "google", "osx", "win", "simulator", or "" when no flag holds.
  std::string platform;
  bool targetiOS = false, targetAndroid = false, targetOSX = false, targetAppleTV = false, targetWin = false,
       targetDesktop = false, targetDevice = false;

  // Device models: by hardware model code on a device, by the screen's pixel size elsewhere.
  bool oniPhone4 = false, oniPhone5 = false, oniPhone5c = false, oniPhone5s = false, oniPhone6 = false,
       oniPhone6Plus = false, oniPhone6s = false, oniPhone6sPlus = false, oniPhone7 = false, oniPhone7Plus = false,
       oniPhone8 = false, oniPhone8Plus = false, oniPhoneX = false, oniPhone = false;
  bool oniPad = false, oniPadPro = false, oniPadMini = false, onAndroidTablet = false, onTablet = false;

  // Makes the flags (here and in Globals) pretend to be a store: "google", "apple" or "amazon";
  // any other name changes nothing.
  void simulate(const std::string& environment);

 private:
  void publish();
  platform::Run& run_;
};

}  // namespace tamsel
