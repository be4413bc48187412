#pragma once
// tamsel.ads.ads_frequency: ad pacing. For each ad format a clock (whole seconds of the run's
// wall clock) and two limits per kind of user: `time_first`, the wait after init() before the
// first ad, and `time`, the wait after each reset. A user is returning when the state's
// numLaunch is above 1. Log tag "ADS FREQUENCY". The table lives for the run only.
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::ads {

class AdsFrequency {
 public:
  explicit AdsFrequency(platform::Run& run);

  // Takes the configuration's `ads_display_settings` map as the table (an absent or non-map
  // configuration counts as empty), adds the default entry of each of "interstitial",
  // "rewardedVideo", "banner", "nativeAd", "nativeAds", "panelView" that it lacks, and starts
  // every clock. An entry of those formats without both limit records (two numbers each) is
  // logged as an error and replaced by its default. Calling it again starts over.
  void init(const platform::Json& configuration = platform::Json());

  // True when the format's limit has passed since its clock started (equal counts). A format
  // the table lacks, or an entry without limits, is always reached.
  bool isFrequencyReached(const std::string& format);
  // The same as resetTime(format).
  void reset(const std::string& format);
  // Restarts the format's clock now and switches it to the `time` limit; creates an entry
  // holding only the clock when the table lacks the format. Without a format: every entry.
  void resetTime(const std::optional<std::string>& format = std::nullopt);
  // Switches an existing entry to the `time` limit without moving its clock.
  void adShown(const std::string& format);

  // The pacing table: format -> {new_user, returning_user, time_last_ad, has_shown_first}.
  const platform::Json& table() const { return table_; }

 private:
  long long now() const;
  bool returningUser() const;
  void restart(platform::Json& entry);

  platform::Run& run_;
  platform::Json table_ = platform::Json::object();
};

}  // namespace tamsel::ads
