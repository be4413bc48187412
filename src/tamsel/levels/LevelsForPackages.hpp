#pragma once
// tamsel.levels.LevelsForPackages: reads a content package's level configuration (the file
// levels.json in the package's folder) and keeps the level-state document it found at its first
// load. On every suspend and exit it adds to levelState.json the entries the file lacks, so it
// never undoes what the level lists wrote in this run. Log tag "levels".
#include <map>
#include <string>

#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::levels {

class LevelsForPackages {
 public:
  static constexpr const char* CONFIG_FILE = "levels.json";

  explicit LevelsForPackages(platform::Run& run);
  ~LevelsForPackages();
  LevelsForPackages(const LevelsForPackages&) = delete;
  LevelsForPackages& operator=(const LevelsForPackages&) = delete;

  // The `levels` list of the package's level configuration, read once and kept; null when it
  // cannot be read (the next call tries again).
  const platform::Json* getLevels(const std::string& pkg);
  // The document read at the first load.
  const platform::Json& levelState() const { return state_; }
  // Adds the document's entries that levelState.json lacks; answers whether the file was written.
  bool save();

 private:
  platform::Run& run_;
  platform::Json state_;
  std::map<std::string, platform::Json> configs_;
  platform::ListenerId listener_ = 0;
};

}  // namespace tamsel::levels
