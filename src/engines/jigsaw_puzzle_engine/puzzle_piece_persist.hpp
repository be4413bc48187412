#pragma once
// engines.jigsaw_puzzle_engine.puzzle_piece_persist (`PuzzlePiecePersist`): where each jigsaw
// piece was last dropped and whether it has landed, per package and level, kept in one table in
// memory and written whole to pieceProgress.json (application support; the documents folder is
// read when that gives nothing). Read at the first load and on resume when memory is empty;
// written on suspend, on exit and when the board cleans up. Log tag "puzzle_engine".
//
// Table: {<package id>: {"level<id>": {size, backgroundMode, pieces: [{id, x, y, xScale, yScale,
// alpha, isCompleted}]}}}, pieces in the order they were first saved.
#include <optional>
#include <string>
#include <utility>

#include "platform/events.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::jigsaw_puzzle_engine {

using platform::Json;

class PuzzlePiecePersist {
 public:
  static constexpr const char* FILE = "pieceProgress.json";

  explicit PuzzlePiecePersist(platform::Run& run);
  ~PuzzlePiecePersist();
  PuzzlePiecePersist(const PuzzlePiecePersist&) = delete;
  PuzzlePiecePersist& operator=(const PuzzlePiecePersist&) = delete;

  // Reads the file when memory holds nothing; answers whether memory holds data afterwards.
  bool loadData();
  // Writes the memory table; false when the file could not be written (memory unchanged).
  bool saveData();

  struct Piece {
    Json id;  // no value: nothing is stored
    double x = 0, y = 0, xScale = 1, yScale = 1, alpha = 1;
    bool isCompleted = false;
  };
  // Stores one piece of a level (replacing the record with its id in place, else appending);
  // the level's size and backgroundMode become the given ones. False without an id.
  bool savePieceData(const std::string& pkgName, const Json& level, const Json& size, const Piece& piece,
                     const Json& backgroundMode = 1);
  // The level's record, or null. A record whose size is not a positive number or whose pieces
  // is not a list counts as none.
  const Json* getDataForLevel(const Json& level, const std::string& pkgName) const;
  void clearDataForLevel(const Json& level, const std::string& pkgName);
  // The whole part of 100 x landed pieces / size, and size; none without a record.
  std::optional<std::pair<int, int>> getProgressForLevel(const Json& level, const std::string& pkgName) const;
  const Json* getPieceDataForLevel(const Json& level, const Json& id, const std::string& pkgName) const;
  // The package holds data and, when a level is given, that level has a record.
  bool hasSavedDataForLevel(const Json& level, const std::string& pkgName) const;
  bool hasSavedData(const std::string& pkgName) const { return hasSavedDataForLevel(Json(), pkgName); }
  bool hasDataForPackage(const std::string& pkgName) const;
  // No value, a value that is not a table, or a table without entries.
  static bool isEmpty(const Json* value);

  const Json& table() const { return table_; }

 private:
  static std::string levelKey(const Json& level);
  const Json* package(const std::string& pkgName) const;

  platform::Run& run_;
  Json table_ = Json::object();
  platform::ListenerId listener_ = 0;
};

}  // namespace engines::jigsaw_puzzle_engine
