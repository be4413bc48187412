#pragma once
// tamsel.levels.levels (`Levels`): per content package, the level list built from the
// package's level configuration and the player's level state (current level, difficulty, the
// board's guide setting, a score per level and difficulty), restored from levelState.json.
// Difficulty rows come from the jigsaw engine's table. Written only by persist(), which merges
// this run's packages into the file. Log tag "levels".
//
// The package id is the last argument of every operation but init and persist; operations on a
// package that was not initialised answer no value (or do nothing).
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/levels/level_list.hpp"

namespace tamsel::levels {

class Levels {
 public:
  // Framework: the module of the framework. Flashcard: its copy in the flash-card engine,
  // which takes the jigsaw's rows only when the global appSettings is of type "jigsaw" and
  // logs its set-up at other levels.
  enum class Variant { Framework, Flashcard };
  explicit Levels(platform::Run& run, Variant variant = Variant::Framework);

  // Sets a package up once per run; the caller's level records are completed in place.
  void init(Json& lvlConfig, const Json& pkgInfo);
  // Merges the state of every package set up in this run into levelState.json (without any
  // level's `path`); answers whether the file was written.
  bool persist();

  // The level records; null for a package that was not initialised.
  Json* getLevels(const std::string& pkgName);
  const Json* getLevel(const Json& levelId, const std::string& pkgName);
  Json getLevelImage(const Json& object, const std::string& pkgName);
  Json getRandomLevelImage(const std::string& pkgName);
  // The package's background picture and its folder; none for a package neither bundled nor
  // downloaded, or not initialised.
  std::optional<std::pair<std::string, platform::Folder>> getBackgroundImageForPackage(const std::string& pkgName);
  Json getCurrentLevel(const std::string& pkgName);
  void setCurrentLevel(const Json& levelId, const std::string& pkgName);
  Json getNextLevel(const Json& levelId, const std::string& pkgName);
  Json getPreviousLevel(const Json& levelId, const std::string& pkgName);
  void incrementCurrentLevel(const std::string& pkgName);
  void decrementCurrentLevel(const std::string& pkgName);
  Json getScoreForLevel(int level, const Json& difficulty, const std::string& pkgName);
  void setScoreForLevelAndDifficulty(int level, const Json& difficulty, const Json& score, const std::string& pkgName);
  Json getDifficulties(const std::string& pkgName);
  Json getCurrentDifficultyId(const std::string& pkgName);
  void setCurrentDifficultyId(const Json& value, const std::string& pkgName);
  Json getCurrentDifficultyValue(const std::string& pkgName);
  void setCurrentDifficulty(const Json& numPieces, const std::string& pkgName);
  Json getSettings(const std::string& pkgName);
  void setSettings(const Json& setting, const std::string& pkgName);

  // The package's list and state; null when it was not initialised.
  LevelList* list(const std::string& pkgName);

 private:
  struct Package {
    Json config;
    Json record;
    LevelList list;
  };
  platform::Run& run_;
  Variant variant_;
  std::map<std::string, Package> packages_;
};

}  // namespace tamsel::levels
