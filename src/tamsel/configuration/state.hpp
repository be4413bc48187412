#pragma once
// tamsel.configuration.state (`State`): the persisted key/value state in state.json
// (application support) and the values that live for this run only.
//
// First load: reads state.json (application support, else documents; a missing, unreadable,
// invalid or empty file counts as none and the first-run defaults
// tamsel/configuration/default_state.json are taken with a new uuid), drops values whose
// expiry time has passed, raises numLaunch, takes over the older version's settings (data.json
// rateApp, music_active, sound_enabled). Nothing is written until save().
#include <map>
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::configuration {

using platform::Json;

class State {
 public:
  explicit State(platform::Run& run);

  // Names of the keys behind the accessors.
  struct Keys {
    static constexpr const char* SOUND = "sound";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* TODDLER_MODE = "toddlerMode";
    static constexpr const char* PARENT_GATE = "useParentGate";
    static constexpr const char* TARGET_HELP = "puzzleTargetHelp";
  };
  static constexpr Keys keys{};

  // The run-only value when one is set (false included), else the persisted one, else null.
  // Expiry times are not looked at during a run.
  Json get(const std::string& key) const;
  // persist false: a run-only value. persist a number: persisted, expiring that many seconds
  // from now (dropped at a later start after that time). Anything else (null, true, ...):
  // persisted, keeping an expiry already recorded. A null value removes the key from the map
  // concerned.
  void set(const std::string& key, Json value, const Json& persist = Json());
  // True when the key has a run-only or a persisted value.
  bool has(const std::string& key) const;
  // Writes the persisted values whole to state.json (temporary file renamed over the old one).
  // False when the file could not be written; the previous file then stays as it was.
  bool save();

  // Plain flags: an unset key answers false; setting null unsets it.
  bool isUsingParentGate() const { return platform::truthy(get(Keys::PARENT_GATE)); }
  void useParentGate(Json value) { set(Keys::PARENT_GATE, std::move(value)); }
  bool isSoundEnabled() const { return platform::truthy(get(Keys::SOUND)); }
  void enableSound(Json value) { set(Keys::SOUND, std::move(value)); }
  bool isMusicEnabled() const { return platform::truthy(get(Keys::MUSIC)); }
  void enableMusic(Json value) { set(Keys::MUSIC, std::move(value)); }

  // The persisted values as they would be saved (expiries, numLaunch and uuid included).
  const Json& persisted() const { return persisted_; }

 private:
  Json readSaved(platform::Folder folder);
  void sweepExpired();
  void takeOverLegacy();
  long long nowSeconds() const;

  platform::Run& run_;
  Json persisted_ = Json::object();
  std::map<std::string, Json> transient_;  // appStateNonPersist
};

}  // namespace tamsel::configuration
