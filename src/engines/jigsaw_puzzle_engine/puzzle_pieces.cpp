/*
 * Cuts a level picture into masked pieces, each paired with a silhouette of the same shape that
 * marks its place on the board. createPieces chooses the route by piece count: fromSheetData takes
 * the frames from a sheet description, fromTable from the boxes listed here, and a count known to
 * neither fails an assertion. Both routes number frames from 1, make two separate images per frame
 * and pass them to addPiece, which fills the groups and the list of pairs in the same order.
 */
#include "engines/jigsaw_puzzle_engine/puzzle_pieces.hpp"

#include <cmath>
#include <map>

#include "platform/display/sheet.hpp"
#include "tamsel/assert.hpp"
#include "tamsel/sprites/sheetHandler.hpp"

namespace engines::jigsaw_puzzle_engine {

using platform::Folder;
using platform::Json;

namespace {

using Table = std::vector<std::vector<float>>;

// The cutter's own frame boxes in picture pixels, row by row from the top, left to right.
const std::map<int, Table>& tables() {
  // Each row is x, y, width, height. Neighbouring boxes overlap to leave room for the interlocking
  // edges: in the cut of 9 the first box ends at 647 and the second starts at 476. A row's
  // position is its identity, since row i goes with mask i.png and becomes piece id i, so rows
  // must not be reordered.
  static const std::map<int, Table> t = {
      {9,
       {{0, 0, 647, 334}, {476, 0, 562, 461}, {877, 0, 623, 347},
        {0, 207, 522, 610}, {378, 333, 768, 340}, {988, 234, 512, 555},
        {0, 672, 680, 328}, {521, 549, 467, 451}, {824, 660, 676, 340}}},
      {12,
       {{0, 0, 488, 348}, {368, 0, 402, 442}, {679, 0, 532, 354}, {1105, 0, 395, 467},
        {0, 225, 410, 549}, {281, 332, 486, 336}, {681, 230, 476, 575}, {1047, 342, 453, 319},
        {0, 656, 535, 344}, {407, 564, 360, 436}, {657, 656, 620, 344}, {1156, 550, 344, 450}}},
      {16,
       {{0, 0, 487, 225}, {374, 0, 386, 232}, {639, 0, 478, 237}, {1030, 0, 470, 326},
        {0, 139, 375, 418}, {259, 146, 638, 334}, {758, 150, 413, 412}, {1082, 230, 418, 256},
        {0, 467, 462, 255}, {353, 380, 426, 423}, {674, 471, 526, 257}, {1080, 398, 420, 430},
        {0, 629, 367, 371}, {255, 705, 517, 295}, {655, 636, 447, 364}, {982, 722, 518, 278}}},
  };
  return t;
}

// The folder is joined as it stands and must bring its own separator: "masks/", 9 and 4 give
// "masks/9/4.png".
std::string maskFile(const char* folder, int count, int number) {
  return std::string(folder) + std::to_string(count) + "/" + std::to_string(number) + ".png";
}

Cut emptyCut() { return Cut{platform::newGroup(), {}, platform::newGroup()}; }

// What both ways do with a silhouette and its piece once they are made.
void addPiece(Cut& cut, const std::shared_ptr<platform::Image>& shadow, const std::shared_ptr<platform::Image>& piece) {
  paintSilhouette(*shadow);
  // A silhouette moves straight to its target, while the piece keeps the position it was made
  // with. Without target fields it stays where it is.
  shadow->x = shadow->fields.value("targetX", shadow->x);
  shadow->y = shadow->fields.value("targetY", shadow->y);
  shadow->fields["isCompleted"] = true;
  cut.shadowGroup->insert(shadow);
  cut.pieceGroup->insert(piece);
  cut.pieces.push_back({piece, shadow});
}

}  // namespace

void paintSilhouette(platform::Image& shadow) {
  // Both gradient ends are white, so the fill is uniform and the tint below supplies the green.
  // Alpha 0 keeps the silhouette unseen until other code raises it.
  shadow.fillEffect = platform::FillEffect{"filter.linearGradient", {{"color1", "#FFFFFF"}, {"color2", "#FFFFFF"}}};
  shadow.tint = platform::Color{0xAE / 255.0f, 0xD5 / 255.0f, 0x81 / 255.0f, 1};
  shadow.alpha = 0;
}

// A count listed here must not rely on tables(), because createPieces tests this first. A new
// count has to be added to one of the two.
bool PuzzlePieces::usesSheetData(int numPieces) {
  switch (numPieces) {
    case 6: case 20: case 30: case 56: case 72: case 100: return true;
    default: return false;
  }
}

// An unknown count gives a reference to a static empty table, so the result stays valid and
// callers test it with empty().
const std::vector<std::vector<float>>& PuzzlePieces::frameTable(int numPieces) {
  static const Table none;
  auto it = tables().find(numPieces);
  return it == tables().end() ? none : it->second;
}

// Rounds up to a whole step so that the mask does not fall short of the board. With steps of
// 0.005, a scale of 0.402 is 80.4 steps, which becomes 81 and gives 0.405.
float PuzzlePieces::maskScale(float boardScale) {
  // A hair of tolerance keeps an exact step (0.4 = 80 steps) from rounding up to the next.
  return std::ceil(boardScale / kMaskStep - 1e-4f) * kMaskStep;
}

Cut PuzzlePieces::createPieces(const std::string& image, Folder path, int numPieces, const Json&, float targetWidth,
                               float targetHeight, float targetPuzzleX, float targetPuzzleY) {
  if (usesSheetData(numPieces))
    return fromSheetData(image, path, numPieces, targetWidth, targetHeight, targetPuzzleX, targetPuzzleY);
  if (frameTable(numPieces).empty())
    tamsel::assertionFailure("No jigsaw cut for " + std::to_string(numPieces) + " pieces");
  return fromTable(image, path, numPieces, targetWidth, targetHeight, targetPuzzleX, targetPuzzleY);
}

Cut PuzzlePieces::fromSheetData(const std::string& image, Folder path, int numPieces, float targetWidth,
                                float targetHeight, float targetPuzzleX, float targetPuzzleY) {
  auto& handler = run_.use<tamsel::sprites::SheetHandler>();
  auto sheet = handler.createSheet("engines.jigsaw_puzzle_engine.jigsaw." + std::to_string(numPieces) + ".tps",
                                   image, path, true);
  // The handler is given the board's centre, not its corner: a board at x 100 that is 600 wide has
  // its centre at 400.
  const float centerX = targetPuzzleX + targetWidth / 2, centerY = targetPuzzleY + targetHeight / 2;
  Cut cut = emptyCut();
  for (int i = 1; i <= numPieces; ++i) {
    const std::string mask = maskFile(kSheetMasks, numPieces, i);
    auto shadow = handler.createImageRect(*sheet.imageSheet, sheet.info, i, targetWidth, targetHeight, centerX,
                                          centerY, true, mask);
    auto piece = handler.createImageRect(*sheet.imageSheet, sheet.info, i, targetWidth, targetHeight, centerX,
                                         centerY, true, mask);
    if (!shadow || !piece)
      tamsel::assertionFailure("Jigsaw cut of " + std::to_string(numPieces) + " pieces lacks frame " + std::to_string(i));
    addPiece(cut, shadow, piece);
  }
  return cut;
}

// The count must have a frame table, because the loops below index it up to numPieces;
// createPieces checks that before calling.
Cut PuzzlePieces::fromTable(const std::string& image, Folder path, int numPieces, float targetWidth,
                            float targetHeight, float targetPuzzleX, float targetPuzzleY) {
  auto& display = run_.runtime().display();
  const Table& table = frameTable(numPieces);
  Json frames = Json::array();
  for (auto& row : table) frames.push_back({{"x", row[0]}, {"y", row[1]}, {"width", row[2]}, {"height", row[3]}});
  if (!platform::isSafeRelativePath(image)) tamsel::assertionFailure("Jigsaw picture " + image + " is not a relative path");
  std::string why;
  auto sheet = platform::newImageSheet(display, image, path,
                                       {{"frames", frames}, {"sheetContentWidth", kPictureWidth},
                                        {"sheetContentHeight", kPictureHeight}},
                                       &why);
  if (!sheet) tamsel::assertionFailure("Jigsaw picture " + image + ": " + why);

  // All masks are loaded before any image is made, so an unreadable one stops the cut early. Mask
  // i sits at index i - 1, and its texture is shared by the silhouette and the piece.
  std::vector<platform::TexturePtr> masks;
  for (int i = 1; i <= numPieces; ++i) {
    masks.push_back(display.loadMaskTexture(maskFile(kTableMasks, numPieces, i), Folder::Resource));
    if (!masks.back()) tamsel::assertionFailure("Jigsaw mask " + maskFile(kTableMasks, numPieces, i) + " cannot be read");
  }
  // Per axis, so a board stretched wider than 3:2 still shows every tab.
  const float maskX = maskScale(targetWidth / kPictureWidth), maskY = maskScale(targetHeight / kPictureHeight);

  Cut cut = emptyCut();
  for (int i = 1; i <= numPieces; ++i) {
    const auto& row = table[static_cast<size_t>(i - 1)];
    // Scales the box from picture pixels to board units. If the picture is 1500 x 1000, box {476,
    // 0, 562, 461} on a 750 x 500 board gives X 238, Y 0, W 281 and H 230.5.
    const float X = row[0] / kPictureWidth * targetWidth, Y = row[1] / kPictureHeight * targetHeight;
    const float W = row[2] / kPictureWidth * targetWidth, H = row[3] / kPictureHeight * targetHeight;
    // Called twice per frame, so the silhouette and the piece have their own fields and mask
    // object, and changing one leaves the other alone.
    auto make = [&]() {
      std::shared_ptr<platform::Image> img = platform::newSheetImage(nullptr, sheet, i);
      img->setWidth(W);
      img->setHeight(H);
      // Positions are centres, hence the added half size; here they are relative to the board's
      // corner.
      img->x = X + W / 2;
      img->y = Y + H / 2;
      img->mask = std::make_shared<platform::Mask>(
          platform::Mask{masks[static_cast<size_t>(i - 1)], maskFile(kTableMasks, numPieces, i)});
      img->maskScaleX = maskX;
      img->maskScaleY = maskY;
      Json& f = img->fields;
      // The target adds the board's offset to the same centre: X 238 and W 281 with the board at
      // 100 give 478.5.
      f["targetX"] = X + W / 2 + targetPuzzleX;
      f["targetY"] = Y + H / 2 + targetPuzzleY;
      f["targetWidth"] = W;
      f["targetHeight"] = H;
      f["isTouched"] = false;
      f["isDragEnabled"] = true;
      f["isActive"] = false;
      f["isCompleted"] = false;
      f["index"] = i;
      f["id"] = i;
      return img;
    };
    auto shadow = make();
    auto piece = make();
    addPiece(cut, shadow, piece);
  }
  return cut;
}

}  // namespace engines::jigsaw_puzzle_engine
