#pragma once
// engines.tile_puzzle.Engine: the tile puzzle's entry for a hosting scene. It chooses the
// picture and the grid size, builds the board into an engine group of its own, and builds it
// again on restart, on the next or previous picture and on a change of size. The variant is
// read from Globals::currentGameType at every build. The grid size is kept as its position in
// SIZES under the data-manager entity "TileEngine", key "size".
#include <array>
#include <string>

#include "engines/tile_puzzle/Board.hpp"
#include "platform/run.hpp"

namespace engines::tile_puzzle {

class Engine {
 public:
  explicit Engine(platform::Run& run);

  static constexpr const char* TAG = "TILE ENGINE";
  static constexpr const char* kEntity = "TileEngine";
  static constexpr const char* kSizeKey = "size";
  static constexpr std::array<int, 6> SIZES = {2, 3, 4, 5, 6, 7};

  struct CreateOptions {
    int levelIndex = 1;    // the picture's position within the category, from 1
    std::string category;  // the category's name
  };

  // Makes that picture current and builds the board; the engine group goes into `grp` when
  // one is given.
  void create(const CreateOptions& options, const platform::GroupPtr& grp = nullptr, Callbacks callbacks = {});
  void next();
  void previous();
  // One size larger (up) or smaller, wrapping; stores it, rebuilds, answers the new rows.
  int size(bool up);
  // The current number of rows (= columns).
  int getSize();
  void help(bool on);
  bool isHelpOn() const;
  // Removes the engine group, builds the board again, then calls the host's onRestart.
  void onRestart();
  void onWin();

  const platform::GroupPtr& group() const { return group_; }
  const BoardPtr& board() const { return board_; }

 private:
  void build();
  // The stored position in SIZES, from 1; 0 when none (or none valid) is stored.
  int storedPosition();

  platform::Run& run_;
  platform::GroupPtr parent_, group_;
  BoardPtr board_;
  Callbacks callbacks_;
};

}  // namespace engines::tile_puzzle
