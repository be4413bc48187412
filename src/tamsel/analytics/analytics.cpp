/*
 * Turns what happens in the game into log lines, counters and error reports. The constructor
 * prepares the counter service before anything is counted, then reports an install or upgrade and
 * last the session. After that, the public calls format their text and pass it to event() for the
 * log, to raise() for a counter or straight to the error reporter.
 */
#include "tamsel/analytics/analytics.hpp"

#include <cctype>

#include "tamsel/analytics/submit_error.hpp"
#include "tamsel/configuration/state.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/stathat.hpp"

namespace tamsel::analytics {

using platform::Json;

namespace {

constexpr const char* kTag = "ANALYTICS";

std::string upper(std::string s) {
  // The step through unsigned char is needed because toupper is undefined for negative values. It
  // works byte by byte, so it cannot convert multi-byte characters.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

std::string flag(bool on) { return on ? "true" : "false"; }

}  // namespace

Analytics::Analytics(platform::Run& run) : run_(run) {
  auto& rt = run.runtime();
  auto& logger = run.use<Logger>();
  auto& state = run.use<configuration::State>();
  appVersion_ = platform::textOf(rt.system().getInfo("appVersionString"));

  if (!run.use<Globals>().onSimulator) {
    logger.log(kTag, "Initializing stathat");
    Json options = {{"api", "ez"}};
    if (const Json* key = platform::member(rt.settings(), "statisticsAccountKey")) options["user_key"] = *key;
    run.use<Stathat>().init(options);
  }

  Json launches = state.get("numLaunch");
  Json installed = state.get("install_version");
  // A first launch takes precedence over a version difference, so it never reports an upgrade. On
  // later launches without a recorded version, neither branch runs and nothing is recorded.
  if (launches.is_number() && launches.get<double>() == 1) {
    install();
    state.set("install_version", appVersion_);
  } else if (installed.is_string() && installed.get<std::string>() != appVersion_) {
    upgrade(installed.get<std::string>());
    // Recording the new version stops the same upgrade from being reported at the next launch.
    // With "1.2" recorded and "1.3" running, the event carries "1.2" and "1.3" is stored.
    state.set("install_version", appVersion_);
  }
  session();
}

void Analytics::raise(const std::string& counter) {
  run_.use<Stathat>().count(run_.use<Globals>().platform + " - " + counter, 1);
}

void Analytics::event(const std::string& category, const std::optional<std::string>& msg, bool send) {
  run_.use<Logger>().debug(kTag, "category:", category, ", action:", msg, ", LABEL: ");
  // A missing message is sent as an empty long description.
  if (send) run_.use<SubmitError>().post_error(category, msg.value_or(""));
}

void Analytics::install() {
  raise("New users");
  event("App install");
}

void Analytics::upgrade(const std::string& previousVersion) { event("App upgrade", previousVersion); }

void Analytics::session() {
  raise("Sessions");
  event("App session");
}

void Analytics::ad_impression(const std::string& network, const std::string& type) {
  raise("Ad impressions");
  // Network "admob" and type "banner" are logged as "ADMOB - BANNER".
  event("Ads impression", upper(network) + " - " + upper(type));
}

void Analytics::ad_click(const std::string& network, const std::string& type) {
  event("Ads clicked", upper(network) + " - " + upper(type));
}

void Analytics::ad_reward_received(const std::string& network) { event("Ads rewarded received", upper(network)); }

void Analytics::house_ad_click(const std::string& location, const std::string& target,
                               const std::string& creativeSize) {
  raise("XP Click");
  // The location becomes part of the category and keeps its case; only the message is upper-cased.
  event("Ads house ad " + location, upper(target + " " + creativeSize));
}

void Analytics::rating() { event("App rating"); }

void Analytics::data_learn_more() { event("Data consent: Learn more"); }

void Analytics::data_accept(bool isEu) { event("Data consent: Accept", " EU: " + flag(isEu)); }

void Analytics::parent_gate_toggle(bool on) { event("Settings", "Parent gate - Enable " + flag(on)); }

void Analytics::music_toggle(bool on) { event("Settings", "Music - Enable " + flag(on)); }

void Analytics::sound_toggle(bool on) { event("Settings", "Sound - Enable " + flag(on)); }

void Analytics::puzzle_size(const Json& size) {
  event("Jigsaw settings ", "Number of pieces: " + platform::textOf(size));
}

// Takes the long text first, while post_error takes the short one first, so the arguments swap
// places. It bypasses event() to log at warning level.
void Analytics::error(const std::string& message, const std::string& short_message) {
  run_.use<Logger>().warning(kTag, "Error: category: Error, action:", message);
  raise("Internal error");
  run_.use<SubmitError>().post_error(short_message, message);
}

// Sends the report only, with no event line and no counter.
void Analytics::send_log(const std::string& shortDescription, const std::string& longDescription) {
  run_.use<SubmitError>().post_error(shortDescription, longDescription);
}

}  // namespace tamsel::analytics
