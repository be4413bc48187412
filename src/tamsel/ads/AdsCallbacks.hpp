#pragma once
// AdsCallbacks: the one record of callbacks that the ad manager hands to every ad provider.
// The start-up wiring fills `displayed`, `reward` and `clicked` so that they report to the
// analytics facade; `init` and `closed` are called by providers when present.
#include <functional>
#include <memory>
#include <string>

#include "platform/run.hpp"

namespace tamsel::ads {

// What a provider reports about an ad: its phase ("init", "displayed", "reward", "clicked",
// "closed", ...), the format it concerns and the ad network that served it.
struct AdsEvent {
  std::string phase;
  std::string type;
  std::string provider;
  bool isError = false;
};

using AdsCallback = std::function<void(const AdsEvent&)>;

struct AdsCallbacks {
  AdsCallback init, displayed, reward, clicked, closed;

  // Each runs its callback when one is set; nothing otherwise.
  void onInit(const AdsEvent& e) const { if (init) init(e); }
  void onDisplayed(const AdsEvent& e) const { if (displayed) displayed(e); }
  void onReward(const AdsEvent& e) const { if (reward) reward(e); }
  void onClicked(const AdsEvent& e) const { if (clicked) clicked(e); }
  void onClosed(const AdsEvent& e) const { if (closed) closed(e); }
};

// The shared record the start-up wiring builds: displayed -> ad_impression(provider, type),
// reward -> ad_reward_received(provider), clicked -> ad_click(provider, type).
std::shared_ptr<AdsCallbacks> makeAnalyticsCallbacks(platform::Run& run);

}  // namespace tamsel::ads
