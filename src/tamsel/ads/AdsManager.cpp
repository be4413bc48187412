#include "tamsel/ads/AdsManager.hpp"

#include <algorithm>

#include "tamsel/ads/AdsAdmob.hpp"
#include "tamsel/ads/AdsHouse.hpp"
#include "tamsel/ads/ads_frequency.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/toast.hpp"

namespace tamsel::ads {

using platform::Json;

namespace {

constexpr const char* kTag = "ads";

// A type outside the list gets 6, the list's length, and so sorts behind HOUSE at 5.
std::size_t waterfallIndex(const std::string& type) {
  const auto& order = AdsManager::providerWaterfall();
  return static_cast<std::size_t>(std::find(order.begin(), order.end(), type) - order.begin());
}

}  // namespace

const std::vector<std::string>& AdsManager::providerWaterfall() {
  static const std::vector<std::string> order = {"ADMOB", "APPLOVIN", "VUNGLE", "CHARTBOOST", "KIDOZ", "HOUSE"};
  return order;
}

AdsManager::AdsManager(platform::Run& run, std::shared_ptr<AdsCallbacks> callbacks)
    : run_(run), callbacks_(callbacks ? std::move(callbacks) : std::make_shared<AdsCallbacks>()) {
  auto& app = run_.use<configuration::App>();
  Json config = app.getAds();
  run_.use<Logger>().log(kTag, "Initializing ads with config: ", config);
  run_.use<AdsFrequency>().init();
  Json forKids = app.isKidsGame();
  // The house provider is added whatever the configuration says, so the early return below still
  // leaves one provider.
  providers.push_back(std::make_unique<AdsHouse>(run_, Json{{"for_kids", forKids}, {"provider", "bramwick"}}, callbacks_));
  const Json* list = platform::member(config, "providers");
  if (!list || !list->is_object()) return;
  for (auto it = list->begin(); it != list->end(); ++it) {
    const Json* active = platform::member(it.value(), "active");
    // Only a JSON true activates an entry; the text "true" does not.
    if (!active || *active != Json(true) || it.key() != "admob") continue;
    // Works on a copy, because the kids flag is added and the configuration is read through a
    // const pointer.
    Json entry = it.value();
    entry["for_kids"] = forKids;
    providers.push_back(std::make_unique<AdsAdmob>(run_, entry, callbacks_));
  }
  // HOUSE was added first but has index 5, so ADMOB with index 0 moves ahead of it and is asked
  // first.
  std::stable_sort(providers.begin(), providers.end(),
                   [](const auto& a, const auto& b) { return waterfallIndex(a->type) < waterfallIndex(b->type); });
}

// Providers that started themselves during construction, as AdsHouse does, are passed over.
void AdsManager::start() {
  for (auto& p : providers)
    if (p->valid && !p->started) p->start();
}

bool AdsManager::IsNetworksEnabled() const {
  return std::any_of(providers.begin(), providers.end(), [](const auto& p) { return p->type != "HOUSE"; });
}

// Returns nullptr if no started provider has the type; among several of one type the last wins.
AdsBase* AdsManager::findProvider(const std::string& type) const {
  AdsBase* found = nullptr;
  for (const auto& p : providers)
    if (p->started && p->type == type) found = p.get();
  return found;
}

// Common path of the show calls. An unpaced request skips the frequency check but still resets
// pacing once shown, so a forced interstitial delays the next paced one. A refusal leaves pacing
// as it was, and the format can be tried again at once.
template <class Ask>
bool AdsManager::request(const std::string& format, bool paced, bool simulatorToast,
                         const std::optional<std::string>& network, Ask ask) {
  auto& pacing = run_.use<AdsFrequency>();
  if (paced && !pacing.isFrequencyReached(format)) return false;
  // On the simulator a toast takes the ad's place: no provider is asked, yet the call counts as
  // shown and pacing restarts.
  if (simulatorToast && run_.use<Globals>().onSimulator) {
    run_.use<Toast>().show("Ad " + format + " Called For (Simulator Warning)");
    run_.use<Logger>().log(kTag, "SIMULATOR TOAST");
    run_.use<configuration::State>().set("adShown", true, false);
    pacing.reset(format);
    return true;
  }
  bool shown = false;
  // A named network is asked alone; if it is not started or refuses, no other provider steps in.
  if (network) {
    if (AdsBase* p = findProvider(*network)) shown = ask(*p);
  } else {
    for (const auto& p : providers)
      if (p->started && ask(*p)) {
        shown = true;
        break;
      }
  }
  if (shown) pacing.reset(format);
  return shown;
}

// Fixed to the house provider. The result is dropped, so the caller learns the outcome from the
// list itself.
void AdsManager::getAllNativeAds(std::vector<NativeAdRecord>& list) {
  request("nativeAds", true, false, std::string("HOUSE"), [&](AdsBase& p) { return p.getAllNativeAds(list); });
}

void AdsManager::showNativeAd(NativeAdRecord& record, const std::optional<std::string>& network) {
  request("nativeAd", true, false, network, [&](AdsBase& p) { return p.showNativeAd(record); });
}

bool AdsManager::showInterstitial(bool force) {
  return request("interstitial", !force, true, std::nullopt, [](AdsBase& p) { return p.showInterstitial(); });
}

bool AdsManager::showBanner(const Json& params, const std::optional<std::string>& network) {
  return request("banner", true, true, network, [&](AdsBase& p) { return p.showBanner(params); });
}

// Which provider showed the banner is not recorded, so all started ones are told to hide it.
void AdsManager::hideBanner(const Json& params) {
  for (auto& p : providers)
    if (p->started) p->hideBanner(params);
}

// The simulator answers true before pacing is looked at. Asking does not reset pacing.
bool AdsManager::canShowRewardedVideo() {
  if (run_.use<Globals>().onSimulator) return true;
  if (!run_.use<AdsFrequency>().isFrequencyReached("rewardedVideo")) return false;
  bool any = false;
  for (auto& p : providers)
    if (p->started && p->canShowRewardedVideo()) any = true;
  return any;
}

bool AdsManager::showPanelView(const Json& expand, const std::optional<std::string>& network) {
  return request("panelView", true, true, network, [&](AdsBase& p) { return p.showPanelView(expand); });
}

void AdsManager::hidePanelView(const Json& params) {
  for (auto& p : providers)
    if (p->started) p->hidePanelView(params);
}

// Unlike the hide calls, this also reaches providers that have not started.
void AdsManager::setUserDetails(const Json& params) {
  for (auto& p : providers) p->setUserDetails(params);
}

}  // namespace tamsel::ads
