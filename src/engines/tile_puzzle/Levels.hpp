#pragma once
// engines.tile_puzzle.Levels: the pictures of the "tile" entry of configuration/app.json,
// grouped in categories, and which of them is current. Positions count from 1; the current
// ones live for the run and are never saved.
#include <map>
#include <optional>
#include <string>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::tile_puzzle {

class Levels {
 public:
  // Reads the entry; without it, stops with an assertion that names it.
  explicit Levels(platform::Run& run);

  static constexpr const char* TAG = "LEVELS";

  void setLevelByName(int index, const std::string& category);
  void setLevel(int index, int categoryIndex);
  // Steps the current picture within its category, wrapping; with none current, the first.
  void nextLevel();
  void previousLevel();
  // "assets/packages/<category>/<image>"; empty (and logged) when the current picture or
  // category is not in the entry.
  std::string getCurrentLevelImage();

  std::optional<int> currentCategory() const { return category_; }
  std::optional<int> currentLevel() const { return level_; }
  // The number of pictures of the current category (0 without one).
  int categorySize() const;
  const platform::Json& categories() const { return categories_; }

 private:
  const platform::Json* currentCategoryRecord() const;

  platform::Run& run_;
  platform::Json categories_ = platform::Json::array();
  std::map<std::string, int> positions_;
  std::optional<int> category_, level_;
};

}  // namespace engines::tile_puzzle
