/*
 * Holds settings in two stores, a JSON object that can be saved and a map for this run, and reads
 * the map first. The constructor's order matters: it loads or builds the object, makes sure the
 * expiries table exists, sweeps it, counts the launch and then renames old keys. Expiry times sit
 * in that nested table under the same key as the value they limit, so a timed set() writes two
 * places and the sweep clears both.
 */
#include "tamsel/configuration/state.hpp"

#include <uuid/uuid.h>

#include <cmath>
#include <vector>

#include "tamsel/logger.hpp"

namespace tamsel::configuration {

using platform::Folder;
using platform::member;

namespace {

constexpr const char* kFile = "state.json";

std::string newUuid() {
  uuid_t id;
  uuid_generate(id);
  // The text form of a uuid is 36 characters, plus the terminating zero.
  char text[37];
  uuid_unparse_lower(id, text);
  return text;
}

// A whole number of seconds stays an integer in the file.
Json secondsValue(double s) {
  // The range test keeps the cast inside long long and also stops infinity, which equals its own
  // floor. So 60.0 is stored as 60, while 2.5 stays 2.5.
  if (s == std::floor(s) && std::fabs(s) < 9e15) return Json(static_cast<long long>(s));
  return Json(s);
}

}  // namespace

State::State(platform::Run& run) : run_(run) {
  auto& logger = run.use<Logger>();
  logger.log("state", "initialize state");
  Json saved = readSaved(Folder::ApplicationSupport);
  if (saved.is_null()) saved = readSaved(Folder::Documents);
  if (saved.is_null()) {
    logger.log("state", "Couldn't find saved state. Using default");
    auto defaults = run.runtime().files().loadTable("tamsel/configuration/default_state.json", Folder::Resource);
    saved = defaults && defaults->is_object() ? *defaults : Json::object();
    // libuuid seeds itself from the system's random source.
    saved["uuid"] = newUuid();
  }
  persisted_ = std::move(saved);
  // Must come before the sweep, which iterates this table as an object.
  if (!persisted_.contains("expiries") || !persisted_["expiries"].is_object()) persisted_["expiries"] = Json::object();
  sweepExpired();
  const Json* launches = member(persisted_, "numLaunch");
  // A stored 4 becomes 5; a missing or non-numeric count starts again at 1.
  persisted_["numLaunch"] = launches && launches->is_number() ? secondsValue(launches->get<double>() + 1) : Json(1);
  takeOverLegacy();
}

Json State::readSaved(Folder folder) {
  auto& files = run_.runtime().files();
  if (!files.exists(kFile, folder)) return Json();
  auto value = files.loadTable(kFile, folder);
  auto& logger = run_.use<Logger>();
  std::string where = files.folderPath(folder) + "/" + kFile;
  if (!value) {
    logger.warning("state", "Ignoring " + where + ": it could not be read or is not valid JSON");
    return Json();
  }
  if (!value->is_object()) {
    logger.warning("state", "Ignoring " + where + ": it does not hold an object");
    return Json();
  }
  return value->empty() ? Json() : *value;
}

long long State::nowSeconds() const {
  return static_cast<long long>(std::floor(run_.runtime().epochSeconds()));
}

void State::sweepExpired() {
  auto& logger = run_.use<Logger>();
  long long now = nowSeconds();
  Json& expiries = persisted_["expiries"];
  std::vector<std::string> gone;
  for (auto it = expiries.begin(); it != expiries.end(); ++it) {
    logger.log("Check if", it.key(), " expiries at", it.value(), "current time is", now);
    if (!it.value().is_number()) {
      // An expiry that is no time cannot be compared; forget it and keep the value.
      logger.warning("state", "Dropping the expiry of " + it.key() + ": it is not a number");
      // Keys are collected here and erased after the loop, because erasing from the table being
      // walked would invalidate the iterator.
      gone.push_back(it.key());
    } else if (it.value().get<double>() < static_cast<double>(now)) {
      // The comparison is strict: at second 100 an expiry of 99 removes the value, an expiry of
      // 100 keeps it for this run.
      persisted_.erase(it.key());
      gone.push_back(it.key());
    }
  }
  for (auto& key : gone) expiries.erase(key);
}

void State::takeOverLegacy() {
  auto& files = run_.runtime().files();
  auto data = files.loadTable("data.json", Folder::ApplicationSupport);
  if (!data) data = files.loadTable("data.json", Folder::Documents);
  if (data && platform::truthy(member(*data, "rateApp"))) {
    run_.use<Logger>().log("state", "Legacy rateapp");
    persisted_["hasRatedGame"] = true;
  }
  for (auto [old, now] : {std::pair{"music_active", "music"}, std::pair{"sound_enabled", "sound"}}) {
    if (persisted_.contains(old)) {
      // The value under the old name replaces one already stored under the new name; erasing the
      // old key stops the move from repeating once the state is saved.
      persisted_[now] = persisted_[old];
      persisted_.erase(old);
    }
  }
}

Json State::get(const std::string& key) const {
  if (auto it = transient_.find(key); it != transient_.end()) return it->second;
  if (const Json* v = member(persisted_, key)) return *v;
  return Json();
}

void State::set(const std::string& key, Json value, const Json& persist) {
  // Only the boolean false selects the run-only map. The number 0 is a lifetime and goes to the
  // persisted side.
  if (persist.is_boolean() && !persist.get<bool>()) {
    // Removing the run-only value uncovers a persisted one under the same key, which was hidden
    // but not changed.
    if (value.is_null()) transient_.erase(key);
    else transient_[key] = std::move(value);
    return;
  }
  if (value.is_null()) {
    persisted_.erase(key);
    return;
  }
  // A run-only value of the same key is not cleared here, so get() goes on returning that one.
  persisted_[key] = std::move(value);
  if (persist.is_number()) {
    long long now = nowSeconds();
    // At second 1000 a lifetime of 60 records 1060.
    Json expiry = secondsValue(static_cast<double>(now) + persist.get<double>());
    Json& expiries = persisted_["expiries"];
    if (!expiries.is_object()) expiries = Json::object();
    expiries[key] = expiry;
    run_.use<Logger>().log(key, " expiries in ", persist, " seconds. Current time is ", now, "which gives ", expiry);
  }
}

bool State::has(const std::string& key) const { return transient_.count(key) > 0 || member(persisted_, key) != nullptr; }

bool State::save() {
  bool ok = run_.runtime().files().saveTable(persisted_, kFile, Folder::ApplicationSupport);
  if (!ok) run_.use<Logger>().warning("state", "Could not write state.json; the previous file is kept");
  return ok;
}

}  // namespace tamsel::configuration
