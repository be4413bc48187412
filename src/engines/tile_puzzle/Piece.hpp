#pragma once
// engines.tile_puzzle.Piece: the tile puzzle's piece factory. A piece is a group holding one
// cell of the picture (a frame of the board's image sheet, white stroke of 1) and that cell's
// number above it, hidden until the help shows it. Pieces are scaled as a whole, so the number
// moves, scales and turns with its picture.
#include <memory>

#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/display/sheet.hpp"
#include "platform/display/text.hpp"
#include "platform/events.hpp"
#include "platform/run.hpp"

namespace engines::tile_puzzle {

class TilePiece : public platform::Group {
 public:
  TilePiece() : Group("group") {}

  int row = 0, col = 0;
  int frame = 1;  // row x columns + col + 1: also the number it shows
  std::shared_ptr<platform::Text> label;
  // The centre of the piece's own slot, in the board foreground's coordinates.
  float targetX = 0, targetY = 0;
  // The slot the piece belongs to (a grayscale image of the same cell) and its number.
  std::shared_ptr<platform::SheetImage> base;
  std::shared_ptr<platform::Text> baseLabel;
  bool isCompleted = false;

  // Set by the variants: where the current drag began, the distance from the slot on each
  // axis, the drop shadow while lifted, and the piece's own touch listener.
  float markX = 0, markY = 0, distanceX = 0, distanceY = 0;
  std::shared_ptr<platform::Image> shadow;
  platform::ListenerId touchListener = 0;

  // The cell's picture; empty once the piece has left the display for good.
  std::shared_ptr<platform::SheetImage> sprite() const { return sprite_.lock(); }
  // Scales the whole piece so that its picture is `desiredHeight` high; answers the scale.
  float setScaleBasedOnHeight(float desiredHeight);
  // Kept for the drag variant, which calls it when a piece leaves the tray: pieces have no mask.
  void recreateMask() {}

 private:
  friend class Piece;
  // The group owns the picture; the piece only looks at it.
  std::weak_ptr<platform::SheetImage> sprite_;
};

using PiecePtr = std::shared_ptr<TilePiece>;

class Piece {
 public:
  explicit Piece(platform::Run& run) : run_(run) {}
  // A new piece holding `sprite`, in no group. desiredWidth x desiredHeight is the cell's size
  // in the picture's own pixels and only sizes the number.
  PiecePtr newPiece(int frame, const std::shared_ptr<platform::SheetImage>& sprite, int row, int col,
                    float desiredWidth, float desiredHeight);
  // The number of a cell as the board and its pieces show it: `frame` in the tile font, sized
  // for "99" in 0.7 of the box, black, hidden.
  std::shared_ptr<platform::Text> newNumber(platform::Group* parent, int frame, float boxWidth, float boxHeight);

  static constexpr const char* kFont = "Cipitillo.otf";

 private:
  platform::Run& run_;
};

}  // namespace engines::tile_puzzle
