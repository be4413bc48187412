/*
 * Turns one picture into a playable board. The picture is loaded once to learn its natural size,
 * cut into a sheet of equal frames, and shown in gray as the background; each frame then gives a
 * movable piece and a gray base at the same spot. Two scales run side by side: natural cell sizes
 * describe the sheet, on-screen tile sizes place things. The chosen variant is started last, when
 * the pieces it receives are complete.
 */
#include "engines/tile_puzzle/Board.hpp"

#include <algorithm>

#include "engines/tile_puzzle/PuzzleGame.hpp"
#include "engines/tile_puzzle/RotateGame.hpp"
#include "engines/tile_puzzle/SwapGame.hpp"
#include "platform/display/sheet.hpp"
#include "tamsel/globals.hpp"
#include "tamsel/logger.hpp"
#include "tamsel/ui/ui.hpp"

namespace engines::tile_puzzle {

using platform::Json;

namespace {

constexpr const char* kGrayscale = "filter.grayscale";

// Rows x columns equal frames of the picture, numbered from 1 in row-major order.
Json sheetRecord(float width, float height, int rows, int columns) {
  Json frames = Json::array();
  // A 900 x 600 picture in 2 rows and 3 columns gives frames of 300 x 300; frame 5 starts at x
  // 300, y 300. Board::init counts n in the same order, so piece n shows frame n.
  const float fw = width / static_cast<float>(columns), fh = height / static_cast<float>(rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      frames.push_back({{"x", static_cast<float>(c) * fw}, {"y", static_cast<float>(r) * fh}, {"width", fw}, {"height", fh}});
  return {{"frames", frames}, {"sheetContentWidth", width}, {"sheetContentHeight", height}};
}

// Restores the natural size before resizing, so a second fit of the same image starts from the
// same measures as the first and not from its result.
void fit(platform::Image& image, float naturalW, float naturalH, float boxW, float boxH) {
  image.setWidth(naturalW);
  image.setHeight(naturalH);
  tamsel::ui::UI::resize(image, boxW, boxH);
}

}  // namespace

Variant* Board::variant(int type) {
  switch (type) {
    case PUZZLE_GAME: return &run_.use<PuzzleGame>();
    case SWAP_GAME: return &run_.use<SwapGame>();
    case ROTATE_GAME: return &run_.use<RotateGame>();
    default: return nullptr;
  }
}

BoardPtr Board::init(const Options& options) {
  auto& g = run_.use<tamsel::Globals>();
  auto& display = run_.runtime().display();
  auto& logger = run_.use<tamsel::Logger>();
  auto board = std::make_shared<TileBoard>();
  board->name = "tile_board";
  board->background = platform::newGroup(board.get());
  board->foreground = platform::newGroup(board.get());
  if (options.group) options.group->insert(board);

  // Loaded outside any group just to read the natural size, and released once that is known.
  auto measure = display.newImage(nullptr, options.image);
  if (!measure || measure->width() <= 0 || measure->height() <= 0 || options.numRows < 1 || options.numColumns < 1) {
    logger.error(TAG, "cannot cut the picture", options.image);
    // The caller still gets a usable object here: the board is already in its group, has no
    // pieces, and keeps the default help functions.
    return board;
  }
  const float W = measure->width(), H = measure->height();
  measure.reset();
  const int rows = options.numRows, columns = options.numColumns;
  std::string error;
  auto sheet = platform::newImageSheet(display, options.image, platform::Folder::Resource,
                                       sheetRecord(W, H, rows, columns), &error);
  auto bg = display.newImage(board->background.get(), options.image);
  if (!sheet || !bg) {
    logger.error(TAG, "cannot cut the picture", options.image, error);
    return board;
  }
  bg->name = "tile_background";
  bg->fillEffect = platform::FillEffect{kGrayscale};
  bg->toBack();
  float boardX = g.centerX;
  fit(*bg, W, H, kFill * g.w, kFill * g.h);
  if (options.type == PUZZLE_GAME) {
    // The tray stands right of the picture: where the two would run past the screen's right
    // edge, the picture gets the width that leaves room for the tray and both are centred.
    const float bar = PuzzleGame::barWidth(g.h), visible = g.rightSide - g.leftSide;
    // Example with the screen from 0 to 480 and gap plus tray taking 80: a picture 456 wide would
    // end the tray at 548, so room becomes 480 - 10 - 80 = 390. If the width is the limit, boardX
    // is 5 + 195 = 200, the picture starts at 5 and the tray ends at 475. The floor of 1 keeps the
    // box positive when the tray leaves no room.
    if (g.centerX + bg->width() / 2 + PuzzleGame::kGap + bar > g.rightSide) {
      float room = std::max(1.0f, visible - 2 * kEdge - PuzzleGame::kGap - bar);
      fit(*bg, W, H, std::min(kFill * g.w, room), kFill * g.h);
      boardX = g.leftSide + (visible - (bg->width() + PuzzleGame::kGap + bar)) / 2 + bg->width() / 2;
    }
  }
  bg->x = boardX;
  bg->y = g.centerY;
  board->picture = bg;
  // Read after the last fit, because the tiles must divide the picture as it is finally shown.
  const float bgW = bg->width(), bgH = bg->height();
  const float tileWidth = bgW / static_cast<float>(columns), tileHeight = bgH / static_cast<float>(rows);
  board->tileWidth = tileWidth;
  board->tileHeight = tileHeight;

  auto& fg = *board->foreground;
  fg.x = boardX;
  fg.y = g.centerY;
  // Needs fg's position to be set already. As fg sits on the picture's centre, ox and oy are 0
  // when the groups above add no shift or scale.
  const platform::Point origin = fg.localToContent(0, 0);
  const float ox = origin.x - bg->x, oy = origin.y - bg->y;
  auto& factory = run_.use<Piece>();
  const float cellW = W / static_cast<float>(columns), cellH = H / static_cast<float>(rows);
  int n = 1;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c, ++n) {
      auto piece = factory.newPiece(n, platform::newSprite(nullptr, sheet, n), r, c, cellW, cellH);
      piece->setScaleBasedOnHeight(tileHeight);
      // Targets are cell centres measured from the picture's centre. With 4 columns of 100 the
      // first is (0 - 2) * 100 + 50 = -150 and the last is 150.
      piece->targetX = (static_cast<float>(c) - static_cast<float>(columns) / 2) * tileWidth + tileWidth / 2 - ox;
      piece->targetY = (static_cast<float>(r) - static_cast<float>(rows) / 2) * tileHeight + tileHeight / 2 - oy;
      piece->x = piece->targetX;
      piece->y = piece->targetY;
      board->_slots.push_back(piece);

      auto base = platform::newSprite(nullptr, sheet, n);
      base->name = "tile_base_" + std::to_string(n);
      base->x = piece->x;
      base->y = piece->y;
      base->fillEffect = platform::FillEffect{kGrayscale};
      base->setWidth(tileWidth);
      base->setHeight(tileHeight);
      base->strokeColor = platform::Color{1, 1, 1, 1};
      base->strokeWidth = 1;
      piece->base = base;
      fg.insert(base);
      piece->baseLabel = factory.newNumber(&fg, n, tileWidth, tileHeight);
      piece->baseLabel->name = "tile_base_number_" + std::to_string(n);
      piece->baseLabel->x = base->x;
      piece->baseLabel->y = base->y;
      // Inserted after its base, so within a cell the piece comes later in the group's order.
      fg.insert(piece);
    }
  }

  if (Variant* v = variant(options.type)) {
    // The lambdas hold a plain pointer to an object obtained through run_, so they are valid only
    // while run_ keeps the variant. They are set before the variant's own init, which is handed
    // the finished slots.
    board->help = [v](bool on) { v->help(on); };
    board->isHelpOn = [v] { return v->isHelpOn(); };
    v->init(options, board->foreground, board->_slots, tileWidth, tileHeight, bg);
  } else {
    logger.warning(TAG, "no tile puzzle variant", options.type);
  }
  return board;
}

}  // namespace engines::tile_puzzle
