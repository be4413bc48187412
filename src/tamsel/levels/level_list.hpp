#pragma once
// The level list and level state of one content package (or of the flash-card list): the
// operations the level modules share. The state holds currentLevel, currentDifficulty,
// currentSettings and levels; level records are JSON maps with at least id and imagePath.
#include <optional>
#include <random>
#include <string>

#include "platform/files.hpp"
#include "platform/json.hpp"

namespace tamsel {
class Logger;
}

namespace tamsel::levels {

using platform::Json;

// The texts that stand for a level's storage folder in the state file (`stringPath`).
inline constexpr const char* RESOURCE_PATH = "resourceDirectory";
inline constexpr const char* DOCUMENTS_PATH = "documentsDirectory";
inline constexpr const char* APPLICATION_SUPPORT_PATH = "applicationSupportDirectory";

// The folder name a record keeps in `path` ("resource", "documents", "applicationSupport") for
// a stringPath text: the application-support and documents texts give their folders, any other
// text or none the resource folder.
std::string folderOfStringPath(const Json* stringPath);
// The stringPath text of a folder name; no value for an unknown one.
std::optional<std::string> stringPathOfFolder(const std::string& folder);
// The folder of a level record's `path`, when it has one.
std::optional<platform::Folder> folderOf(const Json& level);

class LevelList {
 public:
  // The defaults: level 1, difficulty 1, "only_overlay", and `levels` as given.
  LevelList(Json levels, Json difficulties);

  Json state;         // currentLevel, currentDifficulty, currentSettings, levels
  Json difficulties;  // rows {name, pieces, id}

  // Every level gets a fresh score map with each difficulty's piece count (as text) at 0.
  void resetScores();
  // Lets every key of a stored state replace the value of the same name. A key whose stored
  // type differs from its default's is ignored with a log line; stored levels get their `path`
  // back from `stringPath` and, when they have none, their position as `id`.
  void restore(const Json& stored, Logger& logger, const char* tag);
  // The state as it is written: a copy without any level's `path`.
  Json persisted() const;

  Json& levels() { return state["levels"]; }
  const Json* getLevel(const Json& levelId) const;
  // For a number the imagePath of the level with that id, for a level record its imagePath.
  Json getLevelImage(const Json& object) const;
  Json getRandomLevelImage(std::mt19937& rng) const;
  Json getCurrentLevel() const { return value("currentLevel"); }
  void setCurrentLevel(const Json& id) { state["currentLevel"] = id; }
  // The id after (before) the given level, or the current one when none is given, wrapping at
  // the ends; an id no level has gives the first (last) level. No value without levels.
  Json getNextLevel(const Json& levelId) const;
  Json getPreviousLevel(const Json& levelId) const;
  void incrementCurrentLevel() { setCurrentLevel(getNextLevel(Json())); }
  void decrementCurrentLevel() { setCurrentLevel(getPreviousLevel(Json())); }
  // With a difficulty (piece count) the score under it (no value when the map lacks it);
  // without one the number of scores that are exactly 1; 0 when the level or map is missing.
  Json getScoreForLevel(int level, const Json& difficulty) const;
  void setScoreForLevelAndDifficulty(int level, const Json& difficulty, const Json& score);
  Json getCurrentDifficultyId() const { return value("currentDifficulty"); }
  void setCurrentDifficultyId(const Json& id) { state["currentDifficulty"] = id; }
  // The pieces of the row whose id is the current difficulty; no value when none has it.
  Json getCurrentDifficultyValue() const;
  // The current difficulty becomes the position of the first row with that piece count, or
  // absent when no row has it.
  void setCurrentDifficulty(const Json& numPieces);
  // The next difficulty id, wrapping to 1 after the last row (and whenever the id is not
  // below the number of rows).
  void incrementDifficulty();
  Json getSettings() const { return value("currentSettings"); }
  void setSettings(const Json& setting) { state["currentSettings"] = setting; }

 private:
  Json value(const char* key) const;
  const Json* levelAt(int position) const;
  // The position (0-based) of the first level with that id.
  std::optional<std::size_t> positionOf(const Json& id) const;
};

// The key of a difficulty's piece count in a score map ("6", "100").
std::string scoreKey(const Json& pieces);

}  // namespace tamsel::levels
