/*
 * Answers questions about the app's configuration from one JSON table, or from older per-topic
 * files when that table could not be loaded. The constructor makes this choice once, and the
 * getters branch on legacy_ from then on. Most getters return copies, with null for a missing
 * value, while a few missing blocks end in assertionFailure. The link getters combine the platform
 * name with values from the runtime's settings, and give no link when a part they need is absent.
 */
#include "tamsel/configuration/app.hpp"

#include "tamsel/assert.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/helpers.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::configuration {

using platform::Folder;
using platform::member;

namespace {

// Adds a slash only when base lacks one: "a" and "a/" with path "b" both give "a/b". path must
// come without a leading slash. The empty test comes first because back() on an empty string is
// undefined.
std::string joinUrl(const std::string& base, const std::string& path) {
  return !base.empty() && base.back() == '/' ? base + path : base + "/" + path;
}

// A missing member and a stored null look the same to the caller.
Json copyOrNull(const Json* v) { return v ? *v : Json(); }

// The member at a path of keys, or nullptr where one is missing.
const Json* at(const Json& root, std::initializer_list<std::string> keys) {
  const Json* v = &root;
  for (auto& k : keys)
    if (!(v = member(*v, k))) return nullptr;
  return v;
}

}  // namespace

App::App(platform::Run& run) : run_(run) {
  auto& logger = run.use<Logger>();
  auto loaded = run.runtime().files().loadTable("configuration/app.json", Folder::Resource);
  config_ = loaded ? *loaded : Json();
  logger.log("app", "Fetching table", config_);
  // Decided by whether the file loaded, not by what it holds: an app.json with an empty object is
  // not legacy, and its missing blocks are then treated as missing.
  legacy_ = !loaded;
  logger.log("APP", "APP uses legacy", legacy_, "configuration", config_);
}

const std::string& App::platformName() const { return run_.use<Globals>().platform; }

std::optional<Json> App::legacyFile(const std::string& name) const {
  return run_.runtime().files().loadTable("configuration/" + name, Folder::Resource);
}

// A file that was found is kept and not read again. One that was not found leaves the cache empty,
// so the next call tries again.
Json App::legacyCached(std::optional<Json>& cache, const std::string& file) {
  if (!cache) cache = legacyFile(file);
  return cache ? *cache : Json();
}

// Returns a reference into appConfig_, which is not replaced once filled. assertionFailure must
// not return, since the line after it dereferences the optional.
const Json& App::legacyAppConfig() {
  if (!appConfig_) appConfig_ = legacyFile("appConfig.json");
  if (!appConfig_) assertionFailure("configuration/appConfig.json is missing");
  return *appConfig_;
}

Json App::getPackageName() {
  if (legacy_) {
    const Json* pkg = at(legacyAppConfig(), {"app", "packageName"});
    if (!pkg) return Json();
    // The older file may hold one name for all platforms or one per platform. A plain "a.b" is
    // returned everywhere; {"google": "a.b"} gives "a.b" on google and null on amazon.
    return pkg->is_object() ? copyOrNull(member(*pkg, platformName())) : *pkg;
  }
  const Json* block = member(config_, "packageName");
  if (!block) assertionFailure("configuration/app.json has no packageName block");
  return copyOrNull(member(*block, platformName()));
}

// The two forms use different keys, "kids_game" and "kids". The value is passed on as stored, so
// the caller decides what counts as yes.
Json App::isKidsGame() {
  if (legacy_) return copyOrNull(at(legacyAppConfig(), {"app", "kids_game"}));
  const Json* settings = member(config_, "settings");
  if (!settings) assertionFailure("configuration/app.json has no settings block");
  return copyOrNull(member(*settings, "kids"));
}

Json App::getFonts() {
  if (legacy_) {
    auto fonts = legacyFile("fontsConfig.json");
    return fonts ? *fonts : Json();
  }
  return copyOrNull(member(config_, "fonts"));
}

std::vector<std::string> App::getEngines() {
  if (legacy_) assertionFailure("getEngines must be implemented for legacy mode");
  std::vector<std::string> out;
  const Json* engines = member(config_, "engines");
  std::size_t count = engines && engines->is_array() ? engines->size() : 0;
  run_.use<Logger>().log("APP", "engines", count);
  // Also covers a missing or non-array engines block, where the pointer may be null and the loop
  // below would dereference it.
  if (!count) return out;
  for (auto& entry : *engines) {
    const Json* active = member(entry, "active");
    const Json* type = member(entry, "engineType");
    // Only a JSON true counts: of three entries with active true, 1 and "true", just the first is
    // listed. An active entry without engineType is skipped.
    if (active && *active == Json(true) && type) out.push_back(platform::textOf(*type));
  }
  return out;
}

