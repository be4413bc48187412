#pragma once
// AdsBase: the interface of an ad provider. Every operation has a base answer (false, with a
// debug line under "AdsBase" where a format is not served); providers override what they serve.
#include <memory>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/ads/AdsCallbacks.hpp"
#include "tamsel/ads/NativeAdRecord.hpp"

namespace tamsel::ads {

class AdsBase {
 public:
  // `type` is one of the waterfall's names ("ADMOB", "HOUSE", ...). A null callbacks record
  // is replaced by an empty one.
  AdsBase(platform::Run& run, std::string type, std::shared_ptr<AdsCallbacks> callbacks);
  virtual ~AdsBase() = default;
  AdsBase(const AdsBase&) = delete;
  AdsBase& operator=(const AdsBase&) = delete;

  const std::string type;
  bool valid = false;    // the provider accepted its configuration
  bool started = false;  // the provider runs; the manager asks only started providers

  virtual void init() {}
  virtual void start() {}
  virtual bool showInterstitial();
  virtual bool showBanner(const platform::Json& params);
  virtual bool hideBanner(const platform::Json& params);
  // No module calls it.
  virtual bool showAllNativeAds(std::vector<NativeAdRecord>& list);
  // Fills the caller's record with one ad; true when it did.
  virtual bool showNativeAd(NativeAdRecord& record);
  virtual bool canShowRewardedVideo();
  // `onReward` runs when this video earns its reward.
  virtual bool showRewardedVideo(AdsCallback onReward);
  virtual bool showPanelView(const platform::Json& expand);
  virtual bool hidePanelView(const platform::Json& params);
  virtual bool setUserDetails(const platform::Json& params);
  // Appends every showable ad to the caller's list; true when it appended any. Only the
  // house-ad provider serves it.
  virtual bool getAllNativeAds(std::vector<NativeAdRecord>& list);

  const std::shared_ptr<AdsCallbacks>& callbacks() const { return callbacks_; }

 protected:
  void notSupported(const std::string& what);
  platform::Run& run_;
  std::shared_ptr<AdsCallbacks> callbacks_;
};

}  // namespace tamsel::ads
