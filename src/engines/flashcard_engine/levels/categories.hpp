#pragma once
// engines.flashcard_engine.levels.categories (`Categories`): read access to a category
// configuration {categories_base_dir, categories, boards}. Starts with an empty configuration;
// init() puts a given one in force. Logs at the LOG level.
#include <optional>
#include <string>
#include <utility>

#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::flashcard_engine::levels {

using platform::Json;

class Categories {
 public:
  explicit Categories(platform::Run& run) : run_(run) {}

  // A given configuration becomes the one in force; without one the one in force stays.
  void init(const std::optional<Json>& cfg);
  // categories_base_dir followed by the object's `image` (a record) or by the object itself.
  std::string getPath(const Json& category, const Json& object) const;
  // The value under key; with tableKey, the value under it inside that value when it is a map.
  Json get(const std::string& key, const std::optional<std::string>& tableKey = std::nullopt) const;
  // The value under key of the category id; no value (with a warning line) for an unknown id.
  Json getCategoryValue(const std::string& id, const std::string& key) const;
  // The "3stars" and "2stars" thresholds of the first board with that many items; none when
  // the configuration has no boards or no such board.
  std::optional<std::pair<Json, Json>> getBoardStarLevels(const Json& numItems) const;

  Json lvlData = Json::object();

 private:
  platform::Run& run_;
};

}  // namespace engines::flashcard_engine::levels
