#pragma once
// engines.sliding_puzzle_engine.sliding_puzzle_engine (`SlideEngine`): an unfinished 3 x 3
// sliding-tile game. The top-left cell starts empty and the tiles 1 to 8 follow in row-major
// order (never shuffled); a released touch on a tile that shares a row or column with the empty
// cell slides the tiles between them one cell towards it. The game stops running when, after a
// move, the board reads 1 to 8 in order with the empty cell first or last; nothing is shown then.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/run.hpp"

namespace engines::sliding_puzzle_engine {

class SlideEngine {
 public:
  explicit SlideEngine(platform::Run& run) : run_(run) {}

  static constexpr float kTile = 70;
  static constexpr const char* kFolder = "assets/game/tiles/";

  struct Tile {
    std::shared_ptr<platform::Image> image;
    int count = 0, row = 0, col = 0;  // row and col count from 1
  };

  // Builds the tiles in a new group on the stage (in no scene's group); every tile listens to
  // touches. A second init starts a fresh board (the old group is removed).
  void init();
  std::string getName() const { return "SlideEngine"; }
  void cleanup() {}
  void solve() {}
  void dissolve() {}
  void setCallbacks() {}

  int maxCols = 3, maxRows = 3;
  bool running() const { return running_; }
  // The board row by row: " " for the empty cell, the tile numbers for the others.
  std::string boardText() const;
  const platform::GroupPtr& group() const { return group_; }
  const std::vector<Tile>& tiles() const { return tiles_; }
  // The screen centre of a cell.
  platform::Point cellCentre(int col, int row) const;

 private:
  bool onTouch(size_t tile, platform::Event& e);
  // Slides the tiles between the touched one and the empty cell along a row (dc) or a column
  // (dr); answers whether anything moved.
  bool slide(Tile& touched, int dc, int dr);
  Tile* at(int col, int row);

  platform::Run& run_;
  platform::GroupPtr group_;
  std::vector<Tile> tiles_;
  std::array<std::string, 2> solutions_;
  bool running_ = false;
};

}  // namespace engines::sliding_puzzle_engine
