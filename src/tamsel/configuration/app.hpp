#pragma once
// tamsel.configuration.app (`App`): the read-only view of configuration/app.json, read once at
// the first load. Without that file (missing or not JSON) the getters fall back to the older
// per-topic files configuration/<topic>Config.json ("legacy mode").
//
// Per-store entries are picked by Globals::platform at the time of the call. Store and web
// links come from settings (docs/settings.md): storeWebGoogle, storeWebAmazon, makerWebsite,
// makerDeveloperId, makerCompanyName; without the setting a link getter answers no link.
#include <optional>
#include <string>
#include <vector>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::configuration {

using platform::Json;

class App {
 public:
  explicit App(platform::Run& run);

  bool isLegacy() const { return legacy_; }
  // The whole configuration (null in legacy mode).
  const Json& config() const { return config_; }

  // The package name for the current platform, or null. Throws when the `packageName` block
  // (legacy: appConfig.json) is missing.
  Json getPackageName();
  // settings.kids, or null. Throws when the `settings` block (legacy: appConfig.json) is missing.
  Json isKidsGame();
  // The `fonts` block, or null (legacy: fontsConfig.json, read anew at every call).
  Json getFonts();
  // The engineType of each entry whose `active` is exactly true, in file order. Throws in legacy mode.
  std::vector<std::string> getEngines();
  // The first entry of that engineType, active or not: a pointer into the held configuration,
  // so a change made by one reader is seen by every later one. nullptr when none. Throws in
  // legacy mode.
  Json* getEngineConfig(const std::string& type);
  // A key of that entry, or null.
  Json getEngineValue(const std::string& type, const std::string& key);
  // {providers: the active providers of the platform's `ads` entry}, or null when the platform
  // has no entry (legacy: the platform's entry of adsConfig.json as stored; throws without it).
  Json getAds();
  // The `sound`, `images` and `particles` blocks, or null.
  Json getSoundConfig();
  Json getImageConfig();
  Json getParticlesConfig();
  bool isAnalyticsEnabled() const { return true; }

  // This app's store page ("google": the Google Play web page; "amazon": the Amazon store
  // page), or no link on other platforms, without a package name or without the setting.
  std::optional<std::string> getLink();
  // The maker's page of apps in the platform's store, or no link without the settings.
  std::optional<std::string> getMoreGamesLink();
  // The maker's web address followed by "/privacy-policy", or no link without the setting.
  std::optional<std::string> getLinkPrivacyPolicy();

 private:
  const std::string& platformName() const;
  std::optional<Json> legacyFile(const std::string& name) const;
  std::optional<std::string> setting(const std::string& name) const;
  Json legacyCached(std::optional<Json>& cache, const std::string& file);
  const Json& legacyAppConfig();

  platform::Run& run_;
  Json config_;
  bool legacy_ = false;
  std::optional<Json> appConfig_, adsConfig_, soundConfig_, imageConfig_, particlesConfig_;
};

}  // namespace tamsel::configuration
