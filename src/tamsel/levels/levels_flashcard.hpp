#pragma once
// tamsel.levels.levels_flashcard (`LevelsFlashcard`): the level list of the flash cards, one
// list for the run, built from the "flashcards" entry of the application configuration (whose
// card records it completes in place). Each card's files lie in the resource folder:
// <level_base_dir><name>/color.jpg, <name>.mp3 and voice_<name>.mp3. The state is restored from
// the flash-card keys of levelState.json, which persist() merges back. Log tag "levels".
#include "platform/json.hpp"
#include "platform/run.hpp"
#include "tamsel/levels/level_list.hpp"

namespace tamsel::levels {

class LevelsFlashcard {
 public:
  explicit LevelsFlashcard(platform::Run& run);

  // Sets the list up once per run; later calls return at once. Without a "flashcards" entry
  // the list is empty (with an error line).
  void init();
  // False (nothing written) before init; else merges currentLevel, currentDifficulty,
  // currentSettings and levels into levelState.json and answers whether it was written.
  bool persist();

  Json* getLevels();
  const Json* getLevel(const Json& levelId);
  Json getLevelImage(const Json& object);
  Json getRandomLevelImage();
  Json getCurrentLevel();
  void setCurrentLevel(const Json& levelId);
  Json getNextLevel(const Json& levelId = Json());
  Json getPreviousLevel(const Json& levelId = Json());
  void incrementCurrentLevel();
  void decrementCurrentLevel();
  Json getScoreForLevel(int level, const Json& difficulty = Json());
  void setScoreForLevelAndDifficulty(int level, const Json& difficulty, const Json& score);
  Json getDifficulties();
  Json getCurrentDifficultyValue();
  Json getCurrentDifficultyId();
  void setCurrentDifficulty(const Json& numPieces);
  void setCurrentDifficultyId(const Json& value);
  void incrementDifficulty();
  Json getSettings();
  void setSettings(const Json& setting);

  bool initialised() const { return initialised_; }

 private:
  platform::Run& run_;
  bool initialised_ = false;
  LevelList list_{Json(), Json::array()};
};

}  // namespace tamsel::levels
