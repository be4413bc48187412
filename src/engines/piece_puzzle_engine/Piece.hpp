#pragma once
// engines.piece_puzzle_engine.Piece: an unfinished factory of masked puzzle pieces. A piece is
// a group holding its picture cut out by the piece mask, the piece's border above it and, on
// top, a highlight drawn with additive blending that setHili shows and hides.
#include <memory>

#include "platform/display/image.hpp"
#include "platform/display/object.hpp"
#include "platform/run.hpp"

namespace engines::piece_puzzle_engine {

class MaskedPiece : public platform::Group {
 public:
  MaskedPiece() : Group("group") {}
  int col = 0, row = 0, frame = 0;
  std::shared_ptr<platform::Image> sprite, border, hili;
  // The highlight's alpha becomes 1 when on, else 0.
  void setHili(bool on) {
    if (hili) hili->alpha = on ? 1.0f : 0.0f;
  }
};

class Piece {
 public:
  explicit Piece(platform::Run& run) : run_(run) {}

  static constexpr const char* kMask = "engines/piece_puzzle_engine/mask.png";
  static constexpr const char* kBorder = "engines/piece_puzzle_engine/base_piece.png";
  static constexpr const char* kHili = "engines/piece_puzzle_engine/hili.png";

  // A new piece (in no group) holding `sprite`, the column before the row; the mask, border and
  // highlight are fitted to the sprite's size. The highlight starts hidden. A layer whose file
  // cannot be loaded is logged and left out.
  std::shared_ptr<MaskedPiece> newPiece(int frame, const std::shared_ptr<platform::Image>& sprite, int col, int row);

 private:
  platform::Run& run_;
};

}  // namespace engines::piece_puzzle_engine
