/*
 * Supplies the fallback answers of an ad provider. Each operation refuses with false, which lets
 * AdsManager::request move on to the next provider in its list. Most refusals go through
 * notSupported and leave a debug line.
 */
#include "tamsel/ads/AdsBase.hpp"

#include "tamsel/logger.hpp"

namespace tamsel::ads {

// callbacks_ is never null after this, so a provider can report events through it without a check.
AdsBase::AdsBase(platform::Run& run, std::string providerType, std::shared_ptr<AdsCallbacks> callbacks)
    : type(std::move(providerType)), run_(run),
      callbacks_(callbacks ? std::move(callbacks) : std::make_shared<AdsCallbacks>()) {}

void AdsBase::notSupported(const std::string& what) {
  run_.use<Logger>().debug("AdsBase", what + " not supported / implemented");
}

bool AdsBase::showInterstitial() {
  notSupported("Show interstitial");
  return false;
}

bool AdsBase::showBanner(const platform::Json&) {
  notSupported("Show banner");
  return false;
}

bool AdsBase::hideBanner(const platform::Json&) {
  notSupported("Hide banner");
  return false;
}

bool AdsBase::showAllNativeAds(std::vector<NativeAdRecord>&) {
  notSupported("Native ads");
  return false;
}

bool AdsBase::showNativeAd(NativeAdRecord&) {
  notSupported("Native ads");
  return false;
}

bool AdsBase::canShowRewardedVideo() {
  notSupported("Show rewarded video");
  return false;
}

bool AdsBase::showRewardedVideo(AdsCallback) {
  notSupported("Show rewarded video");
  return false;
}

// These four refuse without a log line, so a provider that lacks them is passed over silently.
bool AdsBase::showPanelView(const platform::Json&) { return false; }
bool AdsBase::hidePanelView(const platform::Json&) { return false; }
bool AdsBase::setUserDetails(const platform::Json&) { return false; }
bool AdsBase::getAllNativeAds(std::vector<NativeAdRecord>&) { return false; }

}  // namespace tamsel::ads
