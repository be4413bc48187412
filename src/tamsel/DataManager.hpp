#pragma once
// tamsel.DataManager: named entities, each a map of key to value kept in its own JSON file
// "<entity>.json" in the application-support folder. Entities are read on first use, changed
// in memory, and every entity in memory is written (atomically) when the application is
// suspended or exits.
#include <map>
#include <string>

#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel {

using platform::Json;

class DataManager {
 public:
  explicit DataManager(platform::Run& run);
  ~DataManager();
  DataManager(const DataManager&) = delete;
  DataManager& operator=(const DataManager&) = delete;

  // The value of the key, reading the entity's file when it is not in memory; null when there
  // is none. An entity without a file stays out of memory (the next get reads again).
  Json get(const std::string& entity, const std::string& key);
  // Stores the value in memory (null removes the key). An entity not in memory is first read
  // from its file, so that a save keeps the keys this run did not touch.
  void set(const std::string& entity, const std::string& key, Json value);
  // The stored value itself (null when the key has none yet), for a change in place that the
  // next save writes; the entity is read or started as set() does.
  Json& at(const std::string& entity, const std::string& key);
  // Writes every entity in memory; answers whether all were written. A file that cannot be
  // written is skipped and its entity is written at the next save.
  bool save();

 private:
  Json* load(const std::string& entity);

  platform::Run& run_;
  std::map<std::string, Json> entities_;
  platform::ListenerId listener_ = 0;
};

}  // namespace tamsel
