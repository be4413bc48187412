/*
 * Runs the single flash-card list on top of LevelList. init() gives the configured cards their
 * file paths and ids, numbers the difficulty rows, builds the list with zero scores and then lays
 * the stored keys over it. Most other methods pass straight through to that list, so init() has to
 * come first for them to see any cards. persist() merges the list's state back into the shared
 * file.
 */
#include "tamsel/levels/levels_flashcard.hpp"

#include "tamsel/configuration/app.hpp"
#include "tamsel/levels/level_state_file.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::levels {

namespace {

constexpr const char* TAG = "levels";
// Used for reading in init() and for writing in persist(), so a state key missing here would be
// neither restored nor stored.
constexpr const char* KEYS[] = {"currentLevel", "currentDifficulty", "currentSettings", "levels"};

// A missing or non-string value gives an empty text, so a card without a name under base "cards/"
// gets the path "cards//color.jpg".
std::string text(const Json& record, const char* key) {
  const Json* v = platform::member(record, key);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

}  // namespace

LevelsFlashcard::LevelsFlashcard(platform::Run& run) : run_(run) {}

void LevelsFlashcard::init() {
  if (initialised_) return;
  auto& logger = run_.use<Logger>();
  logger.log(TAG, "Levels.init");
  Json* entry = run_.use<configuration::App>().getEngineConfig("flashcards");
  if (!entry || !entry->is_object()) {
    logger.error(TAG, "The configuration has no flashcards entry: no cards");
    list_ = LevelList(Json::array(), Json::array());
    // Marked as done here too, so the error is logged once and the getters work on an empty list.
    initialised_ = true;
    return;
  }
  const std::string base = text(*entry, "level_base_dir");
  if (!entry->contains("levels") || !(*entry)["levels"].is_array()) (*entry)["levels"] = Json::array();
  std::size_t position = 0;
  for (auto& card : (*entry)["levels"]) {
    // Entries that are no objects are counted too, so an id equals the card's 1-based place in the
    // array.
    ++position;
    if (!card.is_object()) continue;
    const std::string name = text(card, "name");
    // With base "cards/" and name "cat" the three paths are "cards/cat/color.jpg",
    // "cards/cat/cat.mp3" and "cards/cat/voice_cat.mp3".
    card["imagePath"] = base + name + "/color.jpg";
    card["soundPath"] = base + name + "/" + name + ".mp3";
    card["voicePath"] = base + name + "/voice_" + name + ".mp3";
    card["id"] = position;
  }
  // A pointer, so the ids land in the configuration's own rows; null when there is no array, which
  // skips the numbering and gives the list no rows.
  Json* rows = entry->contains("difficulty") && (*entry)["difficulty"].is_array() ? &(*entry)["difficulty"] : nullptr;
  if (rows)
    for (std::size_t i = 0; i < rows->size(); ++i) {
      (*rows)[i]["id"] = i + 1;
      logger.log(TAG, "Adding difficulty [" + std::to_string(i + 1) + "]: " + text((*rows)[i], "name"));
    }
  list_ = LevelList((*entry)["levels"], rows ? *rows : Json::array());
  list_.resetScores();
  // The file's flash-card keys, when a run wrote them; the package entries are not ours.
  const Json file = readLevelState(run_.runtime());
  // Picked out key by key because restore() works through every key it is handed. A key the file
  // lacks leaves the default in place.
  Json stored = Json::object();
  for (const char* key : KEYS)
    if (const Json* v = platform::member(file, key)) stored[key] = *v;
  list_.restore(stored, logger, TAG);
  initialised_ = true;
}

bool LevelsFlashcard::persist() {
  // Before init() the list is only the field's placeholder, and writing that would replace stored
  // progress.
  if (!initialised_) return false;
  const Json state = list_.persisted();
  run_.use<Logger>().debug(TAG, state);
  // A key the state lacks keeps the value the file already has.
  return mergeLevelState(run_.runtime(), [&](Json& doc) {
    for (const char* key : KEYS)
      if (const Json* v = platform::member(state, key)) doc[key] = *v;
  });
}

// The pointer leads into list_, which init() replaces, so one taken before init() must not be
// kept.
Json* LevelsFlashcard::getLevels() {
  run_.use<Logger>().debug(TAG, "Getting all levels", list_.levels());
  return &list_.levels();
}
const Json* LevelsFlashcard::getLevel(const Json& levelId) { return list_.getLevel(levelId); }
Json LevelsFlashcard::getLevelImage(const Json& object) { return list_.getLevelImage(object); }
Json LevelsFlashcard::getRandomLevelImage() { return list_.getRandomLevelImage(run_.runtime().random()); }
Json LevelsFlashcard::getCurrentLevel() { return list_.getCurrentLevel(); }
void LevelsFlashcard::setCurrentLevel(const Json& levelId) { list_.setCurrentLevel(levelId); }
Json LevelsFlashcard::getNextLevel(const Json& levelId) { return list_.getNextLevel(levelId); }
Json LevelsFlashcard::getPreviousLevel(const Json& levelId) { return list_.getPreviousLevel(levelId); }
void LevelsFlashcard::incrementCurrentLevel() { list_.incrementCurrentLevel(); }
void LevelsFlashcard::decrementCurrentLevel() { list_.decrementCurrentLevel(); }
Json LevelsFlashcard::getScoreForLevel(int level, const Json& difficulty) { return list_.getScoreForLevel(level, difficulty); }
void LevelsFlashcard::setScoreForLevelAndDifficulty(int level, const Json& difficulty, const Json& score) {
  list_.setScoreForLevelAndDifficulty(level, difficulty, score);
}
Json LevelsFlashcard::getDifficulties() { return list_.difficulties; }
Json LevelsFlashcard::getCurrentDifficultyValue() { return list_.getCurrentDifficultyValue(); }
Json LevelsFlashcard::getCurrentDifficultyId() { return list_.getCurrentDifficultyId(); }
void LevelsFlashcard::setCurrentDifficulty(const Json& numPieces) { list_.setCurrentDifficulty(numPieces); }
void LevelsFlashcard::setCurrentDifficultyId(const Json& value) { list_.setCurrentDifficultyId(value); }
void LevelsFlashcard::incrementDifficulty() { list_.incrementDifficulty(); }
Json LevelsFlashcard::getSettings() {
  const Json s = list_.getSettings();
  // A string is logged bare, since dump() would put it in quotes; other values appear as their
  // JSON text.
  run_.use<Logger>().debug(TAG, "Get Setting: " + (s.is_string() ? s.get<std::string>() : s.dump()));
  return s;
}
void LevelsFlashcard::setSettings(const Json& setting) { list_.setSettings(setting); }

}  // namespace tamsel::levels
