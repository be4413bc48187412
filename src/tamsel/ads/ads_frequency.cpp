/*
 * Keeps a JSON table of ad formats and answers whether enough seconds have passed to show one.
 * init() merges the given settings with built-in limits and starts the clocks,
 * isFrequencyReached() compares the elapsed time with the limit for the user's kind and stage, and
 * the reset calls and adShown() move an entry on to its later stage. Until init() runs the table
 * holds no limits, so nothing is held back.
 */
#include "tamsel/ads/ads_frequency.hpp"

#include <cmath>

#include "tamsel/configuration/state.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::ads {

using platform::Json;
using platform::member;

namespace {

constexpr const char* kTag = "ADS FREQUENCY";

Json limits(double first, double between) { return {{"time_first", first}, {"time", between}}; }

Json defaultEntry(double newFirst, double newTime, double returningFirst, double returningTime) {
  return {{"new_user", limits(newFirst, newTime)}, {"returning_user", limits(returningFirst, returningTime)}};
}

// In seconds: a new user waits 25 for the first interstitial and 50 after each reset, a returning
// user 15 and then 50. Zero limits never hold a format back.
const std::vector<std::pair<std::string, Json>>& defaults() {
  static const std::vector<std::pair<std::string, Json>> table = {
      {"interstitial", defaultEntry(25, 50, 15, 50)}, {"rewardedVideo", defaultEntry(25, 50, 15, 50)},
      {"banner", defaultEntry(25, 50, 15, 50)},       {"nativeAd", defaultEntry(0, 0, 0, 0)},
      {"nativeAds", defaultEntry(0, 0, 0, 0)},        {"panelView", defaultEntry(25, 50, 15, 50)}};
  return table;
}

bool validLimits(const Json* record) {
  if (!record || !record->is_object()) return false;
  const Json* first = member(*record, "time_first");
  const Json* between = member(*record, "time");
  return first && first->is_number() && between && between->is_number();
}

bool validEntry(const Json& entry) {
  return validLimits(member(entry, "new_user")) && validLimits(member(entry, "returning_user"));
}

}  // namespace

AdsFrequency::AdsFrequency(platform::Run& run) : run_(run) {}

// Rounding down can shorten a wait by less than a second: a clock started at 10.9 is stored as 10,
// so a limit of 25 is reached at 35.0.
long long AdsFrequency::now() const { return static_cast<long long>(std::floor(run_.runtime().epochSeconds())); }

// A missing or non-numeric launch count makes the user a new one.
bool AdsFrequency::returningUser() const {
  Json launches = run_.use<configuration::State>().get("numLaunch");
  return launches.is_number() && launches.get<double>() > 1;
}

void AdsFrequency::restart(Json& entry) {
  entry["time_last_ad"] = now();
  entry["has_shown_first"] = false;
}

void AdsFrequency::init(const Json& configuration) {
  auto& logger = run_.use<Logger>();
  logger.log(kTag, "init", configuration);
  const Json* given = configuration.is_object() ? member(configuration, "ads_display_settings") : nullptr;
  table_ = given && given->is_object() ? *given : Json::object();
  for (const auto& [format, entry] : defaults()) {
    Json* held = table_.contains(format) ? &table_[format] : nullptr;
    if (held && !validEntry(*held))
      logger.error(kTag, "the entry for " + format + " lacks its limits; taking the defaults");
    // A faulty entry is replaced whole, so a valid half of it is dropped too.
    if (!held || !validEntry(*held)) table_[format] = entry;
  }
  logger.dump(kTag, "settings after defaults: ", table_);
  // Formats outside the defaults stay as configured, with their limits unchecked, and get a clock
  // as well.
  for (auto& [format, entry] : table_.items())
    if (entry.is_object()) restart(entry);
}

bool AdsFrequency::isFrequencyReached(const std::string& format) {
  auto& logger = run_.use<Logger>();
  const Json* entry = member(table_, format);
  if (!entry) return true;
  bool returning = returningUser();
  const Json* record = member(*entry, returning ? "returning_user" : "new_user");
  const Json* limit = record ? member(*record, platform::truthy(member(*entry, "has_shown_first")) ? "time" : "time_first")
                             : nullptr;
  if (!limit || !limit->is_number()) return true;
  double seconds = limit->get<double>();
  logger.log(kTag, format + (returning ? ": time limit for return user" : ": time limit for new user"), seconds);
  const Json* last = member(*entry, "time_last_ad");
  // A limit without a clock blocks the format; init() avoids this by giving each object entry a
  // clock.
  if (!last || !last->is_number()) return false;
  double elapsed = static_cast<double>(now()) - last->get<double>();
  if (seconds <= elapsed) return true;
  logger.dump(kTag, "time remaining: " + platform::textOf(seconds - elapsed) + " seconds");
  return false;
}

void AdsFrequency::reset(const std::string& format) { resetTime(format); }

void AdsFrequency::resetTime(const std::optional<std::string>& format) {
  run_.use<Logger>().debug(kTag, "resetTime for ad type", format);
  auto mark = [this](Json& entry) {
    entry["time_last_ad"] = now();
    entry["has_shown_first"] = true;
  };
  if (format) {
    // The lookup inserts a null for an unknown format, which must become an object before the
    // marks are written. Having no limits, such an entry still counts as reached.
    Json& entry = table_[*format];
    if (!entry.is_object()) entry = Json::object();
    mark(entry);
    return;
  }
  for (auto& [name, entry] : table_.items())
    if (entry.is_object()) mark(entry);
}

// An unknown format is ignored, not created. With the default interstitial limits, a new user's
// clock started at 1000 now runs to 1050 instead of 1025.
void AdsFrequency::adShown(const std::string& format) {
  if (table_.contains(format) && table_[format].is_object()) table_[format]["has_shown_first"] = true;
}

}  // namespace tamsel::ads