Json* App::getEngineConfig(const std::string& type) {
  if (legacy_) assertionFailure("getEngineConfig must be implemented for legacy mode");
  // Uses find on config_ itself because member gives a const pointer, and callers need one they
  // can write through. The pointer holds only while the engines array keeps its elements in place.
  auto it = config_.find("engines");
  if (it == config_.end() || !it->is_array()) return nullptr;
  for (auto& entry : *it) {
    const Json* t = member(entry, "engineType");
    if (t && t->is_string() && t->get<std::string>() == type) return &entry;
  }
  return nullptr;
}

// Unlike getEngineConfig this hands out a copy, so changing the result leaves the configuration
// alone. An unknown engine and an unknown key both give null.
Json App::getEngineValue(const std::string& type, const std::string& key) {
  Json* entry = getEngineConfig(type);
  return entry ? copyOrNull(member(*entry, key)) : Json();
}

Json App::getAds() {
  auto& logger = run_.use<Logger>();
  if (legacy_) {
    logger.log("APP", "Getting legacy ads");
    if (!adsConfig_) adsConfig_ = legacyFile("adsConfig.json");
    if (!adsConfig_) assertionFailure("configuration/adsConfig.json is missing");
    return copyOrNull(member(*adsConfig_, platformName()));
  }
  logger.log("APP", "Getting ads config");
  const Json* entry = at(config_, {"ads", platformName()});
  if (!entry) return Json();
  // The answer is built anew, so other keys of the platform's entry are left out. With provider
  // "a" active and "b" not, it holds only "a"; with none active, providers is an empty object, not
  // null.
  Json providers = Json::object();
  if (const Json* all = member(*entry, "providers"); all && all->is_object()) {
    for (auto it = all->begin(); it != all->end(); ++it) {
      const Json* active = member(it.value(), "active");
      if (active && *active == Json(true)) providers[it.key()] = it.value();
    }
  }
  // The inner pair starts with a string, so the braces make an object with one key, not an array.
  return Json{{"providers", providers}};
}

Json App::getSoundConfig() {
  return legacy_ ? legacyCached(soundConfig_, "soundConfig.json") : copyOrNull(member(config_, "sound"));
}

Json App::getImageConfig() {
  return legacy_ ? legacyCached(imageConfig_, "imageConfig.json") : copyOrNull(member(config_, "images"));
}

Json App::getParticlesConfig() {
  return legacy_ ? legacyCached(particlesConfig_, "particlesConfig.json") : copyOrNull(member(config_, "particles"));
}

// A missing, non-string or empty value all count as no setting, so callers that get a string know
// it has text.
std::optional<std::string> App::setting(const std::string& name) const {
  const Json* v = member(run_.runtime().settings(), name);
  if (v && v->is_string() && !v->get<std::string>().empty()) return v->get<std::string>();
  run_.use<Logger>().log("APP", "No setting " + name + ": no link");
  return std::nullopt;
}

std::optional<std::string> App::getLink() {
  const std::string& p = platformName();
  // Tested before getPackageName, which can throw, so on other platforms a missing packageName
  // block does no harm here.
  if (p != "google" && p != "amazon") return std::nullopt;
  Json pkg = getPackageName();
  if (!pkg.is_string()) return std::nullopt;
  std::string name = pkg.get<std::string>();
  if (p == "google") {
    auto web = setting("storeWebGoogle");
    if (!web) return std::nullopt;
    // The web form of the store's own "market://details?id=" link.
    return joinUrl(*web, "store/apps/details?id=" + name);
  }
  auto web = setting("storeWebAmazon");
  if (!web) return std::nullopt;
  return joinUrl(*web, "gp/mas/dl/android?p=" + name);
}

std::optional<std::string> App::getMoreGamesLink() {
  if (platformName() == "google") {
    auto web = setting("storeWebGoogle");
    // Both settings are read before the test, so the log names each one that is missing.
    auto dev = setting("makerDeveloperId");
    if (!web || !dev) return std::nullopt;
    return joinUrl(*web, "store/apps/dev?id=" + *Helpers::url_encode(*dev));
  }
  auto web = setting("storeWebAmazon");
  auto company = setting("makerCompanyName");
  if (!web || !company) return std::nullopt;
  // The path already contains the encoded colon "%3A", so only the company name is encoded;
  // encoding the whole would turn its "%" into "%25".
  return joinUrl(*web, "s?i=mobile-apps&rh=p_4%3A" + *Helpers::url_encode(*company) + "&search-type=ss");
}

std::optional<std::string> App::getLinkPrivacyPolicy() {
  auto web = setting("makerWebsite");
  if (!web) return std::nullopt;
  // Trailing slashes are all removed, where joinUrl looks at only one: "w//" becomes
  // "w/privacy-policy".
  std::string base = *web;
  while (!base.empty() && base.back() == '/') base.pop_back();
  std::string link = base + "/privacy-policy";
  run_.use<Logger>().log("Privacy policy link: " + link);
  return link;
}

}  // namespace tamsel::configuration
