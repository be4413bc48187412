#pragma once
// tamsel.analytics.analytics: the one place where the game reports what happens. Each call
// writes an event to the debug log (tag "ANALYTICS"); some raise a counter of the statistics
// service (named "<platform> - <counter>"), and errors become error reports.
//
// First load: on a device (not the simulator) starts tamsel.stathat in "ez" mode with the
// account key, the setting "statisticsAccountKey" (none built in: without it every counter is
// refused); then install() on the first launch, or upgrade() when the recorded install_version
// differs from the app version (install_version is then set to the app version, persisted at
// the next save); then session().
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::analytics {

class Analytics {
 public:
  explicit Analytics(platform::Run& run);

  const std::string& appVersion() const { return appVersion_; }

  void install();                                      // "New users"; "App install"
  void upgrade(const std::string& previousVersion);    // "App upgrade", the previous version
  void session();                                      // "Sessions"; "App session"
  void ad_impression(const std::string& network, const std::string& type);  // "Ad impressions"
  void ad_click(const std::string& network, const std::string& type);
  void ad_reward_received(const std::string& network);
  // "XP Click"; the message is target, a blank and the creative size, upper-cased.
  void house_ad_click(const std::string& location, const std::string& target, const std::string& creativeSize);
  void rating();
  void data_learn_more();
  void data_accept(bool isEu);
  void parent_gate_toggle(bool on);
  void music_toggle(bool on);
  void sound_toggle(bool on);
  void puzzle_size(const platform::Json& size);

  // Writes the event; with send, also sends an error report (category as short, message as
  // long description).
  void event(const std::string& category, const std::optional<std::string>& msg = std::nullopt, bool send = false);
  // An error no code caught: a warning, the "Internal error" counter and an error report with
  // short_message as short and message (the whole report) as long description.
  void error(const std::string& message, const std::string& short_message);
  void send_log(const std::string& shortDescription, const std::string& longDescription);

 private:
  void raise(const std::string& counter);

  platform::Run& run_;
  std::string appVersion_;
};

}  // namespace tamsel::analytics
