/*
 * Keeps one level list per content package and answers queries by package name. init() completes
 * the caller's level records with paths and ids, settles the difficulty rows, zeroes the scores,
 * lays the stored state over these defaults and only then files the package in packages_. The
 * other operations look the package up there and hand the work to its list. Changes stay in memory
 * until persist() merges them into the state file.
 */
#include "tamsel/levels/levels.hpp"

#include "engines/jigsaw_puzzle_engine/puzzle_engine.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/levels/level_state_file.hpp"
#include "tamsel/logger.hpp"

namespace tamsel::levels {

using platform::Folder;

namespace {

constexpr const char* TAG = "levels";

bool flag(const Json& record, const char* key) { return platform::truthy(platform::member(record, key)); }

}  // namespace

Levels::Levels(platform::Run& run, Variant variant) : run_(run), variant_(variant) {}

void Levels::init(Json& lvlConfig, const Json& pkgInfo) {
  auto& logger = run_.use<Logger>();
  const Json* idValue = platform::member(pkgInfo, "id");
  // Packages without a string id share one key, so only the first of them is set up.
  const std::string id = idValue && idValue->is_string() ? idValue->get<std::string>() : std::string();
  // Returning here keeps the progress held since the first set-up; the config of the later call is
  // left as it came, without paths or ids.
  if (packages_.count(id)) {
    if (variant_ == Variant::Framework) logger.debug(TAG, "LEVEL ALREADY INITIALIZED");
    return;
  }
  const bool framework = variant_ == Variant::Framework;
  auto setupLine = [&](const std::string& line, const Json& v = Json()) {
    if (framework) logger.dump(TAG, line, v);
    else logger.log(TAG, line, v);
  };
  setupLine("init " + id);

  // A package marked both counts as bundled; one marked neither keeps the bundled folder name
  // but has no storage folder.
  const bool bundled = flag(pkgInfo, "bundled");
  const bool downloadedOnly = !bundled && flag(pkgInfo, "downloaded");
  // For id "p1" this gives "assets/packages/p1/levels/" when bundled and "p1/levels/" when only
  // downloaded.
  const std::string levelDir = (downloadedOnly ? id : "assets/packages/" + id) + "/levels/";
  const std::optional<std::string> folder =
      bundled ? std::optional<std::string>("resource")
              : downloadedOnly ? std::optional<std::string>("documents") : std::nullopt;

  if (!lvlConfig.is_object()) lvlConfig = Json::object();
  if (!lvlConfig.contains("levels") || !lvlConfig["levels"].is_array()) lvlConfig["levels"] = Json::array();
  std::size_t position = 0;
  for (auto& level : lvlConfig["levels"]) {
    // Counted before the type check, so an entry that is no object still uses up a number: in
    // [record, 7, record] the records get ids 1 and 3.
    ++position;
    if (!level.is_object()) continue;
    if (folder) {
      level["path"] = *folder;
      // Dereferenced without a check because folder holds "resource" or "documents" here, both
      // names that have a stringPath text.
      level["stringPath"] = *stringPathOfFolder(*folder);
    }
    // Built from the image and thumbnail keys, which stay as they were, so a record that comes
    // through here twice does not get its prefix doubled.
    for (auto [field, key] : {std::pair{"imagePath", "image"}, std::pair{"thumbnailPath", "thumbnail"}}) {
      const Json* file = platform::member(level, key);
      if (file && file->is_string()) level[field] = levelDir + file->get<std::string>();
    }
    level["id"] = position;
  }

  const Json* settings = &run_.use<Globals>().appSettings;
  const bool jigsawRows = framework || (settings->is_object() && platform::member(*settings, "type") &&
                                        (*settings)["type"] == "jigsaw");
  // When this branch is skipped, the rows in the configuration are used as they stand and get no
  // ids here.
  if (jigsawRows) {
    // The rows are the jigsaw engine's own: they get their positions as ids.
    Json& rows = run_.use<engines::jigsaw_puzzle_engine::PuzzleEngine>().difficulties;
    // Written through the reference, so the engine's own table carries the ids too. Repeating this
    // for the next package gives the same numbers, 1 for the first row.
    for (std::size_t i = 0; i < rows.size(); ++i) {
      rows[i]["id"] = i + 1;
      setupLine("difficulty", rows[i]);
    }
    lvlConfig["difficulty"] = rows;
  }
  const Json rows = lvlConfig.contains("difficulty") ? lvlConfig["difficulty"] : Json::array();

  Package package{lvlConfig, pkgInfo, LevelList(lvlConfig["levels"], rows)};
  package.list.resetScores();
  // The stored state comes after resetScores(): the other way round, the reset would put the
  // player's restored scores back to 0.
  const Json file = readLevelState(run_.runtime());
  if (const Json* stored = platform::member(file, id)) package.list.restore(*stored, logger, TAG);
  packages_.emplace(id, std::move(package));
}

bool Levels::persist() {
  run_.use<Logger>().debug(TAG, "PERSIST");
  return mergeLevelState(run_.runtime(), [this](Json& doc) {
    // Each package's entry is replaced as a whole, not key by key.
    for (const auto& [id, package] : packages_) doc[id] = package.list.persisted();
  });
}

// The pointer stays valid while more packages are set up: entries are only added to packages_, and
// a std::map does not move its elements.
LevelList* Levels::list(const std::string& pkgName) {
  auto it = packages_.find(pkgName);
  return it == packages_.end() ? nullptr : &it->second.list;
}

// Points at the live array in the list's state, so a caller's edits are part of what persist()
// writes.
Json* Levels::getLevels(const std::string& pkgName) {
  LevelList* l = list(pkgName);
  return l ? &l->levels() : nullptr;
}

const Json* Levels::getLevel(const Json& levelId, const std::string& pkgName) {
  LevelList* l = list(pkgName);
  return l ? l->getLevel(levelId) : nullptr;
}

Json Levels::getLevelImage(const Json& object, const std::string& pkgName) {
  LevelList* l = list(pkgName);
  return l ? l->getLevelImage(object) : Json();
}

Json Levels::getRandomLevelImage(const std::string& pkgName) {
  LevelList* l = list(pkgName);
  return l ? l->getRandomLevelImage(run_.runtime().random()) : Json();
}

// Checks the flags in the same order as init(), so a package marked both ways takes its picture
// from the resource folder. Whether the picture exists is not checked here.
std::optional<std::pair<std::string, Folder>> Levels::getBackgroundImageForPackage(const std::string& pkgName) {
  auto it = packages_.find(pkgName);
  if (it == packages_.end()) return std::nullopt;
  const Json& record = it->second.record;
  if (flag(record, "bundled")) return std::pair{"assets/packages/" + pkgName + "/background.jpg", Folder::Resource};
  if (flag(record, "downloaded")) return std::pair{pkgName + "/background.jpg", Folder::Documents};
  return std::nullopt;
}

// Forms a whole function body: looks the list up once, returns the fallback for an unknown
// package, else forwards to the LevelList member. It needs a pkgName in scope. Void functions pass
// an empty fallback, which leaves a plain return, and may return the void call itself.
#define LEVELS_FORWARD(expr, fallback) \
  LevelList* l = list(pkgName);        \
  if (!l) return fallback;             \
  return l->expr;

Json Levels::getCurrentLevel(const std::string& pkgName) { LEVELS_FORWARD(getCurrentLevel(), Json()) }
void Levels::setCurrentLevel(const Json& levelId, const std::string& pkgName) { LEVELS_FORWARD(setCurrentLevel(levelId), ) }
Json Levels::getNextLevel(const Json& levelId, const std::string& pkgName) { LEVELS_FORWARD(getNextLevel(levelId), Json()) }
Json Levels::getPreviousLevel(const Json& levelId, const std::string& pkgName) { LEVELS_FORWARD(getPreviousLevel(levelId), Json()) }
void Levels::incrementCurrentLevel(const std::string& pkgName) { LEVELS_FORWARD(incrementCurrentLevel(), ) }
void Levels::decrementCurrentLevel(const std::string& pkgName) { LEVELS_FORWARD(decrementCurrentLevel(), ) }
// The fallback is 0, the same answer the list gives for a missing level, while the other getters
// built on the macro fall back to an empty Json.
Json Levels::getScoreForLevel(int level, const Json& difficulty, const std::string& pkgName) {
  LEVELS_FORWARD(getScoreForLevel(level, difficulty), Json(0))
}
void Levels::setScoreForLevelAndDifficulty(int level, const Json& difficulty, const Json& score, const std::string& pkgName) {
  LEVELS_FORWARD(setScoreForLevelAndDifficulty(level, difficulty, score), )
}
Json Levels::getDifficulties(const std::string& pkgName) { LEVELS_FORWARD(difficulties, Json()) }
Json Levels::getCurrentDifficultyId(const std::string& pkgName) { LEVELS_FORWARD(getCurrentDifficultyId(), Json()) }
void Levels::setCurrentDifficultyId(const Json& value, const std::string& pkgName) { LEVELS_FORWARD(setCurrentDifficultyId(value), ) }
Json Levels::getCurrentDifficultyValue(const std::string& pkgName) { LEVELS_FORWARD(getCurrentDifficultyValue(), Json()) }
void Levels::setCurrentDifficulty(const Json& numPieces, const std::string& pkgName) { LEVELS_FORWARD(setCurrentDifficulty(numPieces), ) }
Json Levels::getSettings(const std::string& pkgName) { LEVELS_FORWARD(getSettings(), Json()) }
void Levels::setSettings(const Json& setting, const std::string& pkgName) { LEVELS_FORWARD(setSettings(setting), ) }

#undef LEVELS_FORWARD

}  // namespace tamsel::levels
