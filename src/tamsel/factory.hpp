#pragma once
// tamsel.factory: the start-up wiring of the promotion layer. Its first load loads the state,
// the statistics client, the analytics facade, the application configuration and the
// translation module (each acts when first loaded). Log tag "FACTORY".
#include <optional>
#include <string>

#include "platform/files.hpp"
#include "platform/run.hpp"

namespace tamsel {

class Factory {
 public:
  explicit Factory(platform::Run& run);

  // Builds the shared AdsCallbacks (reporting to the analytics facade) and sets the global
  // `adsManager` to a new ad manager made with them. Both parameters are ignored. An invalid
  // ad-network entry throws AssertionError (from the ad-network provider).
  void initializeAds(const std::optional<std::string>& path = std::nullopt,
                     const std::optional<platform::Folder>& folder = std::nullopt);
  // Passes the older configuration/soundConfig.json and the state's "music" and "sound" values
  // to the sound module's init. Both parameters are ignored; no module calls it.
  void initializeSound(const std::optional<std::string>& path = std::nullopt,
                       const std::optional<platform::Folder>& folder = std::nullopt);

 private:
  platform::Run& run_;
};

}  // namespace tamsel
