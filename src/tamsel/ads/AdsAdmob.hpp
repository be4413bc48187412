#pragma once
// AdsAdmob: the provider of type "ADMOB", serving interstitials, banners and rewarded videos
// through the ad-network plug-in (platform::services::AdNetwork). It keeps each format loaded
// (child-directed when the app is a kids app), runs the network's consent flow once per start,
// and reports displayed, clicked and rewarded ads through the shared AdsCallbacks. Log tag
// "AdsAdmob".
//
// On a debug device the network runs in test mode and the sample ad units of the setting
// "adNetworkSampleAdUnits" ({banner, interstitial, rewardedVideo}) are loaded in place of the
// configured ones; the setting "adNetworkTestDeviceId" (32 upper-case hex digits) is passed to
// the consent flow's debug settings.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/ad_network.hpp"
#include "tamsel/ads/AdsBase.hpp"

namespace tamsel::ads {

class AdsAdmob : public AdsBase {
 public:
  // The entry of the configuration ({active, appId, interstitial, banner, rewardedVideo,
  // for_kids}); starts at once. An invalid entry throws AssertionError("Cannot initialize
  // AdsAdmob. Invalid configuration").
  AdsAdmob(platform::Run& run, const platform::Json& entry, std::shared_ptr<AdsCallbacks> callbacks);
  ~AdsAdmob() override;

  // False without an `appId` text, or with a format record whose `adUnitId` is absent or empty.
  static bool isValidEntry(const platform::Json& entry);

  platform::Json params;
  bool initialized = false;               // the network reported its initialisation
  std::optional<bool> consentObtained;    // no value while the consent is not settled

  void start() override;
  // False while no ad of the format is loaded; otherwise asks the network to show it.
  bool showInterstitial() override;
  // params {position: "top" | "bottom"}.
  bool showBanner(const platform::Json& params) override;
  bool hideBanner(const platform::Json& params) override;
  bool showNativeAd(NativeAdRecord&) override { return false; }
  // onReward runs when this video earns its reward (besides the shared `reward` callback) and is
  // forgotten when the video closes.
  bool showRewardedVideo(AdsCallback onReward) override;
  bool setUserDetails(const platform::Json&) override { return false; }

  // False until initialised; then whether the network holds a loaded ad of the format.
  bool isLoaded(const std::string& format) const;
  // Loads an ad of the format unless one is loaded (see the consent rules in the .cpp).
  void load(const std::optional<std::string>& format);
  // The network's events.
  void adListener(const platform::services::AdEvent& event);

 private:
  bool debugDevice() const;
  void settleConsent(const platform::services::ConsentFormStatus& status);
  void requestConsentForm();
  void afterConsentUpdate();
  std::optional<std::string> adUnitFor(const std::string& format) const;

  platform::services::AdNetwork* network_ = nullptr;  // the plug-in, once started
  bool consentFormRequested_ = false, consentFormShown_ = false;
  AdsCallback videoReward_;
  std::uint64_t consentTimer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamsel::ads
