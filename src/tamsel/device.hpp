#pragma once
// tamsel.device: where the game runs, asked through functions. The platform name, environment
// and target store are read once, at the first load.
#include <optional>
#include <string>

#include "platform/run.hpp"

namespace tamsel {

class Device {
 public:
  explicit Device(platform::Run& run);

  bool isOnSimulator() const { return environment_ == "simulator"; }
  bool isOnDevice() const { return environment_ == "device"; }
  bool isOniOS() const { return platformName_ == "iPhone OS"; }
  bool isOnAndroid() const { return platformName_ == "Android"; }
  bool isOnOSX() const { return platformName_ == "Mac OS X"; }
  bool isOnAppleTV() const { return platformName_ == "tvOS"; }
  bool isOnWin() const { return platformName_ == "Win"; }
  bool isOnNook() const { return store_ == "nook"; }
  // The Amazon store, or a model whose name contains "Fire" (the model is asked at each call).
  bool isOnAmazon() const;
  bool isOnGoogle() const { return store_ == "google"; }
  bool isOnDesktop() const { return isOnOSX() || isOnWin(); }

  // "apple", "amazon", "google", "win" or "simulator": the last of these tests that holds, so
  // "simulator" beats every store. Once found the name is kept; no name: nullopt (asked again
  // at the next call).
  std::optional<std::string> getPlatform();

 private:
  platform::Run& run_;
  std::string platformName_, environment_, store_;
  std::optional<std::string> platform_;
};

}  // namespace tamsel
