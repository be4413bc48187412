#pragma once
// engines.tile_puzzle.Board: cuts a picture into rows x columns cells, lays out the grayscale
// slots with their hidden numbers, makes one piece per cell and starts the variant that the
// options name (drag, swap or rotate). A board is a group with `background` below and
// `foreground` above.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engines/tile_puzzle/Piece.hpp"
#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace engines::tile_puzzle {

// The host's callbacks; either may be empty.
struct Callbacks {
  std::function<void()> onWin, onRestart;
};

// What the engine hands to the board.
struct Options {
  std::string image;  // the picture's path in the resource folder
  std::string path;   // the resource folder
  int numRows = 2, numColumns = 2;
  platform::GroupPtr group;  // the engine group the board goes into
  int type = 0;              // the variant number
  Callbacks callbacks;
};

// The contract every variant fulfils. `board` is the board's foreground, `slots` its pieces in
// row-major order, tileWidth x tileHeight one cell on screen, `boardBg` the grayscale picture.
class Variant {
 public:
  virtual ~Variant() = default;
  virtual void init(const Options& options, const platform::GroupPtr& board, const std::vector<PiecePtr>& slots,
                    float tileWidth, float tileHeight, const std::shared_ptr<platform::Image>& boardBg) = 0;
  virtual void help(bool on) = 0;
  virtual bool isHelpOn() const = 0;
};

class TileBoard : public platform::Group {
 public:
  platform::GroupPtr background, foreground;
  std::shared_ptr<platform::Image> picture;  // the grayscale background picture
  std::vector<PiecePtr> _slots;
  float tileWidth = 0, tileHeight = 0;
  // The variant's operations; without a variant, help does nothing and isHelpOn answers false.
  std::function<void(bool)> help = [](bool) {};
  std::function<bool()> isHelpOn = [] { return false; };
};

using BoardPtr = std::shared_ptr<TileBoard>;

class Board {
 public:
  explicit Board(platform::Run& run) : run_(run) {}

  static constexpr int PUZZLE_GAME = 1, SWAP_GAME = 2, ROTATE_GAME = 3;
  static constexpr const char* TAG = "TILE BOARD";
  // Share of the screen the picture may fill.
  static constexpr float kFill = 0.95f;
  // Room kept between the drag variant's tray and the screen's edges where they had to move.
  static constexpr float kEdge = 5;

  // Builds a board into options.group and answers it. A picture that cannot be loaded is
  // logged and gives a board without pieces; an unknown variant number starts no variant.
  BoardPtr init(const Options& options);
  // The variant of a number, loaded the first time it is needed; nullptr for an unknown one.
  Variant* variant(int type);

 private:
  platform::Run& run_;
};

}  // namespace engines::tile_puzzle
