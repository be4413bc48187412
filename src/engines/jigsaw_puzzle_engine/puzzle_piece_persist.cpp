/*
 * Edits and queries work on one table in memory, and only saveData carries it to disk. The
 * constructor fills the table and then listens for system events: suspend and exit write it, and
 * resume refills it only when it is empty. savePieceData creates the nested package, level and
 * piece entries as needed, while reads of a level's record go through getDataForLevel, which vets
 * its shape before anything divides by its size or walks its pieces. The pointers handed out lead
 * into the table itself, so don't keep them across a save or a clear.
 */
#include "engines/jigsaw_puzzle_engine/puzzle_piece_persist.hpp"

#include <cmath>

#include "platform/files.hpp"
#include "tamsel/levels/level_list.hpp"
#include "tamsel/logger.hpp"

namespace engines::jigsaw_puzzle_engine {

using platform::Folder;

namespace {
constexpr const char* TAG = "puzzle_engine";
}

PuzzlePiecePersist::PuzzlePiecePersist(platform::Run& run) : run_(run) {
  loadData();
  listener_ = run.runtime().listeners().add(platform::EventType::System, [this](platform::Event& e) {
    // Exit saves too: a program closed without a suspend would lose every move since the last.
    if (e.type == platform::SystemEvent::ApplicationSuspend || e.type == platform::SystemEvent::ApplicationExit) saveData();
    else if (e.type == platform::SystemEvent::ApplicationResume) loadData();
    return false;
  });
}

// The listener's lambda captures this object, so it must be unregistered before the object is
// gone.
PuzzlePiecePersist::~PuzzlePiecePersist() { run_.runtime().listeners().remove(listener_); }

// A bare number or string counts as empty too, so a malformed entry is treated like a missing one.
bool PuzzlePiecePersist::isEmpty(const Json* value) {
  return !value || !(value->is_object() || value->is_array()) || value->empty();
}

std::string PuzzlePiecePersist::levelKey(const Json& level) { return "level" + tamsel::levels::scoreKey(level); }

const Json* PuzzlePiecePersist::package(const std::string& pkgName) const { return platform::member(table_, pkgName); }

bool PuzzlePiecePersist::loadData() {
  // Memory wins over the file: a resume with moves still in memory must not replace them with an
  // older saved copy.
  if (!isEmpty(&table_)) return true;
  auto& files = run_.runtime().files();
  for (Folder folder : {Folder::ApplicationSupport, Folder::Documents}) {
    auto doc = files.loadTable(FILE, folder);
    if (doc && doc->is_object() && !doc->empty()) {
      table_ = std::move(*doc);
      return true;
    }
  }
  table_ = Json::object();
  return false;
}

bool PuzzlePiecePersist::saveData() {
  run_.use<tamsel::Logger>().log(TAG, "SAVE DATA");
  return run_.runtime().files().saveTable(table_, FILE, Folder::ApplicationSupport);
}

bool PuzzlePiecePersist::savePieceData(const std::string& pkgName, const Json& level, const Json& size,
                                       const Piece& piece, const Json& backgroundMode) {
  // Indexing creates an absent package, and this happens before the id is checked, so a refused
  // piece can leave an empty package table, which isEmpty counts as no data.
  Json& pkg = table_[pkgName];
  if (!pkg.is_object()) pkg = Json::object();
  if (piece.id.is_null()) return false;
  Json& record = pkg[levelKey(level)];
  if (!record.is_object()) record = Json::object();
  record["size"] = size;
  record["backgroundMode"] = backgroundMode;
  if (!record.contains("pieces") || !record["pieces"].is_array()) record["pieces"] = Json::array();
  Json entry = {{"id", piece.id}, {"x", piece.x}, {"y", piece.y}, {"xScale", piece.xScale},
                {"yScale", piece.yScale}, {"alpha", piece.alpha}, {"isCompleted", piece.isCompleted}};
  for (auto& p : record["pieces"])
    if (platform::member(p, "id") && p["id"] == piece.id) {
      p = std::move(entry);
      return true;
    }
  record["pieces"].push_back(std::move(entry));
  return true;
}

const Json* PuzzlePiecePersist::getDataForLevel(const Json& level, const std::string& pkgName) const {
  const Json* pkg = package(pkgName);
  const Json* record = pkg ? platform::member(*pkg, levelKey(level)) : nullptr;
  if (!record || !record->is_object()) return nullptr;
  // A record that cannot describe a board (no size to divide by, no piece list) is no record.
  const Json* size = platform::member(*record, "size");
  const Json* pieces = platform::member(*record, "pieces");
  // The negated comparison also turns away NaN, for which >= is false; a size of 0.5 is refused as
  // well.
  if (!size || !size->is_number() || !(size->get<double>() >= 1) || !std::isfinite(size->get<double>()) ||
      !pieces || !pieces->is_array())
    return nullptr;
  return record;
}

void PuzzlePiecePersist::clearDataForLevel(const Json& level, const std::string& pkgName) {
  // The checks come first because indexing an absent package would create it. Only memory changes;
  // the file keeps the record until the next saveData.
  if (table_.contains(pkgName) && table_[pkgName].is_object()) table_[pkgName].erase(levelKey(level));
}

std::optional<std::pair<int, int>> PuzzlePiecePersist::getProgressForLevel(const Json& level,
                                                                           const std::string& pkgName) const {
  const Json* record = getDataForLevel(level, pkgName);
  if (!record) return std::nullopt;
  const double size = (*record)["size"].get<double>();
  // Converting a double beyond int's range is undefined, so huge sizes stop here.
  if (size > 1e6) return std::nullopt;
  int done = 0;
  for (const auto& p : (*record)["pieces"])
    if (platform::member(p, "isCompleted") && p["isCompleted"] == true) ++done;
  // Rounding down means 11 landed of 12, which is 91.67, gives 91, so rounding alone cannot report
  // 100 early.
  return std::pair{int(std::floor(100.0 * done / size)), int(size)};
}

const Json* PuzzlePiecePersist::getPieceDataForLevel(const Json& level, const Json& id,
                                                     const std::string& pkgName) const {
  const Json* record = getDataForLevel(level, pkgName);
  if (!record) return nullptr;
  for (const auto& p : (*record)["pieces"])
    if (platform::member(p, "id") && p["id"] == id) return &p;
  return nullptr;
}

bool PuzzlePiecePersist::hasSavedDataForLevel(const Json& level, const std::string& pkgName) const {
  const Json* pkg = package(pkgName);
  if (isEmpty(pkg)) return false;
  // A null level asks about the package as a whole, which the check above has already settled.
  return level.is_null() || getDataForLevel(level, pkgName) != nullptr;
}

bool PuzzlePiecePersist::hasDataForPackage(const std::string& pkgName) const {
  return !isEmpty(&table_) && !isEmpty(package(pkgName));
}

}  // namespace engines::jigsaw_puzzle_engine
