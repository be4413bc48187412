/*
 * Holds the table of simulated devices and answers the app's questions about the one in use. A
 * profile is picked by name and copied into SystemInfo, whose lookups read that copy directly, so
 * a change made through profile() shows in the next answer. Questions that do not apply to the
 * device get a null Json.
 */
#include "platform/system_info.hpp"

namespace platform {

// Built once, on the first call, and kept for the rest of the process, so references to it stay
// valid. Each entry starts from DeviceProfile's defaults, an Android phone of 750 by 1334 pixels,
// and sets only what differs; a changed default therefore reaches every profile that does not
// override it.
const std::vector<DeviceProfile>& deviceProfiles() {
  static const std::vector<DeviceProfile> v = [] {
    std::vector<DeviceProfile> out;
    DeviceProfile phone;
    phone.name = "phone";
    out.push_back(phone);

    DeviceProfile tablet;
    tablet.name = "tablet";
    tablet.pixelWidth = 1536;
    tablet.pixelHeight = 2048;
    tablet.model = "Pellotab";
    tablet.androidDisplayWidthInInches = 6.0;
    tablet.androidDisplayHeightInInches = 8.0;
    out.push_back(tablet);

    DeviceProfile ipx;
    ipx.name = "iphone-x";
    ipx.pixelWidth = 1125;
    ipx.pixelHeight = 2436;
    ipx.safe = {132, 0, 102, 0};
    ipx.platformName = "iPhone OS";
    ipx.targetStore = "apple";
    ipx.model = "iPhone";
    ipx.architectureInfo = "iPhone10,3";
    ipx.platformCode = "ios";
    // Zero marks the Android-only values as absent; getInfo turns them into null.
    ipx.androidDisplayWidthInInches = 0;
    ipx.androidDisplayHeightInInches = 0;
    ipx.androidApiLevel = 0;
    out.push_back(ipx);

    DeviceProfile land;
    land.name = "landscape";
    land.pixelWidth = 1334;
    land.pixelHeight = 750;
    land.androidDisplayWidthInInches = 4.7;
    land.androidDisplayHeightInInches = 2.6;
    out.push_back(land);

    DeviceProfile ipad;
    ipad.name = "ipad";
    ipad.pixelWidth = 1536;
    ipad.pixelHeight = 2048;
    ipad.platformName = "iPhone OS";
    ipad.targetStore = "apple";
    ipad.model = "iPad";
    ipad.architectureInfo = "iPad7,5";
    ipad.platformCode = "ios";
    ipad.androidDisplayWidthInInches = 0;
    ipad.androidDisplayHeightInInches = 0;
    ipad.androidApiLevel = 0;
    out.push_back(ipad);

    DeviceProfile fire;
    fire.name = "fire";
    fire.pixelWidth = 800;
    fire.pixelHeight = 1280;
    // Still an Android device by platformName; only the store and the hardware differ.
    fire.targetStore = "amazon";
    fire.model = "Fire HD 8";
    fire.architectureInfo = "KFDOWI";
    fire.androidDisplayWidthInInches = 4.3;
    fire.androidDisplayHeightInInches = 6.9;
    out.push_back(fire);
    return out;
  }();
  return v;
}

// Hands out a copy, so a caller may adjust it without changing the table. Names must match
// exactly.
std::optional<DeviceProfile> deviceProfile(const std::string& name) {
  for (auto& p : deviceProfiles())
    if (p.name == name) return p;
  return std::nullopt;
}

Json SystemInfo::getInfo(const std::string& key) const {
  if (key == "platform") return p_.platformCode;
  if (key == "platformName") return p_.platformName;
  if (key == "environment") return p_.environment;
  if (key == "targetAppStore") return p_.targetStore;
  if (key == "model") return p_.model;
  if (key == "architectureInfo") return p_.architectureInfo;
  if (key == "deviceID") return p_.deviceId;
  // A size of zero becomes null rather than a number: "phone" answers 2.6, "ipad" null.
  if (key == "androidDisplayWidthInInches") return p_.androidDisplayWidthInInches > 0 ? Json(p_.androidDisplayWidthInInches) : Json();
  if (key == "androidDisplayHeightInInches") return p_.androidDisplayHeightInInches > 0 ? Json(p_.androidDisplayHeightInInches) : Json();
  if (key == "androidApiLevel") return p_.androidApiLevel > 0 ? Json(p_.androidApiLevel) : Json();
  // Tested by platform, not by value, because the iOS profiles keep the default code of 1.
  if (key == "androidAppVersionCode") return p_.platformName == "Android" ? Json(p_.androidAppVersionCode) : Json();
  if (key == "appVersionString") return p_.appVersionString;
  if (key == "gpuSupportsHighPrecisionFragmentShaders") return p_.highPrecisionShaders;
  if (key == "textureMemoryUsed") return textureMemoryUsed;
  // Answered as text: API level 33 gives "33", and any other platform gives "16.0".
  if (key == "platformVersion") return p_.platformName == "Android" ? std::to_string(p_.androidApiLevel) : "16.0";
  return Json();
}

Json SystemInfo::getPreference(const std::string& category, const std::string& key) const {
  if (category != "locale") return Json();
  if (key == "language") return p_.language;
  if (key == "country") return p_.country;
  // "en" and "US" give "en_US".
  if (key == "identifier") return p_.language + "_" + p_.country;
  return Json();
}

}  // namespace platform
