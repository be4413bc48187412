#pragma once
// AdsManager: the one object through which the game shows advertising (the global
// `adsManager`). It holds the providers in waterfall order (the ad network before the house
// ads), asks them in that order, and paces every format through tamsel.ads.ads_frequency. In
// the simulator interstitials, banners and panels are a toast instead. Log tag "ads".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/ads/AdsBase.hpp"

namespace tamsel::ads {

class AdsManager {
 public:
  // The provider types, first asked first.
  static const std::vector<std::string>& providerWaterfall();

  // Starts every pacing clock, creates the house-ad provider and, for an active "admob" entry
  // of the platform's ads configuration, the ad-network provider (an invalid entry throws
  // AssertionError), all sharing `callbacks`.
  AdsManager(platform::Run& run, std::shared_ptr<AdsCallbacks> callbacks);
  AdsManager(const AdsManager&) = delete;
  AdsManager& operator=(const AdsManager&) = delete;

  // The providers in waterfall order.
  std::vector<std::unique_ptr<AdsBase>> providers;

  // Starts each valid provider that has not started.
  void start();
  // True when some provider is not the house-ad provider.
  bool IsNetworksEnabled() const;
  // The started provider of that type (the last of several), or nullptr.
  AdsBase* findProvider(const std::string& type) const;

  // Appends the house ads to the caller's list (paced as "nativeAds").
  void getAllNativeAds(std::vector<NativeAdRecord>& list);
  // Fills the caller's record with one ad of the named network (or the waterfall); paced as
  // "nativeAd". The record stays empty when no ad is available.
  void showNativeAd(NativeAdRecord& record, const std::optional<std::string>& network = std::nullopt);
  // Whether an interstitial is shown; force skips the pacing (a provider that accepts still
  // restarts the clock).
  bool showInterstitial(bool force = false);
  bool showBanner(const platform::Json& params = platform::Json(),
                  const std::optional<std::string>& network = std::nullopt);
  void hideBanner(const platform::Json& params = platform::Json());
  // True in the simulator; else whether the pacing allows it and some started provider can.
  bool canShowRewardedVideo();
  bool showPanelView(const platform::Json& expand = platform::Json(),
                     const std::optional<std::string>& network = std::nullopt);
  void hidePanelView(const platform::Json& params = platform::Json());
  void setUserDetails(const platform::Json& params = platform::Json());

  const std::shared_ptr<AdsCallbacks>& callbacks() const { return callbacks_; }

 private:
  template <class Ask>
  bool request(const std::string& format, bool paced, bool simulatorToast, const std::optional<std::string>& network,
               Ask ask);
  platform::Run& run_;
  std::shared_ptr<AdsCallbacks> callbacks_;
};

}  // namespace tamsel::ads
