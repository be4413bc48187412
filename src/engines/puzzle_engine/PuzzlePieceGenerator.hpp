#pragma once
// engines.puzzle_engine.PuzzlePieceGenerator: cuts a picture into equal frames and makes one
// PuzzlePieceGroup per frame, kept in the generator's list.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engines/puzzle_engine/PuzzlePiece.hpp"

namespace engines::puzzle_engine {

class PuzzlePieceGenerator {
 public:
  explicit PuzzlePieceGenerator(platform::Run& run) : run_(run) {}

  struct Options {
    std::string imagePath;
    std::optional<int> numRows, numColumns;
    float scaleFactor = 1;
    std::optional<std::string> spriteSheet;  // a packed sheet: not cut by this generator
  };
  // With rows and columns: one piece per frame, in frame order, each image at the group's
  // origin. A picture that cannot be loaded is logged and gives no pieces.
  void generatePieces(const platform::GroupPtr& group, const Options& options);
  const std::vector<std::unique_ptr<PuzzlePieceGroup>>& pieces() const { return pieces_; }

 private:
  platform::Run& run_;
  std::vector<std::unique_ptr<PuzzlePieceGroup>> pieces_;
};

}  // namespace engines::puzzle_engine
