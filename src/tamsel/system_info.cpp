/*
 * Turns what the platform reports about itself into flags and copies the shared ones into Globals.
 * The constructor works in steps that build on each other: the reported texts, the platform and
 * store flags, the single store name, the target flags, then the device models. The copy goes one
 * way, so changing a field reaches Globals only through another publish, as simulate does.
 */
#include "tamsel/system_info.hpp"

#include <cmath>
#include <initializer_list>

#include "tamsel/globals.hpp"

namespace tamsel {

namespace {

// A report of another type becomes "", or 0 in number below, so the comparisons made with it
// simply fail.
std::string text(const platform::Json& v) { return v.is_string() ? v.get<std::string>() : std::string(); }
double number(const platform::Json& v) { return v.is_number() ? v.get<double>() : 0.0; }

// The parts are searched as substrings, so "iPhone4" also matches "iPhone4,1". Where one major
// number covers several models the list needs the full code: "iPhone5,1" and "iPhone5,3" are
// different models.
bool containsAny(const std::string& s, std::initializer_list<const char*> parts) {
  for (const char* p : parts)
    if (s.find(p) != std::string::npos) return true;
  return false;
}

}  // namespace

SystemInfo::SystemInfo(platform::Run& run) : run_(run) {
  auto& sys = run.runtime().system();
  platformName = text(sys.getInfo("platformName"));
  platformEnvironment = text(sys.getInfo("environment"));
  targetAppStore = text(sys.getInfo("targetAppStore"));
  architectureInfo = text(sys.getInfo("architectureInfo"));
  model = text(sys.getInfo("model"));

  // The environment is matched exactly; any other text leaves both flags false and sends the model
  // detection into the screen-size branch.
  onSimulator = platformEnvironment == "simulator";
  onDevice = platformEnvironment == "device";
  oniOS = platformName == "iPhone OS";
  onAndroid = platformName == "Android";
  onOSX = platformName == "Mac OS X";
  onAppleTV = platformName == "tvOS";
  onWin = platformName == "Win";
  onNook = targetAppStore == "nook";
  onAmazonFire = model.find("Fire") != std::string::npos;
  // The hardware counts as well as the store, so a Fire model is an Amazon device whatever store
  // the build names.
  onAmazon = targetAppStore == "amazon" || onAmazonFire;
  onGoogle = targetAppStore == "google";
  onDesktop = onOSX || onWin;
  // The first match wins, so the order decides when several flags hold: a Fire device with the
  // "google" store is "amazon", and a simulator reporting "iPhone OS" is "apple". "simulator" is
  // left for a run that matched nothing before it.
  if (oniOS) platform = "apple";
  else if (onAmazon) platform = "amazon";
  else if (onGoogle) platform = "google";
  else if (onOSX) platform = "osx";
  else if (onWin) platform = "win";
  else if (onSimulator) platform = "simulator";

  // This is a separate report from platformName, so the target flags are worked out independently
  // of the on... flags.
  std::string code = text(sys.getInfo("platform"));
  targetiOS = code == "ios";
  targetAndroid = code == "android";
  targetOSX = code == "macos";
  targetAppleTV = code == "tvos";
  targetWin = code == "win32";
  targetDesktop = targetOSX || targetWin;
  // Whatever is not a desktop counts as a device, including an unknown or empty code.
  targetDevice = !targetDesktop;

  if (onDevice) {
    const std::string& a = architectureInfo;
    oniPhone4 = containsAny(a, {"iPhone4"});
    oniPhone5 = containsAny(a, {"iPhone5,1", "iPhone5,2"});
    oniPhone5c = containsAny(a, {"iPhone5,3", "iPhone5,4"});
    oniPhone5s = containsAny(a, {"iPhone6"});
    oniPhone6 = containsAny(a, {"iPhone7,2"});
    oniPhone6Plus = containsAny(a, {"iPhone7,1"});
    oniPhone6s = containsAny(a, {"iPhone8,1"});
    oniPhone6sPlus = containsAny(a, {"iPhone8,2"});
    oniPhone7 = containsAny(a, {"iPhone9,1", "iPhone9,3"});
    oniPhone7Plus = containsAny(a, {"iPhone9,2", "iPhone9,4"});
    oniPhone8 = containsAny(a, {"iPhone10,1", "iPhone10,4"});
    oniPhone8Plus = containsAny(a, {"iPhone10,2", "iPhone10,5"});
    oniPhoneX = containsAny(a, {"iPhone10,3", "iPhone10,6"});
    // This matches any iPad code, so an iPad Pro such as "iPad6,7" sets both oniPad and oniPadPro.
    oniPad = containsAny(a, {"iPad"});
    oniPadPro = containsAny(a, {"iPad6,7", "iPad6,8"});
    // One side over 5 inches is enough. A missing size reads as 0 and does not make a tablet.
    onAndroidTablet =
        number(sys.getInfo("androidDisplayWidthInInches")) > 5 || number(sys.getInfo("androidDisplayHeightInInches")) > 5;
    onTablet = onAndroidTablet || oniPad;
  } else {
    // The simulated screen in pixels: the visible content size over the content scale.
    auto& d = run.runtime().display();
    // is() below wants exact equality, so the products are rounded first; 639.9998 counts as 640.
    long w = std::lround(d.actualContentWidth() * d.scale());
    long h = std::lround(d.actualContentHeight() * d.scale());
    // Width and height are compared in this order: 640 x 960 matches the first entry, 960 x 640
    // does not. Models without a line in this branch stay false.
    auto is = [&](long pw, long ph) { return w == pw && h == ph; };
    oniPhone4 = is(640, 960);
    oniPhone5 = is(640, 1136);
    oniPhone6 = is(740, 1334);
    oniPhone6Plus = is(1080, 1920);
    oniPhoneX = is(1125, 2436);
    oniPad = is(1536, 2048);
    oniPadPro = is(1125, 2436);
    oniPadMini = is(768, 1024);
    onTablet = oniPadMini || oniPad || oniPadPro || onAndroidTablet;
  }
  // This is true only for the models listed, so a new model flag must be added here too or its
  // phones will not count as iPhones.
  oniPhone = oniPhone4 || oniPhone5 || oniPhone5c || oniPhone5s || oniPhone6 || oniPhone6Plus || oniPhone6s ||
             oniPhone6sPlus || oniPhone7 || oniPhone7Plus || oniPhone8 || oniPhone8Plus || oniPhoneX;
  publish();
}

// Both the constructor and simulate end here, so Globals gets the shared flags as one consistent
// set.
void SystemInfo::publish() {
  auto& g = run_.use<Globals>();
  g.platform = platform;
  g.onSimulator = onSimulator;
  g.oniOS = oniOS;
  g.onAndroid = onAndroid;
  g.onAmazon = onAmazon;
  g.onGoogle = onGoogle;
  g.onOSX = onOSX;
  g.onWin = onWin;
  g.onAndroidTablet = onAndroidTablet;
  g.onTablet = onTablet;
}

// Only the platform name and the store and system flags that publish shares are changed. The
// target, model, tablet and onDevice flags keep what the constructor found, and no name restores
// the original state.
void SystemInfo::simulate(const std::string& environment) {
  if (environment == "google") {
    platform = "google";
    onAndroid = onGoogle = onSimulator = true;
    oniOS = onAmazon = false;
  } else if (environment == "apple") {
    platform = "apple";
    oniOS = onSimulator = true;
    onAndroid = onGoogle = onAmazon = false;
  } else if (environment == "amazon") {
    platform = "amazon";
    onAndroid = onAmazon = onSimulator = true;
    oniOS = onGoogle = false;
  } else {
    // Returning before publish leaves Globals untouched as well.
    return;
  }
  publish();
}

}  // namespace tamsel
