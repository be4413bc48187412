#pragma once
// What the system reports about the device: from a device profile in the simulator and in
// headless runs.
#include <string>
#include <vector>

#include "platform/display/display.hpp"
#include "platform/json.hpp"

namespace platform {

struct DeviceProfile {
  std::string name;
  int pixelWidth = 750, pixelHeight = 1334;
  PixelInsets safe;
  std::string platformName = "Android";  // "iPhone OS", "Android", "Mac OS X", "Win", "tvOS"
  std::string environment = "simulator";  // or "device"
  std::string targetStore = "google";     // "apple", "google", "amazon", "none"
  std::string model = "Pellophone";
  std::string architectureInfo = "PP-1";  // hardware model code
  std::string platformCode = "android";
  std::string deviceId = "sim-0001";
  double androidDisplayWidthInInches = 2.6, androidDisplayHeightInInches = 4.7;
  int androidApiLevel = 33;
  int androidAppVersionCode = 1;
  std::string appVersionString = "1.0.0";
  std::string language = "en", country = "US";
  bool highPrecisionShaders = true;
};

// The named profiles: "phone" (default), "tablet", "iphone-x", "landscape" and a few more.
const std::vector<DeviceProfile>& deviceProfiles();
// A profile by name; std::nullopt when there is none.
std::optional<DeviceProfile> deviceProfile(const std::string& name);

class SystemInfo {
 public:
  explicit SystemInfo(DeviceProfile profile) : p_(std::move(profile)) {}
  const DeviceProfile& profile() const { return p_; }
  DeviceProfile& profile() { return p_; }
  // The value for an info key ("platform", "environment", "targetAppStore", "model",
  // "architectureInfo", "platformName", "deviceID", "androidDisplayWidthInInches",
  // "androidDisplayHeightInInches", "androidApiLevel", "androidAppVersionCode",
  // "appVersionString", "gpuSupportsHighPrecisionFragmentShaders", "textureMemoryUsed", ...);
  // null for an unknown key.
  Json getInfo(const std::string& key) const;
  // "locale" preferences: "language", "country", "identifier".
  Json getPreference(const std::string& category, const std::string& key) const;
  std::size_t textureMemoryUsed = 0;

 private:
  DeviceProfile p_;
};

}  // namespace platform
