#pragma once
// tamsel.components.LevelManager: the levels and categories of the peg mode, read once from the
// "peg" entry of the application configuration when the module is first loaded. A missing
// entry, or one whose `levels` or `categories` is not a list, is logged as an error and counts
// as empty lists. Logs under "LevelManager".
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace tamsel::components {

class LevelManager {
 public:
  static constexpr const char* kTag = "LevelManager";
  explicit LevelManager(platform::Run& run);

  // A new list of the level records whose `categories` holds the name, in the order of
  // `levels`; a record without `categories` belongs to none.
  platform::Json getLevelsForCategory(const std::string& name) const;
  const platform::Json& getLevels() const { return levels_; }
  const platform::Json& getCategories() const { return categories_; }

 private:
  platform::Json levels_ = platform::Json::array();
  platform::Json categories_ = platform::Json::array();
};

// tamsel.components.Levels: an empty class that nothing uses.
class Levels {
 public:
  Levels() = default;
};

}  // namespace tamsel::components
