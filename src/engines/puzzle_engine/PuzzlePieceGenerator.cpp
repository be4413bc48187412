/*
 * Loads the picture once outside any group to learn its size, divides that size by the grid and
 * gives each frame of the resulting sheet to a new piece. Pieces add up over repeated calls, since
 * the list is not cleared.
 */
#include "engines/puzzle_engine/PuzzlePieceGenerator.hpp"

#include "platform/display/sheet.hpp"
#include "tamsel/logger.hpp"

namespace engines::puzzle_engine {

void PuzzlePieceGenerator::generatePieces(const platform::GroupPtr& group, const Options& o) {
  if (!o.numRows || !o.numColumns || *o.numRows < 1 || *o.numColumns < 1) return;
  auto& display = run_.runtime().display();
  auto measure = display.newImage(nullptr, o.imagePath);
  if (!measure) {
    run_.use<tamsel::Logger>().warning(PuzzlePieceGroup::TAG, "cannot load", o.imagePath);
    return;
  }
  const int rows = *o.numRows, columns = *o.numColumns;
  // A 600 x 400 picture with 2 rows and 3 columns gives frames of 200 x 200, six in all.
  const float width = measure->width() / static_cast<float>(columns), height = measure->height() / static_cast<float>(rows);
  platform::Json data = {{"width", width},     {"height", height},           {"numRows", rows},
                         {"numColumns", columns}, {"numFrames", rows * columns}, {"scaleFactor", o.scaleFactor}};
  auto sheet = platform::newImageSheet(display, o.imagePath, platform::Folder::Resource,
                                       {{"width", width}, {"height", height}, {"numFrames", rows * columns},
                                        {"sheetContentWidth", measure->width()}, {"sheetContentHeight", measure->height()}});
  if (!sheet) return;
  for (int n = 1; n <= rows * columns; ++n) {
    auto piece = std::make_unique<PuzzlePieceGroup>(run_);
    auto image = platform::newSheetImage(group.get(), sheet, n);
    piece->init(image, data, n);
    // Each piece's touch listener holds its address, so pieces live behind pointers that stay put
    // when the vector grows.
    pieces_.push_back(std::move(piece));
  }
}

}  // namespace engines::puzzle_engine
