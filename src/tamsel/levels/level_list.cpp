/*
 * Keeps a level list and the player's progress in one JSON document, state, with the difficulty
 * rows held beside it. Levels are reached in two ways that must not be mixed: by id through
 * positionOf, for lookup and for the next or previous level, and by one-based position through
 * levelAt, for scores. Scores are filed under the text that scoreKey makes from a row's piece
 * count. restore and persisted convert between this document and its stored form, which lacks each
 * level's "path".
 */
#include "tamsel/levels/level_list.hpp"

#include <cmath>

#include "tamsel/logger.hpp"

namespace tamsel::levels {

std::string folderOfStringPath(const Json* stringPath) {
  if (stringPath && stringPath->is_string()) {
    if (*stringPath == APPLICATION_SUPPORT_PATH) return "applicationSupport";
    if (*stringPath == DOCUMENTS_PATH) return "documents";
  }
  // Missing or unknown text falls back to the resource folder, so restore can give each level
  // record a folder name.
  return "resource";
}

std::optional<std::string> stringPathOfFolder(const std::string& folder) {
  if (folder == "resource") return RESOURCE_PATH;
  if (folder == "documents") return DOCUMENTS_PATH;
  if (folder == "applicationSupport") return APPLICATION_SUPPORT_PATH;
  return std::nullopt;
}

std::optional<platform::Folder> folderOf(const Json& level) {
  const Json* path = platform::member(level, "path");
  if (!path || !path->is_string()) return std::nullopt;
  return platform::folderFromName(path->get<std::string>());
}

// Equal counts must reach the same key however they were stored: 12, 12.0 and "12" all give "12",
// while 12.5 keeps its fraction. The 1e15 limit keeps the cast to an integer in range.
std::string scoreKey(const Json& pieces) {
  if (pieces.is_number_integer()) return std::to_string(pieces.get<long long>());
  if (pieces.is_number()) {
    const double v = pieces.get<double>();
    if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return std::to_string((long long)v);
    return pieces.dump();
  }
  if (pieces.is_string()) return pieces.get<std::string>();
  return pieces.dump();
}

LevelList::LevelList(Json levels, Json rows) : difficulties(std::move(rows)) {
  state = Json::object();
  state["currentLevel"] = 1;
  state["currentDifficulty"] = 1;
  state["currentSettings"] = "only_overlay";
  state["levels"] = levels.is_array() ? std::move(levels) : Json::array();
}

void LevelList::resetScores() {
  for (auto& level : levels()) {
    // Setting a named field on an entry that is neither an object nor null would throw, so such
    // entries are passed over.
    if (!level.is_object()) continue;
    Json score = Json::object();
    if (difficulties.is_array())
      for (const auto& row : difficulties)
        if (const Json* pieces = platform::member(row, "pieces")) score[scoreKey(*pieces)] = 0;
    // The whole table is replaced, which also drops keys of rows that no longer exist. Rows of 12
    // and 24 pieces leave "12" and "24", both at 0.
    level["score"] = std::move(score);
  }
}

namespace {

bool sameKind(const Json& a, const Json& b) {
  // JSON keeps signed, unsigned and floating numbers as different types, so comparing types alone
  // would reject a stored 1 read back as unsigned.
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

}  // namespace

void LevelList::restore(const Json& stored, Logger& logger, const char* tag) {
  if (!stored.is_object()) return;
  for (const auto& [key, v] : stored.items()) {
    const Json* current = platform::member(state, key);
    // A key that state lacks or holds as null accepts a stored value of whatever type; otherwise
    // the kinds must match, so "levels" stays an array.
    if (current && !current->is_null() && !sameKind(*current, v)) {
      logger.warning(tag, "Ignoring the stored " + key + ": it is not a " + current->type_name());
      continue;
    }
    if (key != "levels") {
      state[key] = v;
      continue;
    }
    Json restored = v;
    std::size_t position = 0;
    for (auto& level : restored) {
      // Counting comes before the skip, so a given id equals the one-based position: a second
      // entry without an id gets 2 even if the first is not an object.
      ++position;
      if (!level.is_object()) continue;
      // The folder name is derived anew from "stringPath", replacing a "path" that the stored
      // record may carry.
      level["path"] = folderOfStringPath(platform::member(level, "stringPath"));
      if (!platform::member(level, "id")) level["id"] = position;
    }
    // The stored list replaces the current one outright; levels are not merged by id.
    state["levels"] = std::move(restored);
  }
}

Json LevelList::persisted() const {
  // Erasing works on a copy, so the live levels keep their "path".
  Json copy = state;
  if (Json* list = copy.contains("levels") ? &copy["levels"] : nullptr; list && list->is_array())
    for (auto& level : *list)
      if (level.is_object()) level.erase("path");
  return copy;
}

Json LevelList::value(const char* key) const {
  const Json* v = platform::member(state, key);
  return v ? *v : Json();
}

std::optional<std::size_t> LevelList::positionOf(const Json& id) const {
  const Json* list = platform::member(state, "levels");
  if (!list || !list->is_array() || id.is_null()) return std::nullopt;
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json* levelId = platform::member((*list)[i], "id");
    // With duplicate ids the first level wins.
    if (levelId && *levelId == id) return i;
  }
  return std::nullopt;
}

const Json* LevelList::getLevel(const Json& levelId) const {
  auto pos = positionOf(levelId);
  // Indexing a const JSON object needs the key to exist, which a found position has proved.
  return pos ? &state["levels"][*pos] : nullptr;
}

const Json* LevelList::levelAt(int position) const {
  const Json* list = platform::member(state, "levels");
  // The test for values below 1 comes before the cast, which would turn a negative position into a
  // huge one.
  if (!list || !list->is_array() || position < 1 || std::size_t(position) > list->size()) return nullptr;
  return &(*list)[std::size_t(position) - 1];
}

Json LevelList::getLevelImage(const Json& object) const {
  // A number is taken as a level id, an object as the level record itself; other types give no
  // image.
  const Json* level = object.is_number() ? getLevel(object) : object.is_object() ? &object : nullptr;
  const Json* image = level ? platform::member(*level, "imagePath") : nullptr;
  return image ? *image : Json();
}

Json LevelList::getRandomLevelImage(std::mt19937& rng) const {
  const Json* list = platform::member(state, "levels");
  if (!list || !list->is_array() || list->empty()) return Json();
  // Both bounds are inclusive, hence size - 1; the empty list has returned already, since 0 - 1
  // would wrap around.
  std::uniform_int_distribution<std::size_t> pick(0, list->size() - 1);
  const Json* image = platform::member((*list)[pick(rng)], "imagePath");
  return image ? *image : Json();
}

Json LevelList::getNextLevel(const Json& levelId) const {
  const Json* list = platform::member(state, "levels");
  if (!list || !list->is_array() || list->empty()) return Json();
  Json id = levelId.is_null() ? value("currentLevel") : levelId;
  if (id.is_null()) id = 1;
  auto pos = positionOf(id);
  // The list wraps: with ids 5, 7 and 9, 7 leads to 9 and 9 to 5. An unknown id starts at the
  // front.
  const Json& next = (!pos || *pos + 1 >= list->size()) ? list->front() : (*list)[*pos + 1];
  const Json* nextId = platform::member(next, "id");
  return nextId ? *nextId : Json();
}

Json LevelList::getPreviousLevel(const Json& levelId) const {
  const Json* list = platform::member(state, "levels");
  if (!list || !list->is_array() || list->empty()) return Json();
  Json id = levelId.is_null() ? value("currentLevel") : levelId;
  if (id.is_null()) id = 1;
  auto pos = positionOf(id);
  // The mirror of getNextLevel: the first level leads to the last, and so does an unknown id.
  const Json& prev = (!pos || *pos == 0) ? list->back() : (*list)[*pos - 1];
  const Json* prevId = platform::member(prev, "id");
  return prevId ? *prevId : Json();
}

Json LevelList::getScoreForLevel(int level, const Json& difficulty) const {
  const Json* record = levelAt(level);
  const Json* score = record ? platform::member(*record, "score") : nullptr;
  if (!score || !score->is_object()) return 0;
  if (!difficulty.is_null()) {
    const Json* v = platform::member(*score, scoreKey(difficulty));
    // A level without a score table answers 0, but a difficulty missing from an existing table
    // answers null.
    return v ? *v : Json();
  }
  // Without a difficulty the answer is how many scores equal 1: {"12": 1, "24": 0, "48": 1} gives
  // 2.
  int count = 0;
  for (const auto& [key, v] : score->items())
    if (v.is_number() && v.get<double>() == 1.0) ++count;
  return count;
}

void LevelList::setScoreForLevelAndDifficulty(int level, const Json& difficulty, const Json& score) {
  const Json* record = levelAt(level);
  // A level without a score table is left alone, so resetScores or the level data must have
  // supplied one first.
  if (!record || !platform::member(*record, "score") || !(*record)["score"].is_object()) return;
  state["levels"][std::size_t(level) - 1]["score"][scoreKey(difficulty)] = score;
}

Json LevelList::getCurrentDifficultyValue() const {
  const Json id = value("currentDifficulty");
  if (id.is_null() || !difficulties.is_array()) return Json();
  for (const auto& row : difficulties) {
    const Json* rowId = platform::member(row, "id");
    if (rowId && *rowId == id) {
      const Json* pieces = platform::member(row, "pieces");
      return pieces ? *pieces : Json();
    }
  }
  return Json();
}

void LevelList::setCurrentDifficulty(const Json& numPieces) {
  if (difficulties.is_array())
    for (std::size_t i = 0; i < difficulties.size(); ++i) {
      const Json* pieces = platform::member(difficulties[i], "pieces");
      if (pieces && *pieces == numPieces) {
        // This stores the row's one-based position, while getCurrentDifficultyValue searches by
        // row id; the two agree when the ids run 1, 2, 3 in row order.
        state["currentDifficulty"] = i + 1;
        return;
      }
    }
  // An unmatched count leaves no current difficulty: its value then reads as null, and
  // incrementDifficulty restarts at 1.
  state.erase("currentDifficulty");
}

void LevelList::incrementDifficulty() {
  const std::size_t rows = difficulties.is_array() ? difficulties.size() : 0;
  const Json id = value("currentDifficulty");
  const double current = id.is_number() ? id.get<double>() : 0;
  // With three rows the value goes 1, 2, 3 and back to 1; a missing or non-numeric value also
  // becomes 1.
  state["currentDifficulty"] = (current >= 1 && current < double(rows)) ? Json(int(current) + 1) : Json(1);
}

}  // namespace tamsel::levels
