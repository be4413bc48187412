/*
 * Takes two lists from one configuration entry at construction and afterwards only reads them. The
 * category lookup scans the levels and gathers matching records into a fresh array.
 */
#include "tamsel/components/LevelManager.hpp"

#include "tamsel/configuration/app.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::components {

LevelManager::LevelManager(platform::Run& run) {
  auto& logger = run.use<Logger>();
  const platform::Json* entry = run.use<configuration::App>().getEngineConfig("peg");
  // `into` changes only when the key holds an array, so otherwise it stays the empty array it
  // began as. A missing entry logs one error for each of the two keys.
  auto list = [&](const char* key, platform::Json& into) {
    const platform::Json* value = entry ? platform::member(*entry, key) : nullptr;
    if (value && value->is_array()) into = *value;
    else logger.error(kTag, std::string("The peg entry has no list of ") + key);
  };
  list("levels", levels_);
  list("categories", categories_);
  logger.log(kTag, "levels", levels_);
  logger.log(kTag, "categories", categories_);
}

platform::Json LevelManager::getLevelsForCategory(const std::string& name) const {
  platform::Json out = platform::Json::array();
  for (auto& level : levels_) {
    const platform::Json* cats = level.is_object() ? platform::member(level, "categories") : nullptr;
    if (!cats || !cats->is_array()) continue;
    for (auto& c : *cats)
      if (c.is_string() && c.get<std::string>() == name) {
        out.push_back(level);
        // Leaving at the first match keeps a level that lists the same category twice from
        // appearing twice.
        break;
      }
  }
  return out;
}

}  // namespace tamsel::components
