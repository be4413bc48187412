#pragma once
// engines.jigsaw_puzzle_engine.puzzle_pieces (`PuzzlePieces`): cuts a 1500 x 1000 level picture
// into the jigsaw's pieces and their target silhouettes, sized and placed for a board. The
// picture is an image sheet whose frames are the pieces' boxes; each piece is one frame shown
// through its mask. The counts 6, 20, 30, 56, 72 and 100 come from the sheet-data modules
// engines.jigsaw_puzzle_engine.jigsaw.<n>.tps (masks jigsaw/<n>/<i>.png, applied at the piece's
// own scale, pieces keep the picture's 3:2 shape); every other count from the cutter's own frame
// tables, of which 9, 12 and 16 exist (masks PuzzlePieces/<n>/<i>.png, pieces stretched to the
// board on each axis). Logs nothing.
//
// Piece fields (in `fields`): id and index (1 to the count), targetX, targetY (its centre when
// in place, in the coordinates of the board's group), targetWidth, targetHeight, targetScale
// (sheet data only), isTouched, isDragEnabled, isActive, isCompleted.
#include <memory>
#include <string>
#include <vector>

#include "platform/display/image.hpp"
#include "platform/files.hpp"
#include "platform/json.hpp"
#include "platform/run.hpp"

namespace engines::jigsaw_puzzle_engine {

// The picture's size in pixels; every frame is given in these pixels.
inline constexpr float kPictureWidth = 1500, kPictureHeight = 1000;

struct Piece {
  std::shared_ptr<platform::Image> image;
  // The silhouette: the same frame and mask painted flat light green, at the target, alpha 0.
  std::shared_ptr<platform::Image> shadow;
};

struct Cut {
  platform::GroupPtr pieceGroup;   // the pieces, not inserted anywhere
  std::vector<Piece> pieces;       // in piece order
  platform::GroupPtr shadowGroup;  // the silhouettes, not inserted anywhere
};

class PuzzlePieces {
 public:
  static constexpr const char* kSheetMasks = "engines/jigsaw_puzzle_engine/jigsaw/";
  static constexpr const char* kTableMasks = "engines/jigsaw_puzzle_engine/PuzzlePieces/";
  static constexpr float kMaskStep = 0.005f;

  explicit PuzzlePieces(platform::Run& run) : run_(run) {}

  // Whether the count is cut from sheet data (else from the cutter's tables).
  static bool usesSheetData(int numPieces);
  // The frame boxes {x, y, width, height} of a table cut; empty for a count without a table.
  static const std::vector<std::vector<float>>& frameTable(int numPieces);
  // A table cut's mask scale on one axis: the smallest step of 0.005 not below the board's
  // scale on that axis, so the mask always reaches the piece's edges (tabs included).
  static float maskScale(float boardScale);

  // The pieces of the picture `image` of `path` for a board of targetWidth x targetHeight whose
  // top-left corner is (targetPuzzleX, targetPuzzleY). `file` (the configuration's entry for the
  // count) is not used. Throws AssertionError for a count that neither way covers, and for a
  // picture or sheet module that cannot be read; nothing is made then.
  Cut createPieces(const std::string& image, platform::Folder path, int numPieces, const platform::Json& file,
                   float targetWidth, float targetHeight, float targetPuzzleX, float targetPuzzleY);

 private:
  Cut fromSheetData(const std::string& image, platform::Folder path, int numPieces, float targetWidth,
                    float targetHeight, float targetPuzzleX, float targetPuzzleY);
  Cut fromTable(const std::string& image, platform::Folder path, int numPieces, float targetWidth,
                float targetHeight, float targetPuzzleX, float targetPuzzleY);
  platform::Run& run_;
};

// Paints a silhouette: a flat white fill tinted light green, alpha 0, at its piece's target.
void paintSilhouette(platform::Image& shadow);

}  // namespace engines::jigsaw_puzzle_engine
