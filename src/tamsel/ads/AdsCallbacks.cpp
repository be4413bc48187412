/*
 * Builds the callbacks record that turns provider events into analytics calls.
 */
#include "tamsel/ads/AdsCallbacks.hpp"

#include "tamsel/analytics/analytics.hpp"

namespace tamsel::ads {

std::shared_ptr<AdsCallbacks> makeAnalyticsCallbacks(platform::Run& run) {
  auto callbacks = std::make_shared<AdsCallbacks>();
  // The callbacks keep this address, so the run must outlive the record; Analytics is looked up at
  // each event.
  platform::Run* r = &run;
  callbacks->displayed = [r](const AdsEvent& e) { r->use<analytics::Analytics>().ad_impression(e.provider, e.type); };
  callbacks->reward = [r](const AdsEvent& e) { r->use<analytics::Analytics>().ad_reward_received(e.provider); };
  callbacks->clicked = [r](const AdsEvent& e) { r->use<analytics::Analytics>().ad_click(e.provider, e.type); };
  return callbacks;
}

}  // namespace tamsel::ads
