/*
 * Loads the promotion layer's modules at construction, then builds the ad manager or sets up sound
 * when asked, reaching each module through the run.
 */
#include "tamsel/factory.hpp"

#include "tamsel/ads/AdsManager.hpp"
#include "tamsel/analytics/analytics.hpp"
#include "tamsel/configuration/app.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/sound/sound.hpp"
#include "tamsel/stathat.hpp"
#include "tamsel/translation/translation.hpp"

namespace tamsel {

namespace {

constexpr const char* kTag = "FACTORY";

}  // namespace

Factory::Factory(platform::Run& run) : run_(run) {
  // These calls are made for the effect of loading each module; the returned references are not
  // needed.
  run_.use<configuration::State>();
  run_.use<Stathat>();
  run_.use<analytics::Analytics>();
  run_.use<configuration::App>();
  run_.use<translation::Translation>();
}

void Factory::initializeAds(const std::optional<std::string>&, const std::optional<platform::Folder>&) {
  run_.use<Logger>().log(kTag, "Initializing ads");
  auto callbacks = ads::makeAnalyticsCallbacks(run_);
  // The new manager is built before the assignment, so if its constructor throws, Globals keeps
  // what it held.
  run_.use<Globals>().adsManager = std::make_shared<ads::AdsManager>(run_, callbacks);
}

void Factory::initializeSound(const std::optional<std::string>&, const std::optional<platform::Folder>&) {
  auto config = run_.runtime().files().loadTable("configuration/soundConfig.json", platform::Folder::Resource);
  auto& state = run_.use<configuration::State>();
  // Without a readable file init gets a default Json value. The array order is music, then sound.
  run_.use<sound::Sound>().init(config.value_or(platform::Json()),
                                platform::Json::array({state.get("music"), state.get("sound")}));
}

}  // namespace tamsel
