/*
 * Answers which platform and store the game runs on by comparing texts read from the system, and
 * settles on one platform name that is kept once found.
 */
#include "tamsel/device.hpp"

namespace tamsel {

namespace {
std::string infoText(platform::Run& run, const std::string& key) {
  auto v = run.runtime().system().getInfo(key);
  // A value that is not text becomes empty, so comparisons with a store or platform name fail.
  return v.is_string() ? v.get<std::string>() : std::string();
}
}  // namespace

Device::Device(platform::Run& run)
    : run_(run),
      platformName_(infoText(run, "platformName")),
      environment_(infoText(run, "environment")),
      store_(infoText(run, "targetAppStore")) {}

bool Device::isOnAmazon() const {
  return store_ == "amazon" || infoText(run_, "model").find("Fire") != std::string::npos;
}

std::optional<std::string> Device::getPlatform() {
  if (platform_) return platform_;
  std::optional<std::string> name;
  if (isOniOS()) name = "apple";
  if (isOnAmazon()) name = "amazon";
  if (isOnGoogle()) name = "google";
  if (isOnWin()) name = "win";
  if (isOnSimulator()) name = "simulator";
  platform_ = name;
  return platform_;
}

}  // namespace tamsel
