#pragma once
// AdsHouse: the provider of type "HOUSE", promoting the maker's other apps from the catalogue
// house.json that the maker's server sends (cached in the application-support folder with its
// images under creatives/<size>/ and creatives/graphics/). It answers from the cached catalogue
// at once and from the fresh one once it has arrived. Log tag "AdsHouse".
//
// Rotation memory in State: "nativeAdShown" (saved: the app chosen last) and
// "nativeAdShownThisSession" (this run only: the app chosen in this run).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tamsel/ads/AdsBase.hpp"
#include "tamsel/ads/house_catalogue.hpp"

namespace tamsel::ads {

class AdsHouse : public AdsBase {
 public:
  static constexpr const char* kCatalogueFile = "house.json";
  static constexpr const char* kCreativesDir = "creatives";
  static constexpr const char* kShownKey = "nativeAdShown";
  static constexpr const char* kShownThisSessionKey = "nativeAdShownThisSession";

  // Reads the cached catalogue (set-up when it passes the checks), then asks the maker's server
  // for a fresh one (the setting "makerServer"; without it only the cache is used). `params`
  // ({for_kids, provider}) is only logged. valid and started are true at once.
  AdsHouse(platform::Run& run, const platform::Json& params, std::shared_ptr<AdsCallbacks> callbacks);
  ~AdsHouse() override;

  std::string getVersion() const { return "1.1"; }
  void start() override {}
  // True while a catalogue is in use.
  bool isReady() const { return config_.has_value(); }
  // True when the app is in the catalogue, not installed, and its image of that size was on
  // the device when the set-up ran.
  bool canShow(const std::string& package, const std::string& size) const;
  // The app the rotation chooses (stored in the rotation memory), or nullptr.
  const HouseApp* getNextAdUnit(const std::string& size);
  // The first focused app when it can be shown, else nullptr.
  const HouseApp* getFocusedApp(const std::string& size) const;
  // The app's store link for the current platform.
  std::string buildStoreUrl(const HouseApp& app, const std::string& size) const;

  // The focused app, else the rotation's; false without a catalogue or an app to show.
  bool showNativeAd(NativeAdRecord& record) override;
  // The rotation's app first, then every other showable app in ranking order.
  bool getAllNativeAds(std::vector<NativeAdRecord>& list) override;
  bool showInterstitial() override { return false; }
  bool showBanner(const platform::Json&) override { return false; }
  bool hideBanner(const platform::Json&) override { return false; }
  bool showRewardedVideo(AdsCallback) override { return false; }
  bool showPanelView(const platform::Json&) override { return false; }
  bool hidePanelView(const platform::Json&) override { return false; }
  bool isLoaded(const std::string&) const { return false; }
  bool load(const std::string&) { return false; }
  // False for a format; without one it answers nothing.
  std::optional<bool> reload(const std::optional<std::string>& format = std::nullopt) {
    return format ? std::optional<bool>(false) : std::nullopt;
  }

  // The set-up of a catalogue in use, and its steps.
  void FinishInitialization();
  void setupTargetDirs();
  void loadAllAdUnitIcons(const std::string& size);
  void loadAllGraphics();
  void setupRankingTable();
  void resetAdsShownIfNecessary();
  void setupApps();
  void fetchPreviousChanged();
  // The cached catalogue; no value when it is missing, broken or over the catalogue's limit.
  std::optional<platform::Json> loadCachedCatalogue();
  // True when a cached picture can be shown; one that cannot (damaged, or too large to
  // decode) is removed so that it is fetched again.
  bool cachedPictureUsable(const std::string& path);

  const std::optional<HouseCatalogue>& config() const { return config_; }
  const std::vector<RankItem>& rankings() const { return rankings_; }
  // Size name (or "graphics") -> folder path in the application-support folder, ending in "/".
  const std::map<std::string, std::string>& targetDirs() const { return targetDirs_; }
  // The Changed stamp of the cache as found at construction.
  const std::optional<double>& previousChanged() const { return previousChanged_; }

 private:
  // Takes a catalogue into use when it passes the checks; false (with a warning) otherwise.
  bool takeCatalogue(const platform::Json& doc, const std::string& source);
  void requestCatalogue();
  void catalogueDownloaded(bool success);
  void prune(const std::string& dir, const std::vector<std::string>& keep);
  void fetch(const std::string& url, const std::string& dir, const std::string& file, std::string failure);
  NativeAdRecord recordFor(const HouseApp& app, const std::string& size) const;
  void remember(const std::string& package);

  std::optional<HouseCatalogue> config_;
  std::vector<RankItem> rankings_;
  std::map<std::string, std::string> targetDirs_;
  std::optional<double> previousChanged_;
  std::string packageName_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tamsel::ads
